#pragma once
// engines.peg.Piece: one shape of a peg puzzle. It rests in its own group inside the puzzle's
// layers, jumps out from under the finger into a front group while dragged, and snaps onto its
// place when dropped within `targetArea` of it on both axes.
//
// The image carries the drag's fields by name: markX, markY (where the current drag began),
// isFocus, distanceX, distanceY (from the piece's place on each axis). Sizes are displayed
// sizes in content units; the image is kept at scale 1.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engines/peg/Spawner.hpp"
#include "platform/display/image.hpp"
#include "platform/run.hpp"
#include "platform/tweens.hpp"

namespace engines::peg {

class Piece;

struct PieceCallbacks {
  std::function<void(const std::string& name)> onPieceCompleted;
  std::function<void(Piece&)> onPieceTouched;
  std::function<void(bool onTop, Piece&)> hoverTarget;
};

// The piece's place and size in the picture.
struct PieceOptions {
  float targetWidth = 0, targetHeight = 0, targetX = 0, targetY = 0;
  PieceCallbacks callbacks;
};

// Tween styles of transition().
enum class TransitionStyle { To, From };

class Piece : public std::enable_shared_from_this<Piece> {
 public:
  static constexpr double kTransitionTime = 200;  // ms

  // Without options the place and size are the image's at this moment. The image turns
  // invisible and hands its touches to touch(). `tweens` carries the puzzle's tag.
  static std::shared_ptr<Piece> create(platform::Run& run, std::string name, std::shared_ptr<platform::Image> image,
                                       std::optional<PieceOptions> options, platform::GroupPtr group,
                                       platform::TaggedTweens tweens);

  std::string name;
  std::shared_ptr<platform::Image> image;
  platform::GroupPtr group;       // the host's group
  platform::GroupPtr imageGroup;  // holds the image while it rests
  platform::GroupPtr frontGroup;  // holds the image while it is dragged
  platform::GroupPtr piecesGroup; // where imageGroup was added
  bool enabled = true;
  float targetX = 0, targetY = 0, targetWidth = 0, targetHeight = 0;
  std::optional<SpawnLocation> location;
  bool hasBeenTouched = false;
  bool isHoveringTarget = false, wasHoveringTarget = false;
  bool completed = false;
  PieceCallbacks callbacks;
  std::uint64_t transitionId = 0;

  // The jump of a grabbed piece (left, out from under the finger) and the snap area on each
  // axis, both from the screen width when the piece is made.
  float touchOffsetX = 0, touchOffsetY = 0, targetArea = 0;

  // Always false: a placement is recorded in `completed`.
  bool isCompleted() const { return false; }
  void setLocation(const SpawnLocation& l) { location = l; }
  void setTargetSize(float width, float height);
  void setTargetPosition(float x, float y);
  void setCallbacks(PieceCallbacks c) { callbacks = std::move(c); }
  // Disabled for good, back in its resting group, then onPieceCompleted(name).
  void complete();
  void disable() { enabled = false; }
  void enable() { enabled = true; }
  void hoverTarget(bool onTop);
  // The drag; answers whether the touch was taken (a disabled piece lets it pass).
  bool touch(platform::Event& event);
  void hide();
  // Into its resting group; with a transition a 200 ms fade-in where it lies, else alpha 1.
  void show(bool performTransition);
  void moveToFrontGroup();
  void resetGroup();
  void addToGroup(const platform::GroupPtr& g);
  // Cancels the piece's own tweens and removes its image and groups.
  void destroy();
  // Fits the image inside maxWidth x maxHeight, proportions kept; with a style, as a tween.
  void setSize(float maxWidth, float maxHeight, std::optional<TransitionStyle> style = std::nullopt,
               platform::TweenParams options = {});
  void resizeToTargetSize();
  // alpha defaults to the present one; without skipTransition a 200 ms tween.
  void setPosition(float x, float y, bool skipTransition, std::optional<float> alpha = std::nullopt);
  std::uint64_t transition(TransitionStyle style, platform::TweenParams options);
  void moveToTargetPosition(std::function<void()> callback);

  Piece(platform::Run& run, platform::TaggedTweens tweens) : run_(run), tweens_(std::move(tweens)) {}

 private:
  void takeDistances();
  platform::Run& run_;
  platform::TaggedTweens tweens_;
};

using PiecePtr = std::shared_ptr<Piece>;

}  // namespace engines::peg
