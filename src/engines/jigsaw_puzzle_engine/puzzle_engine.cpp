/*
 * Runs a jigsaw board from building to win. init restores or starts a level: it stacks background,
 * grey picture, outline, silhouettes and pieces, puts saved pieces back in place and sends new
 * ones to the piece bar. Touches then go through onTouch, which moves a piece and on release hands
 * it to drop; that either saves its loose position or lets it glide home through land and landed,
 * and the last landing calls win. Working state such as drag marks, target and completion flag is
 * kept in each image's fields, shared with the bar.
 */
#include "engines/jigsaw_puzzle_engine/puzzle_engine.hpp"

#include <algorithm>
#include <cmath>

#include "engines/jigsaw_puzzle_engine/piece_scroller.hpp"
#include "engines/jigsaw_puzzle_engine/puzzle_piece_persist.hpp"
#include "platform/display/shapes.hpp"
#include "platform/particles/particles_service.hpp"
#include "tamsel/PackageHandler.hpp"
#include "tamsel/assert.hpp"
#include "tamsel/configuration/state.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/levels/level_list.hpp"
#include "tamsel/levels/levels.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/particles/particles.hpp"
#include "tamsel/ui/ui.hpp"

namespace engines::jigsaw_puzzle_engine {

using platform::Folder;
using platform::Json;

namespace {

constexpr const char* kPieceCompleted = "pieceCompleted";
constexpr const char* kListener = "_touchListener";

bool flag(const platform::Image& image, const char* key) { return image.fields.value(key, false); }
float number(const platform::Image& image, const char* key) { return image.fields.value(key, 0.0f); }

}  // namespace

PuzzleEngine::PuzzleEngine(platform::Run& run)
    : difficulties(Json::array({
          {{"name", "3 x 2"}, {"pieces", 6}},
          {{"name", "3 x 3"}, {"pieces", 9}},
          {{"name", "4 x 3"}, {"pieces", 12}},
          {{"name", "4 x 4"}, {"pieces", 16}},
          {{"name", "5 x 4"}, {"pieces", 20}},
          {{"name", "6 x 5"}, {"pieces", 30}},
          {{"name", "8 x 7"}, {"pieces", 56}},
          {{"name", "9 x 8"}, {"pieces", 72}},
          {{"name", "10 x 10"}, {"pieces", 100}},
      })),
      run_(run),
      tweens_(run.runtime().tweens(), kTweenTag),
      snapBase_(0.04f * run.use<tamsel::Globals>().w) {
  // The progress file follows the application's suspend and resume from the board's first load.
  run.use<PuzzlePiecePersist>();
}

// The touch handlers capture this, while the images may live on in the scene.
PuzzleEngine::~PuzzleEngine() {
  for (auto& p : pieces_) stopListening(*p.image);
}

std::string PuzzleEngine::packageId() const {
  const Json* id = platform::member(package_, "id");
  return id && id->is_string() ? id->get<std::string>() : std::string();
}

bool PuzzleEngine::targetHelp() const {
  Json v = run_.use<tamsel::configuration::State>().get(tamsel::configuration::State::keys.TARGET_HELP);
  // A setting that was never stored counts as help switched on.
  return v.is_null() || v == true;
}

// On a screen 1000 wide a piece snaps within 40 units of its place with help, and within 8
// without.
float PuzzleEngine::snapDistance() const { return targetHelp() ? snapBase_ : snapBase_ * 0.2f; }

platform::GroupPtr PuzzleEngine::init(platform::Group& sceneGroup, const std::string& image, Folder path,
                                      int numberPieces, float targetWidth, float targetHeight, float targetPuzzleX,
                                      float targetPuzzleY, const Json& level, bool reset) {
  auto& logger = run_.use<tamsel::Logger>();
  auto& persist = run_.use<PuzzlePiecePersist>();
  auto& levels = run_.use<tamsel::levels::Levels>();
  auto& display = run_.runtime().display();
  auto& g = run_.use<tamsel::Globals>();

  const Json* current = run_.use<tamsel::PackageHandler>().getCurrentPackage();
  if (!current) tamsel::assertionFailure("The jigsaw needs a current package");
  // Copied, so later saves and settings use this package's id even if the current package changes.
  package_ = *current;
  const std::string pkg = packageId();

  auto config = run_.runtime().files().loadTable(kConfig, Folder::Resource);
  if (!config || !config->is_object() || !platform::member(*config, "sizes") || !(*config)["sizes"].is_object())
    tamsel::assertionFailure("Puzzle configuration file not found! Aborting.");
  config_ = std::move(*config);
  const Json& sizes = config_["sizes"];

  if (reset) {
    logger.debug(kTag, "Resetting level data for level ", level);
    // Has to come before the lookup below, which then finds no record and leaves every piece new.
    persist.clearDataForLevel(level, pkg);
  }
  std::optional<Json> record;
  // A copy, so clearing the level in the store does not disturb the restore further down.
  if (const Json* saved = persist.getDataForLevel(level, pkg)) record = *saved;
  int count = numberPieces;
  if (record) {
    const Json savedSize = (*record)["size"];
    // The saved count overrides the requested one, because saved positions only fit the cut they
    // came from: a level saved with 20 pieces comes back with 20 even if 12 are asked for.
    if (savedSize.is_number_integer() && sizes.contains(tamsel::levels::scoreKey(savedSize))) {
      count = savedSize.get<int>();
    } else {
      // Kept, the record would block this level for good: its count can no longer be built.
      logger.warning(kTag, "Saved jigsaw of " + platform::textOf(savedSize) + " pieces is no longer offered; level " +
                               platform::textOf(level) + " starts afresh with " + std::to_string(numberPieces));
      persist.clearDataForLevel(level, pkg);
      record.reset();
    }
  } else {
    logger.log(kTag, "no persisted data for level", level);
  }
  // Checked before anything is built, so an unsupported count leaves nothing on the screen.
  if (!sizes.contains(std::to_string(count))) tamsel::assertionFailure("Puzzle size not supported. Aborting.");
  size_ = count;
  pieces_.clear();

  // The board: the background picture seen darkened through the target area.
  auto area = platform::newContainer(&sceneGroup, targetWidth, targetHeight);
  area->name = "jigsaw_board";
  // The container is placed by its centre: target x 100 and width 400 give 300.
  area->x = targetPuzzleX + targetWidth / 2;
  area->y = targetPuzzleY + targetHeight / 2;
  background_ = display.newImage(area.get(), kBackground, Folder::Resource);
  if (background_) tamsel::ui::UI::resize(*background_, g.w, g.h, true);
  else logger.error(kTag, std::string("Background ") + kBackground + " cannot be loaded");
  // Placed at 0, 0, the container's centre. Black at 0.8 lets a fifth of the background's
  // brightness through.
  auto dim = platform::newRect(area.get(), 0, 0, targetWidth, targetHeight);
  dim->fill = platform::paintFromHex("#000000");
  dim->alpha = 0.8f;

  grey_ = display.newImageRect(&sceneGroup, image, targetWidth, targetHeight, path);
  if (!grey_) tamsel::assertionFailure("Jigsaw picture " + image + " cannot be loaded");
  grey_->name = "jigsaw_grayscale";
  // Anchored at the top left corner, so x and y are the target corner itself; win relies on this
  // when it centres the picture.
  grey_->anchorX = grey_->anchorY = 0;
  grey_->x = targetPuzzleX;
  grey_->y = targetPuzzleY;
  grey_->fillEffect = platform::FillEffect{"filter.grayscale"};

  const std::string outlineFile = std::string(PuzzlePieces::kTableMasks) + std::to_string(size_) + "/outline.png";
  outline_ = display.newImageRect(&sceneGroup, outlineFile, targetWidth, targetHeight, Folder::Resource);
  // Unlike the picture, the outline may be missing: the board still works, but applySetting then
  // changes nothing.
  if (outline_) {
    outline_->name = "jigsaw_outline";
    outline_->anchorX = outline_->anchorY = 0;
    outline_->x = targetPuzzleX;
    outline_->y = targetPuzzleY;
  } else {
    logger.error(kTag, "Outline " + outlineFile + " cannot be loaded");
  }
  // Needs both layers above to exist, so it cannot move further up.
  applySetting(levels.getSettings(pkg));

  Cut cut = run_.use<PuzzlePieces>().createPieces(image, path, size_, sizes[std::to_string(size_)], targetWidth,
                                                  targetHeight, targetPuzzleX, targetPuzzleY);
  cut.shadowGroup->name = "jigsaw_silhouettes";
  cut.pieceGroup->name = "jigsaw_pieces";
  // Insertion order is drawing order: silhouettes lie under the pieces and over the picture and
  // outline.
  sceneGroup.insert(cut.shadowGroup);
  sceneGroup.insert(cut.pieceGroup);
  pieceGroup_ = cut.pieceGroup;
  pieces_ = std::move(cut.pieces);
  // Sets the order in which new pieces stand in the bar. Saved pieces are unaffected, as they are
  // found by id and not by position.
  std::shuffle(pieces_.begin(), pieces_.end(), run_.runtime().random());

  std::vector<Piece> fresh;
  for (auto& piece : pieces_) {
    auto& img = *piece.image;
    // Invisible until placed: a saved piece takes its saved alpha below, a new one becomes visible
    // when the bar takes it.
    img.alpha = 0;
    img.name = "jigsaw_piece_" + std::to_string(img.fields.value("id", 0));
    const Json* saved = nullptr;
    if (record)
      for (const auto& p : (*record)["pieces"])
        if (p.is_object() && p.value("id", Json()) == img.fields["id"]) saved = &p;
    if (saved) {
      // Each value missing from the record falls back to a default or to what the cut gave the
      // piece.
      img.alpha = saved->value("alpha", 1.0f);
      img.x = saved->value("x", img.x);
      img.y = saved->value("y", img.y);
      img.xScale = saved->value("xScale", img.xScale);
      img.yScale = saved->value("yScale", img.yScale);
      img.fields["isCompleted"] = saved->value("isCompleted", false);
      img.fields["isTouched"] = true;
      // A completed piece gets no listener, which is what fixes it to the board.
      if (!flag(img, "isCompleted")) listen(piece);
    } else {
      img.anchorX = img.anchorY = 0.5f;
      fresh.push_back(piece);
    }
  }
  // A new piece listens through the bar while it is in it, and with its own handling once out.
  run_.use<PieceScroller>().init(
      cut.pieceGroup, fresh, [this](const Piece& p, platform::Event& e) { onTouch(p, e); },
      [this](const Piece& p) { listen(p); });
  cut.pieceGroup->fields["numberPieces"] = size_;
  return cut.pieceGroup;
}

void PuzzleEngine::listen(const Piece& piece) {
  // Drops an earlier listener first, so a piece that is passed in twice does not handle each touch
  // twice.
  stopListening(*piece.image);
  // Weak, because the handler is stored on the image: a strong pointer would make the image keep
  // itself alive.
  std::weak_ptr<platform::Image> image = piece.image, shadow = piece.shadow;
  auto id = piece.image->addEventListener(platform::EventType::Touch, [this, image, shadow](platform::Event& e) {
    auto i = image.lock();
    return i ? onTouch(Piece{i, shadow.lock()}, e) : false;
  });
  piece.image->fields[kListener] = id;
}

void PuzzleEngine::stopListening(platform::Image& image) {
  if (auto it = image.fields.find(kListener); it != image.fields.end()) {
    image.removeEventListener(it->get<platform::ListenerId>());
    // Forgetting the id makes a second call do nothing.
    image.fields.erase(it);
  }
}

bool PuzzleEngine::onTouch(const Piece& piece, platform::Event& e) {
  auto& img = *piece.image;
  auto& input = run_.runtime().input();
  switch (e.phase) {
    case platform::TouchPhase::Began:
      input.setFocus(piece.image, e.id);
      img.fields["isFocus"] = true;
      // The position at the press. Moves are computed from it and not step by step, so no error
      // builds up: mark 200, start 50 and finger at 80 give 230.
      img.fields["markX"] = img.x;
      img.fields["markY"] = img.y;
      img.toFront();
      break;
    case platform::TouchPhase::Moved:
      // Ignores moves of a touch that did not begin on this piece.
      if (!flag(img, "isFocus")) break;
      // The tray has recognised a pull, so the piece changes groups here; the focus is then
      // claimed again to keep the rest of the drag on it.
      if (flag(img, "_isInBar") && flag(img, "_isDragging")) {
        run_.use<PieceScroller>().removeFromBar(piece);
        input.setFocus(piece.image, e.id);
      }
      // While a piece is still in the bar, the bar decides its position.
      if (flag(img, "_isInBar")) break;
      img.x = e.x - e.xStart + number(img, "markX");
      img.y = e.y - e.yStart + number(img, "markY");
      measure(img);
      setHover(piece, overPlace(img));
      break;
    case platform::TouchPhase::Ended:
    case platform::TouchPhase::Cancelled:
      if (!flag(img, "isFocus")) break;
      // Must be cleared before drop, which leaves a piece alone while this flag is set.
      img.fields["_isDragging"] = false;
      input.setFocus(nullptr, e.id);
      img.fields["isActive"] = false;
      img.fields["isMoved"] = false;
      // drop judges by the stored distances, so they are refreshed for the final position first.
      measure(img);
      img.fields["isFocus"] = false;
      drop(piece);
      break;
  }
  return true;
}

// Stores how far the piece is from its place on each axis; overPlace reads these values and not x
// and y, so call this after every move.
void PuzzleEngine::measure(platform::Image& img) {
  img.fields["distanceX"] = std::fabs(img.x - number(img, "targetX"));
  img.fields["distanceY"] = std::fabs(img.y - number(img, "targetY"));
}

bool PuzzleEngine::overPlace(const platform::Image& img) const {
  // A thousandth of a unit absorbs the rounding of a drag that ends exactly at the distance.
  const float snap = snapDistance() + 1e-3f;
  // Each axis is tested by itself, so the catching area is a square: at a distance of 40, a piece
  // 38 off on both axes still counts.
  return number(img, "distanceX") <= snap && number(img, "distanceY") <= snap;
}

void PuzzleEngine::setHover(const Piece& piece, bool over) {
  if (!targetHelp()) return;
  auto& f = piece.image->fields;
  // The earlier state is kept so that the silhouette changes only when the piece enters or leaves
  // its place, not on every move.
  f["wasHoveringTarget"] = f.value("isHoveringTarget", false);
  f["isHoveringTarget"] = over;
  if (over == f["wasHoveringTarget"].get<bool>()) return;
  if (piece.shadow) piece.shadow->alpha = over ? kHoverAlpha : 0;
}

void PuzzleEngine::drop(const Piece& piece) {
  auto& img = *piece.image;
  if (flag(img, "_isInBar") || flag(img, "_isDragging")) return;
  // Home pieces land and are saved once they arrive; others are saved where they lie, after being
  // brought back on screen.
  if (!flag(img, "isCompleted") && overPlace(img)) {
    land(piece);
    return;
  }
  // A centre dragged off the visible screen comes back inside it by the piece's displayed size.
  run_.use<tamsel::ui::UI>().keepCentreVisible(img);
  save(img, false);
}

void PuzzleEngine::save(const platform::Image& img, bool completed) {
  const std::string pkg = packageId();
  // The record goes under the level that is current at this moment, so that must still be the
  // level this board was built for.
  Json level = run_.use<tamsel::levels::Levels>().getCurrentLevel(pkg);
  run_.use<PuzzlePiecePersist>().savePieceData(
      pkg, level, size_, {img.fields.value("id", Json()), img.x, img.y, img.xScale, img.yScale, img.alpha, completed}, 1);
}

void PuzzleEngine::land(const Piece& piece) {
  auto& img = *piece.image;
  // Taken off before the glide starts, so the piece cannot be grabbed on its way home.
  stopListening(img);
  platform::TweenParams p;
  p.time = kLandingMs;
  p.set(platform::Prop::X, number(img, "targetX")).set(platform::Prop::Y, number(img, "targetY"));
  std::weak_ptr<platform::Image> image = piece.image, shadow = piece.shadow;
  // The completion flag waits for the end of the glide, so until then the piece does not count
  // towards the win.
  p.onComplete = [this, image, shadow](platform::DisplayObject&) {
    if (auto i = image.lock()) landed(Piece{i, shadow.lock()});
  };
  tweens_.to(piece.image, std::move(p));
}

void PuzzleEngine::landed(const Piece& piece) {
  auto& img = *piece.image;
  if (piece.shadow) piece.shadow->removeSelf();
  // Placed pieces go beneath the loose ones, which stay visible and within reach.
  img.toBack();
  // Set before the check for a finished board below, which would otherwise miss the piece that has
  // just landed.
  img.fields["isCompleted"] = true;
  if (callbacks_.pieceComplete) {
    save(img, true);
    callbacks_.pieceComplete();
  }
  if (targetHelp()) {
    if (auto emitter = run_.use<tamsel::particles::Particles>().newEmitter(kPieceCompleted)) {
      // The target is in the piece group's coordinates while the emitter is moved in screen
      // coordinates; without a parent the target is used as it is.
      platform::Point at = img.parent() ? img.parent()->localToContent(number(img, "targetX"), number(img, "targetY"))
                                        : platform::Point{number(img, "targetX"), number(img, "targetY")};
      emitter->moveTo(at.x, at.y);
      emitters_.push_back(emitter);
    }
  }
  const bool done = std::all_of(pieces_.begin(), pieces_.end(), [](const Piece& p) { return flag(*p.image, "isCompleted"); });
  // all_of is true for an empty list, for instance after a callback has called cleanup, and that
  // must not count as a win.
  if (!done || pieces_.empty()) return;
  const std::string pkg = packageId();
  // With the finished record gone, the next init of this level starts a new board.
  run_.use<PuzzlePiecePersist>().clearDataForLevel(run_.use<tamsel::levels::Levels>().getCurrentLevel(pkg), pkg);
  win();
}

void PuzzleEngine::win() {
  auto& g = run_.use<tamsel::Globals>();
  if (grey_) {
    // Without the filter the grey helper picture becomes the finished picture in colour, raised
    // above pieces and outline whatever the current setting shows.
    grey_->fillEffect.reset();
    grey_->alpha = 1;
    grey_->toFront();
    const float width = grey_->width(), height = grey_->height();
    // Guards the division below against a picture without size.
    if (width > 0 && height > 0) {
      // The smaller ratio makes the picture cover the screen: 400 x 300 on 1000 x 600 gives ratios
      // 0.4 and 0.5, so the scale is 2.5 and the result 1000 x 750.
      const float s = 1 / std::min(width / g.w, height / g.h);
      platform::TweenParams p;
      p.time = kWinMs;
      p.easing = "outExpo";
      p.set(platform::Prop::XScale, s).set(platform::Prop::YScale, s);
      // Half the scaled size is taken off because the anchor is the corner. In that example y ends
      // at 300 - 375 = -75, which cuts 75 off at the top and at the bottom.
      p.set(platform::Prop::X, g.centerX - width * s / 2).set(platform::Prop::Y, g.centerY - height * s / 2);
      tweens_.to(grey_, std::move(p));
    }
  }
  // Called as the zoom starts, not when it ends.
  if (callbacks_.puzzleComplete) callbacks_.puzzleComplete();
}

// Only stores the choice; applySetting is what changes the board.
void PuzzleEngine::setSetting(const std::string& setting) {
  run_.use<tamsel::levels::Levels>().setSettings(setting, packageId());
}

void PuzzleEngine::applySetting(const Json& setting) {
  if (!grey_ || !outline_) {
    run_.use<tamsel::Logger>().error(kTag, "Outline and/or grayscale missing");
    return;
  }
  const std::string s = setting.is_string() ? setting.get<std::string>() : std::string();
  // Only the two layers' alphas change, and an unknown name leaves both as they are.
  if (s == "grayscale") outline_->alpha = 1, grey_->alpha = 1;
  else if (s == "outline") outline_->alpha = 1, grey_->alpha = 0;
  else if (s == "none") outline_->alpha = 0, grey_->alpha = 0;
  else if (s == "only_grayscale") outline_->alpha = 0, grey_->alpha = 1;
}

void PuzzleEngine::toggleSettings() {
  Json current = run_.use<tamsel::levels::Levels>().getSettings(packageId());
  const std::string s = current.is_string() ? current.get<std::string>() : std::string();
  // The cycle runs none, outline, grayscale, only_grayscale and back to none; an unknown or unset
  // value also leads to none.
  std::string next = "none";
  if (s == "none") next = "outline";
  else if (s == "outline") next = "grayscale";
  else if (s == "grayscale") next = "only_grayscale";
  setSetting(next);
  applySetting(next);
}

std::optional<std::pair<int, int>> PuzzleEngine::getProgress(const Json& level, const std::string& pkgName) const {
  return run_.use<PuzzlePiecePersist>().getProgressForLevel(level, pkgName);
}

void PuzzleEngine::cleanup() {
  // Only the jigsaw's own tweens: a toast or another scene keeps its animation.
  tweens_.cancel();
  for (auto& p : pieces_) {
    stopListening(*p.image);
    p.image->removeSelf();
  }
  pieces_.clear();
  // A layer is null when its file could not be loaded. Resetting the pointers also makes a second
  // cleanup harmless here.
  for (auto* layer : {&grey_, &outline_, &background_}) {
    if (*layer) (*layer)->removeSelf();
    layer->reset();
  }
  if (auto* service = run_.runtime().findService<platform::particles::ParticlesService>())
    for (auto& weak : emitters_)
      if (auto e = weak.lock()) service->removeEmitter(e.get());
  emitters_.clear();
  // Writes the progress gathered by the drops, so leaving the board does not depend on a later
  // suspend.
  run_.use<PuzzlePiecePersist>().saveData();
}

}  // namespace engines::jigsaw_puzzle_engine
