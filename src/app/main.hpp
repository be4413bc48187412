#pragma once
// main: the start-up script, run once after config. Its first load prepares the framework's
// modules in their fixed order, registers the game's scenes, installs the run's listeners
// (system events, resizing, errors no code caught, and in the simulator the screen-capture
// key) and enters the first scene:
// "scenes.splash" on a device, "scenes.menu" in the simulator (or the scene named by the option
// --start-scene, simulator only); on Android at the first resize
// or 500 ms after start, whichever comes first.
#include <cstdint>
#include <string>

#include "platform/events.hpp"
#include "platform/run.hpp"

namespace app {

class Main {
 public:
  static constexpr const char* kTag = "main";
  static constexpr double kAndroidStartDelayMs = 500;

  explicit Main(platform::Run& run);
  ~Main();
  Main(const Main&) = delete;
  Main& operator=(const Main&) = delete;

  // The first scene's name, fixed during start-up, and whether it has been entered.
  const std::string& firstScene() const { return firstScene_; }
  bool firstSceneEntered() const { return entered_; }
  // Whether the Android start timer is still pending.
  bool startTimerPending() const;

 private:
  void prepareModules();
  void applyStartState();
  void installListeners();
  void onSystem(const platform::Event& e);
  void onResize();
  bool onCaptureKey(const platform::Event& e);
  bool onUnhandledError(const std::string& message);

  platform::Run& run_;
  std::string firstScene_, startScene_;
  bool entered_ = false;
  std::uint64_t startTimer_ = 0;
  platform::ListenerId systemListener_ = 0, resizeListener_ = 0, keyListener_ = 0;
  int captures_ = 0;
};

}  // namespace app
