/*
 * Builds a grid of board buttons and turns a tap on one into the current board of the game. Sizes
 * are worked out once in create and shared by the buttons, which are laid out from the group's own
 * origin before the whole group is centred on the screen. A tap stores the card count in Config
 * and then changes scene, in that order, so the choice is in place when the game scene is asked
 * for. The show and hide handlers act only in the Did phase.
 */
#include "engines/memo/scenes/level.hpp"

#include "engines/memo/config.hpp"
#include "platform/display/display.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"
#include "tamsel/configuration/state.hpp"
#include "tamsel/fonts/fonts.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/ui/ui.hpp"

namespace engines::memo::scenes {

namespace {

constexpr int kPerRow = 3;
constexpr float kColumnGap = 5, kRowGap = 10;
constexpr const char* kFontSample = "99 x ";

}  // namespace

void Level::create(platform::SceneEvent&) {
  auto& g = run_.use<tamsel::Globals>();
  auto& rt = run_.runtime();
  if (auto floor = rt.display().newImage(view.get(), "assets/Backgrounds/floor.jpg")) {
    floor->x = g.centerX;
    floor->y = g.centerY;
  }
  auto dark = platform::newRect(view.get(), g.centerX, g.centerY, g.w, g.h);
  dark->setFillColor(0, 0, 0);
  dark->alpha = 0.2f;

  auto& config = run_.use<Config>();
  auto& state = run_.use<tamsel::configuration::State>();
  // With g.w at 480 this gives 0.8 * 450 / 3 = 120 wide and 60 high.
  const float bw = 0.8f * (g.w - 20 - 10) / kPerRow, bh = bw / 2;
  // One size is measured for a two-digit sample, so labels look alike whatever their count.
  const int fontSize = run_.use<tamsel::fonts::Fonts>().getOptimalSize(run_.use<tamsel::fonts::Fonts>().defaultFont,
                                                                       kFontSample, bw / 2, 0.8f * bh);
  auto block = platform::newGroup(view.get());
  block->name = "boards";
  const platform::Json& boards = config.getBoards();
  for (size_t i = 0; i < boards.size(); ++i) {
    const int items = boards[i]["items"].get<int>();
    // Only a board of 6 can become the default, and a choice already stored is kept.
    if (items == 6 && !state.has(kBoardKey)) state.set(kBoardKey, 6);
    auto button = createButton(items, bw, bh, fontSize);
    block->insert(button);
    // Positions are button centres: at 120 by 60, index 4 is column 1, row 1, so x = 125 + 60 =
    // 185 and y = 70 + 30 = 100.
    button->x = (i % kPerRow) * (bw + kColumnGap) + bw / 2;
    button->y = static_cast<float>(i / kPerRow) * (bh + kRowGap) + bh / 2;
    buttons_.push_back(button);
  }
  platform::Bounds b = block->localBounds();
  // With no boards the bounds are empty and there is nothing to centre.
  if (!b.empty()) {
    block->x = g.centerX - (b.xMin + b.xMax) / 2;
    block->y = g.centerY - (b.yMin + b.yMax) / 2;
  }
}

platform::GroupPtr Level::createButton(int items, float width, float height, int fontSize) {
  auto& fonts = run_.use<tamsel::fonts::Fonts>();
  auto button = platform::newGroup();
  button->name = "board_" + std::to_string(items);
  auto plate = platform::newRoundedRect(button.get(), 0, 0, width, height, 4);
  plate->fill = platform::paintFromHex(kButtonColor);
  auto label = platform::newText(button.get(), std::to_string(items) + " x ", 0, 0, fonts.defaultFont,
                                 static_cast<float>(fontSize), 0, "center");
  const float side = 0.8f * height, gap = 0.03f * width;
  // Label and picture are centred as one strip. For a 120 by 60 button with a 40 wide label, total
  // is 40 + 3.6 + 48 = 91.6, which puts the label at -25.8 and the picture at 21.8.
  const float total = label->width() + gap + side;
  label->x = -total / 2 + label->width() / 2;
  const std::string cardsImage = run_.use<Config>().getCardsImageString();
  if (auto cards = run_.runtime().display().newImageRect(button.get(), cardsImage, side, side))
    cards->x = total / 2 - side / 2;
  else
    run_.use<tamsel::Logger>().warning(TAG, "cannot load the cards picture", cardsImage);
  // The handler keeps a raw pointer to the scene, so the scene must outlive its buttons.
  run_.use<tamsel::ui::UI>().addTapEvent(button, [this, items](platform::Event&) {
    run_.use<Config>().setBoard(items);
    run_.runtime().scenes().gotoScene(kGameScene);
  });
  return button;
}

void Level::show(platform::SceneEvent& e) {
  if (e.phase == platform::ScenePhase::Did) run_.runtime().scenes().removeHidden();
}

void Level::hide(platform::SceneEvent& e) {
  if (e.phase != platform::ScenePhase::Did) return;
  platform::TaggedTweens(run_.runtime().tweens(), TWEEN_TAG).cancel();
  // A key handler left by another mode's scene must not follow the player out of here.
  auto& g = run_.use<tamsel::Globals>();
  if (g.onKeyEventListener) run_.runtime().listeners().remove(g.onKeyEventListener);
  // Zero stands for no listener, so a second hide does not remove the same id again.
  g.onKeyEventListener = 0;
  g.onKeyEvent = nullptr;
}

}  // namespace engines::memo::scenes
