#pragma once
// engines.jigsaw_puzzle_engine.puzzle_engine (`PuzzleEngine`): the jigsaw board. For one level
// picture and piece count it lays out the board (a dark area over the background picture, a
// greyscale copy of the picture and the cut's outline as guides), cuts the pieces, puts the
// unplaced ones into the piece bar, lands a piece dropped close enough to its place, records
// drops and landings per package and level, and ends with a zoom of the finished picture. Its
// table `difficulties` lists the piece counts the jigsaw offers, each with its display name
// (columns first: "5 x 4" is 4 rows of 5); the level lists add `id` (the row's position) to
// these very rows. Log tag "puzzle_engine".
//
// A host first makes sure there is a current package, initialises the level lists for it with
// the level to play as their current level, and sets up the particle registry's
// "pieceCompleted" entry; it calls cleanup() before its scene group goes.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engines/jigsaw_puzzle_engine/puzzle_pieces.hpp"
#include "platform/display/container.hpp"
#include "platform/json.hpp"
#include "platform/run.hpp"
#include "platform/tweens.hpp"

namespace platform::particles {
class DescribedEmitter;
}

namespace engines::jigsaw_puzzle_engine {

class PuzzleEngine {
 public:
  static constexpr const char* kTag = "puzzle_engine";
  static constexpr const char* kConfig = "engines/jigsaw_puzzle_engine/puzzle.json";
  static constexpr const char* kBackground = "engines/jigsaw_puzzle_engine/puzzleBackground2.jpg";
  static constexpr const char* kTweenTag = "engines.jigsaw_puzzle_engine";
  static constexpr double kLandingMs = 250, kWinMs = 2000;
  static constexpr float kHoverAlpha = 0.7f;

  struct Callbacks {
    std::function<void()> pieceComplete;   // after a piece has landed
    std::function<void()> puzzleComplete;  // once the last piece has landed, as the zoom starts
  };

  explicit PuzzleEngine(platform::Run& run);
  ~PuzzleEngine();
  PuzzleEngine(const PuzzleEngine&) = delete;
  PuzzleEngine& operator=(const PuzzleEngine&) = delete;

  // Nine rows {name, pieces} from 6 to 100 pieces.
  platform::Json difficulties;

  // Builds the board for `level` of the current package in the scene group and answers the
  // piece group, whose fields["numberPieces"] is the count in play: a saved record's count wins
  // over numberPieces unless `reset` drops the record; a record whose count the configuration no
  // longer lists is dropped with a warning. Throws AssertionError without a current package, with
  // "Puzzle configuration file not found! Aborting." when puzzle.json cannot be read and with
  // "Puzzle size not supported. Aborting." for a count it does not list; nothing is built then.
  platform::GroupPtr init(platform::Group& sceneGroup, const std::string& image, platform::Folder path,
                          int numberPieces, float targetWidth, float targetHeight, float targetPuzzleX,
                          float targetPuzzleY, const platform::Json& level, bool reset);
  void setCallbacks(Callbacks callbacks) { callbacks_ = std::move(callbacks); }
  // Stores the guide setting for the current package; changes nothing on screen.
  void setSetting(const std::string& setting);
  // The guides' alphas for a setting: "grayscale" both, "outline" the outline, "none" neither,
  // "only_grayscale" the greyscale picture; any other value leaves them. Without the layers it
  // logs "Outline and/or grayscale missing" and does nothing.
  void applySetting(const platform::Json& setting);
  // none -> outline -> grayscale -> only_grayscale -> none; any other value goes to none.
  void toggleSettings();
  // The percentage of landed pieces and the count of the level's saved record; none without one.
  std::optional<std::pair<int, int>> getProgress(const platform::Json& level, const std::string& pkgName) const;
  // The pieces, in shuffled order.
  const std::vector<Piece>& getAllPieces() const { return pieces_; }
  // Stops the jigsaw's own tweens (a landing in flight is not completed), removes the pieces and
  // the three pictures, and writes the progress file.
  void cleanup();
  void solve() {}
  void dissolve() {}
  void getOutline() {}

  // The distance from its place on each axis within which a dropped piece lands: 0.04 w (w when
  // the module was first loaded) with target help, a fifth of it without.
  float snapDistance() const;
  // Target help: on unless the state value puzzleTargetHelp is set to something other than true.
  bool targetHelp() const;
  int size() const { return size_; }
  const std::shared_ptr<platform::Image>& grayscale() const { return grey_; }
  const std::shared_ptr<platform::Image>& outline() const { return outline_; }

 private:
  bool onTouch(const Piece& piece, platform::Event& e);
  void listen(const Piece& piece);
  void stopListening(platform::Image& image);
  void measure(platform::Image& image);
  bool overPlace(const platform::Image& image) const;
  void setHover(const Piece& piece, bool over);
  void drop(const Piece& piece);
  void land(const Piece& piece);
  void landed(const Piece& piece);
  void save(const platform::Image& image, bool completed);
  void win();
  std::string packageId() const;

  platform::Run& run_;
  platform::TaggedTweens tweens_;
  float snapBase_;
  platform::Json config_;
  platform::Json package_;
  int size_ = 0;
  std::vector<Piece> pieces_;
  std::shared_ptr<platform::Image> background_, grey_, outline_;
  std::weak_ptr<platform::Group> pieceGroup_;
  Callbacks callbacks_;
  std::vector<std::weak_ptr<platform::particles::DescribedEmitter>> emitters_;
};

}  // namespace engines::jigsaw_puzzle_engine
