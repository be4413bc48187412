/*
 * Builds the gate as one group, with the question field and the keypad laid out inside the
 * background picture, and takes it down again on a key or on the close button. openParentGate
 * stores the answer, the callback and the group; a key leads to press, which compares its number
 * with the answer, while the close button leads to close, which drops the callback unrun. Both
 * ways out empty group_, which isOpen reads. callback_ and group_ are set only once everything is
 * built, so a picture that fails to load leaves no gate counted as open.
 */
#include "tamsel/widgets/popup_parent_gate.hpp"

#include <random>

#include "platform/display/text.hpp"
#include "tamsel/fonts/fonts.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/popups/popup_hooks.hpp"
#include "tamsel/widgets/code_drawn.hpp"

namespace tamsel::widgets {

namespace cd = code_drawn;

namespace {

constexpr float kMargin = 5;
constexpr float kRadius = 10;
const char* const kFieldFill = "#607D8B";
const char* const kKeyFill = "#0C4063";

std::shared_ptr<platform::Text> centredText(platform::Group& parent, const std::string& text, float x, float y,
                                            const std::string& font, float size) {
  auto t = platform::newText(&parent, text, x, y, font, size, 0, "center");
  t->color = {1, 1, 1, 1};
  return t;
}

}  // namespace

PopupParentGate::PopupParentGate(platform::Run& run) : run_(run) {}

// A group removed by other code stays in group_; the isRemoved test makes it count as closed, so
// the next openParentGate builds a new gate instead of answering the removed one.
bool PopupParentGate::isOpen() const { return group_ && !group_->isRemoved(); }

platform::GroupPtr PopupParentGate::openParentGate(std::function<void()> callback) {
  // A second gate would take over the module's answer and group, and the first could then
  // never be closed while its dimming swallowed every touch.
  if (isOpen()) return group_;
  auto& g = run_.use<Globals>();
  auto& fonts = run_.use<fonts::Fonts>();
  auto& random = run_.runtime().random();
  // Both distributions include their ends, so the sum runs from 1 + 1 = 2 to 5 + 4 = 9 and has a
  // key of its own. A wider range would need more keys.
  int a = std::uniform_int_distribution<int>(1, 5)(random);
  int b = std::uniform_int_distribution<int>(1, 4)(random);
  answer_ = a + b;
  question_ = std::to_string(a) + " + " + std::to_string(b);

  run_.use<popups::PopupHooks>().soundFile(kSound);
  auto group = platform::newGroup();
  group->name = "popup_parent_gate";
  cd::addDimming(run_, *group);
  auto background = cd::addBackground(run_, *group, kBackground);
  cd::addCloseButton(run_, *group, *background, kClose, [this, weak = std::weak_ptr<platform::Group>(group)] {
    // Only the gate now in group_ may be closed from here: once press has emptied group_, a tap on
    // the old gate's button is dropped.
    if (weak.lock() != group_) return;
    run_.use<popups::PopupHooks>().soundFile(kSound);
    close();
  });

  float bgW = cd::shownWidth(*background), bgH = cd::shownHeight(*background);
  // The question field and three key rows, with three margins between them, share 0.7 of the
  // background height. With a 700 x 500 background itemH is (350 - 15) / 4 = 83.75 and itemW (490
  // - 10) / 4 = 120; the smaller one becomes the side of the square keys.
  float itemH = (0.7f * bgH - 3 * kMargin) / 4;
  float itemW = (0.7f * bgW - 2 * kMargin) / 4;
  float key = std::min(itemH, itemW);
  // makeKey reads labelSize_, so it must be set before the keypad loop.
  labelSize_ = static_cast<float>(fonts.getOptimalSize(fonts.defaultFont, "9", 0.9f * key, 0.9f * key));

  float fieldW = 3 * key;
  float fieldTop = background->y - 0.35f * bgH;
  auto field = platform::newRoundedRect(group.get(), background->x, fieldTop + itemH / 2, fieldW, itemH, kRadius);
  field->fill = platform::paintFromHex(kFieldFill);
  field->name = "question";
  // Measured with a text longer than any real question, so the size is the same whatever numbers
  // were drawn.
  float questionSize =
      static_cast<float>(fonts.getOptimalSize(fonts.defaultFont, "10 + 10", 0.8f * fieldW, 0.9f * itemH));
  centredText(*group, question_, field->x, field->y, fonts.defaultFont, questionSize);

  float firstRow = fieldTop + itemH + kMargin + key / 2;
  for (int number = 1; number <= 9; ++number) {
    // Number 6 gives row 1 and column 2: the second row, one key step to the right of the centre.
    int row = (number - 1) / 3, column = (number - 1) % 3;
    makeKey(*group, number, key, g.centerX + (column - 1) * (key + kMargin), firstRow + row * (key + kMargin))->name =
        "key_" + std::to_string(number);
  }
  callback_ = std::move(callback);
  group_ = group;
  run_.runtime().display().stage().insert(group);
  return group;
}

platform::GroupPtr PopupParentGate::makeKey(platform::Group& parent, int number, float side, float x, float y) {
  auto& fonts = run_.use<fonts::Fonts>();
  auto key = platform::newGroup(&parent);
  auto square = platform::newRoundedRect(key.get(), 0, 0, side, side, kRadius);
  square->fill = platform::paintFromHex(kKeyFill);
  square->strokeColor = platform::parseColor(kKeyFill);
  square->strokeWidth = 2;
  centredText(*key, std::to_string(number), 0, 0, fonts.defaultFont, labelSize_);
  key->x = x;
  key->y = y;
  key->fields["number"] = number;
  cd::onPress(run_, key, [this, number, weak = std::weak_ptr<platform::Group>(key)] {
    auto self = weak.lock();
    // The first key pressed empties group_, so a second finger ending on another key finds no open
    // gate and is ignored.
    if (!self || self->isRemoved() || !isOpen()) return;
    press(number);
  });
  return key;
}

void PopupParentGate::press(int number) {
  auto& logger = run_.use<Logger>();
  auto& hooks = run_.use<popups::PopupHooks>();
  // Forgotten before the callback runs, so a gate the callback opens is a gate of its own.
  auto group = std::move(group_);
  auto callback = std::move(callback_);
  group_.reset();
  // A moved-from std::function has an unspecified value, so it is emptied explicitly.
  callback_ = nullptr;
  if (number == answer_) {
    logger.log(kTag, "correct");
    hooks.soundFile(kSound);
    try {
      if (callback) callback();
    } catch (...) {
      // group_ is already empty here, so without this removal a throwing callback would leave the
      // dimming on the screen with no key able to close it.
      group->removeSelf();
      throw;
    }
  } else {
    logger.log(kTag, "not correct");
    hooks.soundFile(kSound);
  }
  group->removeSelf();
}

void PopupParentGate::close() {
  if (group_) group_->removeSelf();
  group_.reset();
  callback_ = nullptr;
}

}  // namespace tamsel::widgets
