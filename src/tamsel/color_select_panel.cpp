/*
 * Makes a row of a paint button and colour slots and tracks the selected colour and the recent
 * ones, newest first. A choice from a slot, the overlay or selectColor goes through choose, which
 * updates selected_ and recent_ and then repaints the slots from that list. getSelectedColor turns
 * the selection into components and draws a random palette colour when the selection is random or
 * absent. The list of used colours is shared with its supplier by pointer, so addUsedColor changes
 * it in place.
 */
#include "tamsel/color_select_panel.hpp"

#include <algorithm>
#include <random>

#include "tamsel/color_select_overlay.hpp"
#include "tamsel/logger.hpp"

namespace tamsel {

using platform::Event;

namespace {

constexpr int kSlotCount = 8;
constexpr float kSlotGap = 10;
constexpr float kFirstSlotScale = 1.2f;
constexpr const char* kFirstOutline = "#a5d6a7";

// Moving c in a, b, c gives c, a, b, and a new value is simply added in front. value must not
// refer to an element of list, because the erase shifts the elements before the insert reads it.
template <class T>
void moveToFront(std::vector<T>& list, const T& value) {
  std::erase(list, value);
  list.insert(list.begin(), value);
}

}  // namespace

const std::vector<std::string>& ColorSelectPanel::fixedColors() {
  static const std::vector<std::string> colors{"#f44336", "#e91e63", "#9c27b0", "#3f51b5",
                                               "#2196f3", "#00bcd4", "#4caf50", "#ffeb3b"};
  return colors;
}

ColorSelectPanel::ColorSelectPanel(platform::Run& run) : run_(run), palette_(loadPalette(run, kTag)) {}

// The overlay's callback captures this panel, so the overlay must not outlast it.
ColorSelectPanel::~ColorSelectPanel() { closeOverlay(); }

std::shared_ptr<ColorSlot> ColorSelectPanel::makeSlot(float size, const std::string& color) {
  auto& display = run_.runtime().display();
  auto slot = std::make_shared<ColorSlot>();
  slot->outlineObject = display.newImageRect(slot.get(), "assets/color_outline.png", size, size);
  slot->colorObject = display.newImageRect(slot.get(), "assets/color.png", size, size);
  slot->randomObject = display.newImageRect(slot.get(), "assets/color_random.png", size, size);
  if (!slot->outlineObject || !slot->colorObject || !slot->randomObject)
    run_.use<Logger>().warning(kTag, "The colour slot's images are missing");
  paintSlot(*slot, color);
  std::weak_ptr<ColorSlot> weak = slot;
  slot->addEventListener(platform::EventType::Touch, [this, weak](Event& e) {
    auto self = weak.lock();
    if (!self) return true;
    auto& input = run_.runtime().input();
    if (e.phase == platform::TouchPhase::Began) {
      input.setFocus(self, e.id);
    } else if (e.phase != platform::TouchPhase::Moved) {
      input.setFocus(nullptr, e.id);
      choose(self->color);
    }
    return true;
  });
  return slot;
}

void ColorSelectPanel::paintSlot(ColorSlot& slot, const std::optional<std::string>& color) {
  slot.color = color;
  // An absent colour compares unequal to the text, so it counts as not random and is painted white
  // without a warning.
  bool random = color == ColorSelectOverlay::kRandom;
  if (slot.randomObject) slot.randomObject->isVisible = random;
  if (!slot.colorObject) return;
  slot.colorObject->isVisible = !random;
  if (random) return;
  std::optional<platform::Color> value = color ? platform::parseColor(*color) : std::nullopt;
  if (color && !value) run_.use<Logger>().warning(kTag, "Not a colour: " + *color);
  slot.colorObject->tint = value.value_or(platform::Color{1, 1, 1, 1});
}

platform::GroupPtr ColorSelectPanel::newPanel(float buttonSize, float x, float y,
                                              std::function<ColorList()> getUsedColors) {
  size_ = buttonSize;
  getUsedColors_ = std::move(getUsedColors);
  auto& display = run_.runtime().display();
  auto group = platform::newGroup();
  group->name = "colorSelectPanel";
  if (auto paint = display.newImageRect(group.get(), "assets/paint_outline.png", buttonSize, buttonSize)) {
    paint->name = "paintButton";
    paint->x = x;
    paint->y = y;
    paint->addEventListener(platform::EventType::Tap, [this](Event&) {
      openOverlay();
      return true;
    });
  } else {
    run_.use<Logger>().warning(kTag, "Image assets/paint_outline.png not found");
  }

  std::vector<std::string> colors;
  // Inserting at the front reverses the order: used colours A, B give B, A, with the last one in
  // the first slot.
  if (ColorList used = getUsedColors_ ? getUsedColors_() : nullptr)
    for (auto& c : *used) colors.insert(colors.begin(), c);
  // Fixed colours fill the row up to eight: three used colours are followed by the first five
  // fixed ones. More than eight used colours keep a slot each. Either way the list is not empty,
  // which front() below relies on.
  for (auto& c : fixedColors()) {
    if (colors.size() >= kSlotCount) break;
    colors.push_back(c);
  }

  slots_.clear();
  for (size_t i = 0; i < colors.size(); ++i) {
    auto slot = makeSlot(buttonSize, colors[i]);
    slot->name = "colorSlot_" + std::to_string(i + 1);
    // The paint button stands at x and the slots follow to its right; with size 50 they are at x +
    // 60, x + 120 and so on.
    slot->x = x + static_cast<float>(i + 1) * (buttonSize + kSlotGap);
    slot->y = y;
    group->insert(slot);
    slots_.push_back(slot);
  }
  auto& first = slots_.front();
  first->xScale = first->yScale = kFirstSlotScale;
  if (first->outlineObject) first->outlineObject->tint = *platform::parseColor(kFirstOutline);
  selected_ = colors.front();

  recent_.clear();
  // Going from last to first leaves recent_ in slot order: A, B, C is added as C, B, A. A colour
  // that occurs twice is kept once, at its earlier place, so recent_ can be shorter than the row.
  for (size_t i = colors.size(); i-- > 0;) moveToFront(recent_, colors[i]);
  trim();
  return group;
}

void ColorSelectPanel::trim() {
  // A negative limit becomes 0 here; cast directly to size_t it would turn into a huge number and
  // trim nothing.
  size_t limit = static_cast<size_t>(std::max(0, lastSelectedColorsToStore));
  if (recent_.size() > limit) recent_.resize(limit);
}

void ColorSelectPanel::choose(const std::optional<std::string>& color) {
  selected_ = color;
  // An absent colour clears the selection but leaves the recent list as it is.
  if (color) {
    moveToFront(recent_, *color);
    trim();
  }
  // color may refer to the tapped slot's own color, which this loop overwrites, so it must not be
  // read from here on. Slots beyond the end of recent_ turn white and hold no colour.
  for (size_t i = 0; i < slots_.size(); ++i)
    paintSlot(*slots_[i], i < recent_.size() ? std::optional<std::string>(recent_[i]) : std::nullopt);
}

void ColorSelectPanel::selectColor(const std::optional<std::string>& color) { choose(color); }

std::array<float, 4> ColorSelectPanel::getSelectedColor() {
  if (selected_ && *selected_ != ColorSelectOverlay::kRandom) {
    if (auto c = platform::parseColor(*selected_)) return {c->r, c->g, c->b, c->a};
    run_.use<Logger>().error(kTag, "The selected colour is not a colour text: " + *selected_);
    return {1, 1, 1, 1};
  }
  // The flat list is built at the first random draw and then kept. A random selection is not
  // fixed: each call draws again.
  if (!flatMade_) {
    for (auto& family : palette_) flat_.insert(flat_.end(), family.colors.begin(), family.colors.end());
    flatMade_ = true;
  }
  if (flat_.empty()) {
    run_.use<Logger>().error(kTag, "No palette colour to draw a random colour from; answering white");
    return {1, 1, 1, 1};
  }
  // Both bounds are inclusive, hence size - 1, which the check for an empty list keeps from
  // wrapping round.
  std::uniform_int_distribution<size_t> pick(0, flat_.size() - 1);
  auto c = *platform::parseColor(flat_[pick(run_.runtime().random())]);
  return {c.r, c.g, c.b, c.a};
}

void ColorSelectPanel::reset() {
  recent_.clear();
  // A new list is made instead of clearing the old one, which may belong to the supplier of used
  // colours. The palette and the getter are kept.
  used_ = std::make_shared<std::vector<std::string>>();
  slots_.clear();
  selected_.reset();
  lastSelectedColorsToStore = kDefaultLimit;
}

void ColorSelectPanel::addUsedColor(const std::optional<std::string>& color) {
  if (!color || !used_) return;
  moveToFront(*used_, *color);
}

void ColorSelectPanel::openOverlay() {
  // Fetched at each opening so that the sheet shows the current used colours; without a list,
  // addUsedColor does nothing.
  used_ = getUsedColors_ ? getUsedColors_() : nullptr;
  static const std::vector<std::string> none;
  auto overlay = run_.use<ColorSelectOverlay>().newOverlay(
      [this](const std::string& color) {
        closeOverlay();
        choose(color);
      },
      used_ ? *used_ : none);
  overlay_ = overlay;
}

void ColorSelectPanel::closeOverlay() {
  // The overlay may already be gone through its own close button; then the lock can fail and there
  // is nothing to remove.
  if (auto o = overlay_.lock()) o->removeSelf();
  overlay_.reset();
}

}  // namespace tamsel
