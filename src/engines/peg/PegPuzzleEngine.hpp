#pragma once
// engines.peg.PegPuzzleEngine: one peg puzzle. A picture made of separate shapes, laid out from
// the sheet "assets.puzzles.<name>" (image "assets/puzzles/<name>.png"), whose frames take their
// role from their names: "background", "shadow" (named after its last "_"), "piece" (likewise)
// and "position" (an invisible spot where waiting pieces appear).
//
// With at least as many spots as pieces the whole picture shows for a second, breaks apart with
// the domino sound and the pieces slide out to the spots; otherwise pieces fade in at the spots
// a few at a time, each new one where a picked-up piece has left. A piece dropped onto its
// place snaps in; the last one starts a shine that turns behind the pieces without end.
//
// A host makes the engine with a puzzle name, its callbacks and its group, calls create with
// the picture's box, then start, and destroy when it leaves. Logs under "PegPuzzleEngine".
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engines/peg/Piece.hpp"
#include "engines/peg/Spawner.hpp"
#include "platform/display/image.hpp"
#include "platform/run.hpp"
#include "platform/tweens.hpp"

namespace engines::peg {

// The host's callbacks, each optional and called without arguments.
struct PegCallbacks {
  std::function<void()> onAllPiecesTouched;  // every piece shown and touched at least once
  std::function<void()> onPuzzleCompleted;   // the last piece placed
};

enum class ShowTransition { FadeIn, Slide };

class PegPuzzleEngine : public std::enable_shared_from_this<PegPuzzleEngine> {
 public:
  static constexpr const char* kTag = "PegPuzzleEngine";
  // The tag of every tween of a peg puzzle.
  static constexpr const char* kTweenTag = "engines.peg";
  static constexpr double kOpeningDelay = 1000;   // ms the whole picture shows before it breaks
  static constexpr double kShineTurn = 8000;      // ms per turn of the completion shine
  static constexpr float kSpotFit = 1.1f;         // a shown piece fits 110 % of its spot
  static constexpr const char* kHoverColor = "#AED581";
  static constexpr const char* kNormalColor = "#ffffff";
  static constexpr const char* kShineImage = "assets/glow4.png";
  static constexpr const char* kBreakSound = "assets/sounds/domino.mp3";
  static constexpr const char* kPlacedSound = "assets/sounds/piecePlaced.mp3";
  static constexpr const char* kCompletedSound = "assets/sounds/completed.mp3";

  static std::shared_ptr<PegPuzzleEngine> create(platform::Run& run, std::string name, PegCallbacks callbacks,
                                                 platform::GroupPtr group);
  ~PegPuzzleEngine();

  std::string name;
  platform::GroupPtr group;
  PegCallbacks callbacks;
  std::vector<PiecePtr> pieces;         // waiting; in random order once create has run
  std::vector<PiecePtr> piecesStarted;  // shown so far, in the order shown
  int piecesRemaining = 0;
  std::vector<std::shared_ptr<platform::Image>> shadows;      // frame order
  std::vector<std::shared_ptr<platform::Image>> backgrounds;  // backgrounds and spots, frame order
  SpawnLocations spawnPositions = std::make_shared<std::vector<SpawnLocation>>();
  platform::GroupPtr layersGroup;       // backgrounds, shine group, then shadow and piece by piece
  platform::GroupPtr radialShineGroup;
  platform::GroupPtr fullSpriteGroup;   // the sheet layout's group; holds waiting pieces' images
  std::uint64_t timerId = 0;
  std::unique_ptr<Spawner> spawner;
  float puzzleWidth = 0, puzzleHeight = 0, puzzleCenterX = 0, puzzleCenterY = 0;

  // The sheet's spawn locations (logged at dump level).
  const std::vector<SpawnLocation>& getSpawnPositions();
  // Cancels the opening's timer and removes everything the puzzle made, the layout's group too.
  void destroy();
  // Every waiting piece glides to its place and shows (nothing in the game calls it).
  void showPiecesOnTargetThenBreak();
  // Shows the first waiting piece at the location; false when none waits.
  bool showNextPiece(const SpawnLocation& location, ShowTransition type = ShowTransition::FadeIn);
  bool hasNextPiece() const { return !pieces.empty(); }
  void showPieces();
  void hidePieces();
  void removePieces();
  void hideShadows();
  void showShadows();
  void removeShadows();
  void removeBackgrounds();
  void removeRadialShine();
  void removeAll();
  // Lays the puzzle out in the box. A missing sheet throws the sheet handler's AssertionError.
  void create(float width, float height, float centerX, float centerY);
  // Sorts one laid-out frame by its name.
  void handlePiece(const std::shared_ptr<platform::Image>& image, const std::string& frameName);
  // Opens the play at the given spots, or at the sheet's own when none are given.
  void start(std::optional<std::vector<SpawnLocation>> locations = std::nullopt);
  std::shared_ptr<platform::Image> getShadowForPiece(const Piece& piece) const;
  void onPieceTouched(Piece& piece);
  void onPieceCompleted(const std::string& pieceName);
  void hoverTarget(bool onTop, Piece& piece);
  void onPuzzleCompletion();

  platform::TaggedTweens& tweens() { return tweens_; }
  PegPuzzleEngine(platform::Run& run, std::string name, PegCallbacks callbacks, platform::GroupPtr group);

 private:
  void breakApart();
  void playSound(const char* file);
  platform::Run& run_;
  platform::TaggedTweens tweens_;
  bool destroyed_ = false;
};

// The frame roles, tested in this order on the whole name (a background may have another role).
bool isBackgroundFrame(const std::string& name);
bool isShadowFrame(const std::string& name);
bool isPieceFrame(const std::string& name);
bool isPositionFrame(const std::string& name);
// The part of a frame name after its last "_" (the whole name when it has none).
std::string nameAfterLastUnderscore(const std::string& name);

}  // namespace engines::peg
