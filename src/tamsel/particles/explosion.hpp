#pragma once
// tamsel.particles.explosion: a one-shot burst of 50 glitter pieces that fly outwards from a
// point while they fade and shrink. Each piece waits a whole number of ms from 0 to 100, then
// appears 35 units from the centre at the back of the group and flies over 300 to 600 ms to
// between 70 and 120 units on the same ray, to opacity 0 and scale 0.2 / scaleFactor, and
// removes itself. A piece whose group has left the display by then logs "explosion error" and
// is skipped. Log tag "explosion".
#include <optional>

#include "platform/display/object.hpp"
#include "platform/json.hpp"
#include "platform/run.hpp"

namespace tamsel::particles {

class Explosion {
 public:
  static constexpr const char* kTag = "explosion";
  static constexpr const char* kTweenTag = "tamsel.particles.explosion";
  static constexpr int kPieces = 50;
  static constexpr float kPieceSize = 40, kStartRadius = 35;

  explicit Explosion(platform::Run& run) : run_(run) {}

  // Starts a burst centred on (x, y) in the group's coordinates; scaleFactor absent counts as
  // 1. Answers at once with an empty record. The "glitter" image resource missing from the
  // images configuration throws AssertionError here.
  platform::Json newExplosion(const platform::GroupPtr& group, float x, float y,
                              std::optional<float> scaleFactor = std::nullopt);

 private:
  void firePiece(const std::weak_ptr<platform::Group>& group, const std::string& image, float x, float y, float factor);
  platform::Run& run_;
};

}  // namespace tamsel::particles
