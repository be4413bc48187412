/*
 * Runs the tile puzzle in the gallery: the engine draws into a layer of its own, and a strip of
 * buttons drives it from outside. build() hands the engine the layer and two callbacks, then lays
 * out the strip, since the strip takes its middle from the finished board. Wins and restarts come
 * back through those callbacks to the banner and the size label. start() then settles which group
 * lies on top. The callbacks and the button taps check the life token that cleanUp() drops.
 */
#include "scenes/gallery/tiles_host.hpp"

#include <sstream>

#include "tamsel/fonts/fonts.hpp"
#include "tamsel/globals.hpp"

namespace scenes::gallery {

namespace {

constexpr float kButton = 32, kGap = 5, kFontSize = 20;
constexpr const char* kButtonColour = "#4A7FC1";
constexpr const char* kBannerColour = "#2E3B55";

}  // namespace

void TilesHost::build(platform::Group& view, const platform::Bounds& area) {
  auto& g = run_.use<tamsel::Globals>();
  g.currentGameType = gameType_;
  // The host holds the one lasting strong reference; the callbacks and buttons keep weak ones. The
  // number inside is not read, only whether the token still exists.
  alive_ = std::make_shared<int>(0);
  wins_ = 0;
  // The engine's group lies at the screen's origin, as the board's layout expects.
  layer_ = platform::newGroup(&view);
  layer_->name = "tiles_layer";
  std::weak_ptr<int> alive = alive_;
  engines::tile_puzzle::Callbacks callbacks;
  callbacks.onWin = [this, alive] {
    if (alive.lock()) showWin();
  };
  // The banner goes when the player asks for another board (see controls()), not on the
  // rebuild's onRestart: a swap board may already be won while it is built.
  callbacks.onRestart = [this, alive] {
    if (alive.lock()) showSize();
  };
  // layer_ and alive_ must be set by now: a board already won while it is built reports the win
  // from inside this call, and showWin() needs both.
  run_.use<engines::tile_puzzle::Engine>().create({1, kCategory}, layer_, std::move(callbacks));
  controls(view, area);
  showSize();
}

void TilesHost::start() {
  // Where the picture reaches up to the title bar (wide screens), the puzzle lies above the bar.
  auto& board = run_.use<engines::tile_puzzle::Engine>().board();
  auto& g = run_.use<tamsel::Globals>();
  // The picture's upper edge is y less half its height: at y = 200 and a height of 360 it is 20,
  // which is above a bar that ends at 40. With no board or no picture the layer keeps its place.
  bool reaches = board && board->picture && board->picture->y - board->picture->height() / 2 < g.topSide + kBarHeight;
  if (layer_ && reaches) layer_->toFront();
  // Each call raises its group above the one before, so the banner ends on top of the buttons and
  // the buttons on top of the puzzle.
  if (controls_) controls_->toFront();
  if (win_) win_->toFront();
}

void TilesHost::cleanUp() {
  // Dropped first, so a callback or tap that arrives while the groups are let go already finds no
  // token.
  alive_.reset();
  layer_.reset();
  controls_.reset();
  win_.reset();
  sizeText_.reset();
}

platform::GroupPtr TilesHost::button(platform::Group& parent, const std::string& name, const std::string& text,
                                     std::function<void()> action) {
  auto& fonts = run_.use<tamsel::fonts::Fonts>();
  auto b = platform::newGroup(&parent);
  b->name = name;
  auto plate = platform::newRoundedRect(b.get(), 0, 0, kButton, kButton, 8);
  plate->fill = platform::paintFromHex(kButtonColour);
  platform::newText(b.get(), text, 0, 0, fonts.defaultFont, kFontSize, 0, "center");
  std::weak_ptr<int> alive = alive_;
  // The action captures the host's raw this, so the tap asks the token before it runs it.
  run_.use<tamsel::ui::UI>().addTapEvent(b, [alive, action = std::move(action)](platform::Event&) {
    if (alive.lock()) action();
  });
  return b;
}

void TilesHost::controls(platform::Group& view, const platform::Bounds& area) {
  auto& engine = run_.use<engines::tile_puzzle::Engine>();
  auto& fonts = run_.use<tamsel::fonts::Fonts>();
  controls_ = platform::newGroup(&view);
  controls_->name = "tiles_controls";
  struct Spec {
    const char* name;
    const char* text;
    std::function<void()> action;
  };
  // The lambdas outlive this method, yet capturing engine by reference holds: it names the engine
  // owned by the run, not a local object. They hide the banner before they call the engine, so a
  // win reported during the rebuild keeps its new banner.
  std::vector<Spec> specs = {
      {"tiles_previous", "<", [this, &engine] {
         hideWin();
         engine.previous();
       }},
      {"tiles_size_down", "-", [this, &engine] {
         hideWin();
         note("size " + std::to_string(engine.size(false)));
       }},
      {"tiles_size", "", nullptr},
      {"tiles_size_up", "+", [this, &engine] {
         hideWin();
         note("size " + std::to_string(engine.size(true)));
       }},
      {"tiles_next", ">", [this, &engine] {
         hideWin();
         engine.next();
       }},
      {"tiles_help", "?", [this, &engine] {
         engine.help(!engine.isHelpOn());
         // Asks the engine again after the switch, so the note tells the state it really took.
         note(engine.isHelpOn() ? "help on" : "help off");
       }},
  };
  // A row under the board on upright screens; a column left of it on wide ones.
  const bool column = area.width() > area.height();
  const float step = kButton + kGap;
  const float count = static_cast<float>(specs.size());
  // The row stands under the picture, clear of the drag variant's tray.
  float middle = (area.xMin + area.xMax) / 2;
  if (auto& board = engine.board(); board && board->picture) middle = board->picture->x;
  for (size_t i = 0; i < specs.size(); ++i) {
    // Slots lie 37 apart and are centred as a whole: six of them span 5 * 37 = 185, so around a
    // middle of 160 they run from 67.5 to 252.5.
    float k = static_cast<float>(i);
    float x = column ? area.xMin + kGap + kButton / 2
                     : middle - (count - 1) * step / 2 + k * step;
    float y = column ? (area.yMin + area.yMax) / 2 - (count - 1) * step / 2 + k * step
                     : area.yMax - kButton / 2 - 2;
    // The entry without an action is the size label: it gets a text instead of a button, and
    // showSize() fills it.
    if (!specs[i].action) {
      sizeText_ = platform::newText(controls_.get(), "", x, y, fonts.defaultFont, 16, 0, "center");
      sizeText_->name = specs[i].name;
      sizeText_->setFillColor(0.15f, 0.15f, 0.2f);
      continue;
    }
    auto b = button(*controls_, specs[i].name, specs[i].text, std::move(specs[i].action));
    b->x = x;
    b->y = y;
  }
}

void TilesHost::showSize() {
  // A restart reported while the engine is still being created finds no label yet; build() calls
  // this again once the label exists.
  if (!sizeText_) return;
  int n = run_.use<engines::tile_puzzle::Engine>().getSize();
  sizeText_->setText(std::to_string(n) + "x" + std::to_string(n));
}

void TilesHost::showWin() {
  ++wins_;
  note("won (" + std::to_string(wins_) + ")");
  hideWin();
  // The win is counted and noted even when the layer has left the display and the banner has no
  // parent to go into.
  if (!layer_ || !layer_->parent()) return;
  auto& g = run_.use<tamsel::Globals>();
  auto& fonts = run_.use<tamsel::fonts::Fonts>();
  win_ = platform::newGroup(layer_->parent());
  win_->name = "tiles_win";
  win_->x = g.centerX;
  win_->y = g.centerY + 0.3f * g.h;
  auto plate = platform::newRoundedRect(win_.get(), 0, 0, 200, 44, 12);
  plate->fill = platform::paintFromHex(kBannerColour);
  platform::newText(win_.get(), "Well done!", 0, 0, fonts.defaultFont, 24, 0, "center");
  platform::TweenParams pop;
  pop.time = 300;
  pop.easing = "outBack";
  pop.set(platform::Prop::XScale, 0.2f).set(platform::Prop::YScale, 0.2f);
  // The values in pop are the start, not the goal: the banner grows from a fifth of its size to
  // full size in 300 ms.
  tweens().from(win_, pop);
}

void TilesHost::hideWin() {
  if (win_) win_->removeSelf();
  win_.reset();
}

}  // namespace scenes::gallery
