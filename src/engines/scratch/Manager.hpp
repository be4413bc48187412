#pragma once
// engines.scratch.Manager: the scratch surface. It shows one picture inside the play area of
// the caller's group, lays a cover over it that a finger rubs away (a scrape loop plays, sparks
// fly), counts progress on 100 invisible cells on the top level of the screen, and at the
// threshold runs the win: the cover goes, the picture grows and tilts, the title fades in, the
// voice and the name sound play and the picture's particle show flies.
//
// One instance per run; the scratch game scene is its caller.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engines/scratch/engine.hpp"
#include "platform/display/image.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/snapshot.hpp"
#include "platform/run.hpp"

namespace engines::scratch {

// The size at which a picture is shown, in content units.
struct ShownSize {
  float width = 0, height = 0;
};

class Manager {
 public:
  static constexpr const char* TAG = "SCRATCH MANAGER";
  static constexpr int COMPLETION_THRESHOLD = 84;
  static constexpr const char* BRUSH = "engines/scratch/assets/brush.png";
  static constexpr const char* SHADOW = "engines/scratch/assets/shadow.png";
  static constexpr const char* SCRAPE_LOOP = "engines/scratch/Swipe4.wav";
  static constexpr const char* SPRAY_LOOP = "engines/scratch/spray.wav";
  static constexpr const char* COMPLETION_SOUND = "assets/sounds/scratchCompleted.mp3";
  static constexpr const char* SPARK_EMITTER = "scratchEmitter";
  static constexpr const char* SPARK_TYPE = "scratchParticle";

  explicit Manager(platform::Run& run);
  ~Manager();
  Manager(const Manager&) = delete;
  Manager& operator=(const Manager&) = delete;

  // Set by the game scene to its hide-navigation step, cleared when the scene goes; the win calls
  // it (see win()).
  std::function<void()> particlesStartCallback;
  // Set by the scene when the player leaves with the home button; while true the win's voice
  // step does nothing. False after initWithScratchPack.
  bool shouldBeDestroyed = false;
  // The current picture's record and its winParticle, copied at every set-up.
  ScratchPack scratchPack;
  std::optional<std::string> winParticle;
  // "E1", "E2" and the burst type's name while the picture has a show; empty otherwise.
  std::string emitterName1, emitterName2, subParticleName;

  // Builds the picture of `pack` into `group`, fitted inside width x height at the screen's
  // centre, and answers its shown size. `levelSoundsDir` is accepted and not read. A picture
  // file that cannot be loaded is logged, nothing is built and the size is 0 x 0.
  ShownSize initWithScratchPack(const platform::GroupPtr& group, const ScratchPack& pack, float width, float height,
                                const platform::Json& levelSoundsDir = {});
  // Removes the current picture and builds the same record again into `group` with the current
  // cover effect; a pending voice chain of the old picture ends.
  ShownSize restart(const platform::GroupPtr& group);
  // The next cover effect, then restart(group).
  void difficulty(const platform::GroupPtr& group);
  // Clears every particle and removes the current picture; a pending voice chain ends.
  void destroy();
  // The win sequence. Calls particlesStartCallback only while the group the picture
  // was built into is still in the display tree, so a scene that has gone is never reached.
  // Does nothing (logged) while no picture is shown. Does not set the won flag: the progress
  // grid does that before it calls win, and the scene's debug key calls win directly.
  void win();

  // What the scene and tests look at; nullptr / empty while no picture is shown.
  std::shared_ptr<platform::Image> picture() const;
  std::shared_ptr<platform::Snapshot> cover() const;
  std::shared_ptr<platform::Rect> frame() const;
  const std::vector<std::shared_ptr<platform::Rect>>& cells() const;
  platform::GroupPtr titleGroup() const;
  int markedCount() const;
  bool isWon() const;
  const std::string& effectName() const;
  std::optional<platform::Color> tint() const;
  // The scrape loop's channel while one plays.
  std::optional<int> scrapeChannel() const;

  struct State;

 private:
  std::shared_ptr<State> s_;
};

}  // namespace engines::scratch
