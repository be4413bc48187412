/*
 * Runs one puzzle from sheet layout to completion. create sorts the sheet's frames into
 * backgrounds, shadows, pieces and spots, and must come before start, which reserves spots through
 * the Spawner and shows waiting pieces there. From then on the pieces drive the play through
 * callbacks: a first touch frees a spot for the next waiting piece, and a placement lowers
 * piecesRemaining until the shine appears. Pieces move from the waiting list to piecesStarted when
 * shown, so cleanup has to cover both lists.
 */
#include "engines/peg/PegPuzzleEngine.hpp"

#include <algorithm>

#include "tamsel/assert.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/sound/sound.hpp"
#include "tamsel/sprites/sheetHandler.hpp"

namespace engines::peg {

namespace {

bool contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

// Puzzle names come from level records and become a module and a file name.
bool isPlainName(const std::string& name) {
  // An empty name fails, and so does one with a slash, a dot or a space, since the name is joined
  // into a path.
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

platform::Json describe(const SpawnLocation& l) {
  platform::Json j{{"x", l.x}, {"y", l.y}};
  // Width and height are written only when present, so a spot without a size shows as a bare
  // point.
  if (l.width) j["width"] = *l.width;
  if (l.height) j["height"] = *l.height;
  return j;
}

}  // namespace

bool isBackgroundFrame(const std::string& name) { return contains(name, "background"); }
bool isShadowFrame(const std::string& name) { return contains(name, "shadow"); }
bool isPieceFrame(const std::string& name) {
  // The exclusions matter because shadow and position frames may also carry the word "piece", as
  // "piece_cat-shadow" would.
  return contains(name, "piece") && !contains(name, "shadow") && !contains(name, "position");
}
bool isPositionFrame(const std::string& name) { return contains(name, "position"); }

std::string nameAfterLastUnderscore(const std::string& name) {
  // "puzzle_piece_cat" gives "cat", and a name ending in "_" gives an empty string.
  auto at = name.rfind('_');
  return at == std::string::npos ? name : name.substr(at + 1);
}

std::shared_ptr<PegPuzzleEngine> PegPuzzleEngine::create(platform::Run& run, std::string name,
                                                         PegCallbacks callbacks, platform::GroupPtr group) {
  // The engine has to live in a shared_ptr, because its callbacks get hold of it through
  // weak_from_this.
  return std::make_shared<PegPuzzleEngine>(run, std::move(name), std::move(callbacks), std::move(group));
}

PegPuzzleEngine::PegPuzzleEngine(platform::Run& run, std::string puzzleName, PegCallbacks cbs,
                                 platform::GroupPtr hostGroup)
    : name(std::move(puzzleName)),
      group(std::move(hostGroup)),
      callbacks(std::move(cbs)),
      layersGroup(platform::newGroup()),
      radialShineGroup(platform::newGroup()),
      run_(run),
      tweens_(run.runtime().tweens(), kTweenTag) {}

PegPuzzleEngine::~PegPuzzleEngine() {
  // Only the timer is cancelled here. Display objects are taken off the stage by destroy, which
  // the host calls itself.
  if (timerId) run_.runtime().timers().cancel(timerId);
}

const std::vector<SpawnLocation>& PegPuzzleEngine::getSpawnPositions() {
  platform::Json all = platform::Json::array();
  for (auto& l : *spawnPositions) all.push_back(describe(l));
  run_.use<tamsel::Logger>().dump(kTag, "spawn positions", all);
  return *spawnPositions;
}

void PegPuzzleEngine::destroy() {
  if (timerId) run_.runtime().timers().cancel(timerId);
  timerId = 0;
  layersGroup->removeSelf();
  // This reaches the waiting pieces only, as those already shown have left that list.
  removeAll();
  // The pieces shown so far may lie in their front groups in the host's group.
  for (auto& piece : piecesStarted) piece->destroy();
  // Frames that no role took are still in the layout's group on the stage.
  if (fullSpriteGroup) fullSpriteGroup->removeSelf();
  tweens_.cancel();
  // breakApart tests this flag and does nothing once it is set.
  destroyed_ = true;
}

void PegPuzzleEngine::showPiecesOnTargetThenBreak() {
  for (auto& piece : pieces) {
    piece->show(false);
    piece->setPosition(piece->targetX, piece->targetY, false, 1.0f);
  }
}

bool PegPuzzleEngine::showNextPiece(const SpawnLocation& location, ShowTransition type) {
  if (pieces.empty()) return false;
  PiecePtr piece = pieces.front();
  // The piece leaves the waiting list before it is shown, so hasNextPiece already describes what
  // is left.
  pieces.erase(pieces.begin());
  // A spot sets the piece's size only when both its width and height are known.
  bool sized = location.width && location.height;
  if (type == ShowTransition::FadeIn) {
    // The jump has to come before show, which reads the image's current position as the goal of
    // its fade.
    piece->setPosition(location.x, location.y, true);
    piece->show(true);
    if (sized) piece->setSize(*location.width * kSpotFit, *location.height * kSpotFit);
  } else {
    piece->show(false);
    platform::TweenParams slide;
    slide.time = Piece::kTransitionTime;
    slide.set(platform::Prop::X, location.x).set(platform::Prop::Y, location.y);
    // A weak pointer keeps the running tween from prolonging the piece's life. The piece was
    // disabled in start and can be picked up only after it has arrived.
    std::weak_ptr<Piece> weak = piece;
    slide.onComplete = [weak](platform::DisplayObject&) {
      if (auto p = weak.lock()) p->enable();
    };
    piece->transition(TransitionStyle::To, std::move(slide));
    if (sized) {
      platform::TweenParams grow;
      grow.time = Piece::kTransitionTime;
      // A spot of 100 by 50 gives a box of 110 by 55, which the piece fits into with its
      // proportions kept.
      piece->setSize(*location.width * kSpotFit, *location.height * kSpotFit, TransitionStyle::To, std::move(grow));
    }
  }
  // onPieceTouched later hands this spot back to the spawner, so it must be recorded for either
  // transition.
  piece->setLocation(location);
  piecesStarted.push_back(piece);
  return true;
}

void PegPuzzleEngine::showPieces() {
  for (auto& piece : pieces) piece->show(false);
}

void PegPuzzleEngine::hidePieces() {
  for (auto& piece : pieces) piece->hide();
}

void PegPuzzleEngine::removePieces() {
  for (auto& piece : pieces) piece->destroy();
  pieces.clear();
}

void PegPuzzleEngine::hideShadows() {
  // Shadows stay in their layer and are only made transparent, so showShadows can bring them back
  // in the same order.
  for (auto& s : shadows) s->alpha = 0;
}

void PegPuzzleEngine::showShadows() {
  for (auto& s : shadows) s->alpha = 1;
}

void PegPuzzleEngine::removeShadows() {
  for (auto& s : shadows) s->removeSelf();
  shadows.clear();
}

void PegPuzzleEngine::removeBackgrounds() {
  for (auto& b : backgrounds) b->removeSelf();
  backgrounds.clear();
}

void PegPuzzleEngine::removeRadialShine() { radialShineGroup->removeSelf(); }

void PegPuzzleEngine::removeAll() {
  removePieces();
  removeShadows();
  removeBackgrounds();
  removeRadialShine();
}

void PegPuzzleEngine::create(float width, float height, float centerX, float centerY) {
  puzzleWidth = width;
  puzzleHeight = height;
  puzzleCenterX = centerX;
  puzzleCenterY = centerY;
  // The name is checked before it is used to build the module and image paths below.
  if (!isPlainName(name)) tamsel::assertionFailure("Peg puzzle name " + name + " is not a plain name");
  auto& sheets = run_.use<tamsel::sprites::SheetHandler>();
  auto sheet = sheets.createSheet("assets.puzzles." + name, "assets/puzzles/" + name + ".png");
  std::weak_ptr<PegPuzzleEngine> weak = weak_from_this();
  fullSpriteGroup = sheets.createAllFrames(
      *sheet.imageSheet, sheet.info, width, height, centerX, centerY, false, "",
      [weak](const platform::ObjectPtr& object, const std::string& layer) {
        auto self = weak.lock();
        auto image = std::dynamic_pointer_cast<platform::Image>(object);
        if (self && image) self->handlePiece(image, layer);
      });
  // Later inserts are drawn in front, so the order here puts backgrounds at the back, the shine
  // above them, and each shadow just under its piece.
  for (auto& b : backgrounds) layersGroup->insert(b);
  layersGroup->insert(radialShineGroup);
  // Frame order pairs the k-th shadow with the k-th piece, before the pieces are shuffled.
  for (size_t k = 0; k < pieces.size(); ++k) {
    if (k < shadows.size()) layersGroup->insert(shadows[k]);
    pieces[k]->addToGroup(layersGroup);
  }
  std::shuffle(pieces.begin(), pieces.end(), run_.runtime().random());
  // Without a host group the layers are built but not attached to one.
  if (group) group->insert(layersGroup);
}

void PegPuzzleEngine::handlePiece(const std::shared_ptr<platform::Image>& image, const std::string& frameName) {
  // This test stands apart from the chain below, so a frame named "background_piece_a" is stored
  // both as a background and as a piece.
  if (isBackgroundFrame(frameName)) backgrounds.push_back(image);
  if (isShadowFrame(frameName)) {
    image->name = nameAfterLastUnderscore(frameName);
    shadows.push_back(image);
  } else if (isPieceFrame(frameName)) {
    // The engine owns the pieces and they own these callbacks, so a strong pointer here would form
    // a cycle that is never freed.
    std::weak_ptr<PegPuzzleEngine> weak = weak_from_this();
    PieceCallbacks cb;
    cb.onPieceCompleted = [weak](const std::string& n) {
      if (auto self = weak.lock()) self->onPieceCompleted(n);
    };
    cb.onPieceTouched = [weak](Piece& p) {
      if (auto self = weak.lock()) self->onPieceTouched(p);
    };
    cb.hoverTarget = [weak](bool onTop, Piece& p) {
      if (auto self = weak.lock()) self->hoverTarget(onTop, p);
    };
    // Piece::create takes the image's present position as the target, so it must run before the
    // image is moved away below.
    auto piece = Piece::create(run_, nameAfterLastUnderscore(frameName), image, std::nullopt, group, tweens_);
    piece->setCallbacks(std::move(cb));
    auto& g = run_.use<tamsel::Globals>();
    // Waiting pieces are parked in the bottom right corner, 5 units from the edges: on a 480 by
    // 320 screen a 60 by 40 image goes to 445, 295.
    image->x = g.w - image->width() / 2 - 5;
    image->y = g.h - image->height() / 2 - 5;
    // Counts pieces not yet placed, so showing one leaves it unchanged.
    ++piecesRemaining;
    pieces.push_back(piece);
  } else if (isPositionFrame(frameName)) {
    image->alpha = 0;
    // Listing the invisible spot here gets it into layersGroup and removed along with the
    // backgrounds.
    backgrounds.push_back(image);
    // The displayed size is recorded: a frame 80 wide at scale 0.5 or -0.5 gives a spot 40 wide.
    spawnPositions->push_back({image->x, image->y, image->width() * std::abs(image->xScale),
                               image->height() * std::abs(image->yScale)});
  }
}

void PegPuzzleEngine::start(std::optional<std::vector<SpawnLocation>> locations) {
  SpawnLocations list;
  if (!locations || locations->empty()) {
    run_.runtime().console("Spawn locations are empty. Using puzzle positions");
    list = spawnPositions;
  } else {
    list = std::make_shared<std::vector<SpawnLocation>>(std::move(*locations));
  }
  spawner = std::make_unique<Spawner>(run_, list);
  // Six pieces with six spots get the opening with the whole picture. With four spots, four pieces
  // fade in at once and two wait for a touch to free a place.
  if (spawner->GetAvailableLocationCount() >= piecesRemaining) {
    hideShadows();
    for (auto& piece : pieces) {
      piece->setPosition(piece->targetX, piece->targetY, true, 1.0f);
      // Pieces cannot be picked up while the whole picture is on view.
      piece->disable();
    }
    std::weak_ptr<PegPuzzleEngine> weak = weak_from_this();
    timerId = run_.runtime().timers().performWithDelay(
        kOpeningDelay,
        [weak](platform::TimerEvent&) {
          if (auto self = weak.lock()) self->breakApart();
        },
        1, layersGroup);
    return;
  }
  while (spawner->HasAvailableLocation())
    if (auto location = spawner->ReserveLocation()) showNextPiece(*location, ShowTransition::FadeIn);
}

void PegPuzzleEngine::breakApart() {
  // The timer has fired, so its id must not be cancelled later.
  timerId = 0;
  if (destroyed_) return;
  playSound(kBreakSound);
  // When there are more spots than pieces, the extra calls find no waiting piece and show nothing.
  while (spawner->HasAvailableLocation())
    if (auto location = spawner->ReserveLocation()) showNextPiece(*location, ShowTransition::Slide);
  showShadows();
}

std::shared_ptr<platform::Image> PegPuzzleEngine::getShadowForPiece(const Piece& piece) const {
  // A piece "cat" matches a shadow called "cat-shadow" or "cat shadow". Names are compared because
  // the shuffle breaks the match by index.
  for (auto& s : shadows)
    if (s->name == piece.name + "-shadow" || s->name == piece.name + " shadow") return s;
  return nullptr;
}

void PegPuzzleEngine::onPieceTouched(Piece& piece) {
  // A piece reports only its first touch, so its spot is given up once. The next piece is shown
  // before the test below, and being untouched it holds back onAllPiecesTouched.
  if (piece.location)
    if (auto next = spawner->ConsumeAndReserveLocation(*piece.location)) showNextPiece(*next, ShowTransition::FadeIn);
  bool allTouched = std::all_of(piecesStarted.begin(), piecesStarted.end(),
                                [](const PiecePtr& p) { return p->hasBeenTouched; });
  if (!hasNextPiece() && allTouched && callbacks.onAllPiecesTouched) callbacks.onAllPiecesTouched();
}

void PegPuzzleEngine::onPieceCompleted(const std::string& pieceName) {
  playSound(kPlacedSound);
  --piecesRemaining;
  for (auto& p : piecesStarted)
    if (p->name == pieceName) {
      if (auto shadow = getShadowForPiece(*p)) {
        shadow->removeSelf();
        // The erase changes shadows, not the list being looped over, so the loop stays valid.
        shadows.erase(std::find(shadows.begin(), shadows.end(), shadow));
      }
      break;
    }
  if (piecesRemaining < 1) onPuzzleCompletion();
}

void PegPuzzleEngine::hoverTarget(bool onTop, Piece& piece) {
  auto shadow = getShadowForPiece(piece);
  if (!shadow) return;
  const char* colour = nullptr;
  // wasHoveringTarget is the state before this move, so a change of colour takes two moves in a
  // row: the first move onto the target leaves the tint alone and the second sets it. Leaving
  // works the same way.
  if (onTop && piece.wasHoveringTarget) colour = kHoverColor;
  if (!onTop && !piece.wasHoveringTarget) colour = kNormalColor;
  if (auto c = colour ? platform::parseColor(colour) : std::nullopt) shadow->tint = *c;
}

void PegPuzzleEngine::onPuzzleCompletion() {
  playSound(kCompletedSound);
  auto& g = run_.use<tamsel::Globals>();
  auto shine = run_.runtime().display().newImage(radialShineGroup.get(), kShineImage);
  if (shine && shine->height() > 0) {
    // The glow is scaled to 1.3 screen heights: at g.h 320 a 256 high image gets 1.625 and stands
    // 416 high.
    float s = 1.3f * g.h / shine->height();
    shine->xScale = s;
    shine->yScale = s;
    shine->x = puzzleCenterX;
    shine->y = puzzleCenterY;
    shine->rotation = 0;
    shine->name = "radialShine";
    platform::TweenParams turn;
    turn.time = kShineTurn;
    // Minus one repeats without end. A turn from 0 to 360 ends at the angle it began with, so the
    // repeat shows no jump.
    turn.iterations = -1;
    turn.set(platform::Prop::Rotation, 360);
    tweens_.to(shine, std::move(turn));
  } else {
    run_.use<tamsel::Logger>().warning(kTag, std::string("Shine image cannot be loaded: ") + kShineImage);
  }
  // The host is told even when the shine image failed to load.
  if (callbacks.onPuzzleCompleted) callbacks.onPuzzleCompleted();
}

void PegPuzzleEngine::playSound(const char* file) { run_.use<tamsel::sound::Sound>().loadAndPlaySoundFile(file); }

}  // namespace engines::peg
