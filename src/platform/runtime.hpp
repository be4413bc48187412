#pragma once
// The engine of one run: its clock, frame loop, display, input, timers, tweens, scenes, files,
// system information and native services, plus services created on first use.
//
// A frame: input events -> timers due -> tweens -> enterFrame listeners -> particles -> render.
// An exception escaping any listener or callback is caught, handed to the unhandled-error
// listener, and the loop goes on.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "platform/display/display.hpp"
#include "platform/event_log.hpp"
#include "platform/events.hpp"
#include "platform/files.hpp"
#include "platform/input.hpp"
#include "platform/native.hpp"
#include "platform/registry.hpp"
#include "platform/scenes.hpp"
#include "platform/system_info.hpp"
#include "platform/timers.hpp"
#include "platform/tweens.hpp"

struct SDL_Window;

namespace platform {

class Renderer;

struct RuntimeOptions {
  bool window = false;            // a real window and real time; else headless, virtual time
  std::string device = "phone";   // a device profile name
  std::string environment = "simulator";
  std::string resourceDir = PELLOMAR_RESOURCE_DIR;
  std::string dataDir;            // required: the user's data folder
  std::string outDir;             // events.jsonl and screenshots go here when set
  std::uint32_t seed = 0;
  Json settings = Json::object(); // values without built-in defaults (servers, keys, lists)
  bool renderEveryFrame = false;  // headless runs render only for screenshots
  bool renderDirtyFrames = false; // headless: draw the frames a window would (the window always does)
  bool silentAudio = true;        // the audio back end without a device
  double epochStart = 0;          // wall clock at the run's start, seconds since the epoch (0: the system's)
  std::string startScene;         // replaces the program's first scene (simulator only); empty: none
};

// Raw events waiting for the next frame's input phase.
struct RawTouch {
  TouchPhase phase = TouchPhase::Began;
  int finger = 0;  // the mouse is 0, script touches name theirs
  float x = 0, y = 0;  // content units
};
struct RawKey {
  std::string name;  // "back", "a", "f1", ...
  KeyPhase phase = KeyPhase::Down;
};
struct RawSystem {
  SystemEvent type = SystemEvent::ApplicationStart;
};
struct RawResize {
  int w = 0, h = 0;  // pixels
};
using RawEvent = std::variant<RawTouch, RawKey, RawSystem, RawResize>;

// The hand-off for errors no code caught.
struct UnhandledError {
  std::string message;
  std::string stackTrace;
};

class Runtime {
 public:
  explicit Runtime(RuntimeOptions options);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  const RuntimeOptions& options() const { return options_; }
  const Json& settings() const { return options_.settings; }
  // Milliseconds since the run started (virtual or real).
  double now() const { return now_; }
  // The clock's reading at this moment without running a frame: real time in a window, the
  // virtual time otherwise (ms since the run started).
  double clock() const;
  std::uint64_t frameCount() const { return frames_; }
  // The wall clock in seconds since the epoch (sub-second resolution): the clock at the run's
  // start plus the run's own time, so it follows the virtual clock in headless runs.
  double epochSeconds() const { return epochStart_ + now_ / 1000.0; }
  static constexpr double kFrameMs = 1000.0 / 60.0;

  Files& files() { return files_; }
  Display& display() { return *display_; }
  Input& input() { return *input_; }
  Timers& timers() { return timers_; }
  Tweens& tweens() { return tweens_; }
  Scenes& scenes() { return *scenes_; }
  SystemInfo& system() { return system_; }
  Native& native() { return *native_; }
  EventLog& log() { return log_; }
  std::mt19937& random() { return rng_; }
  void seedRandom(std::uint32_t seed) { rng_.seed(seed); }
  // The runtime's own listeners: enterFrame, system, resize, key, and the touches and taps
  // no object handled.
  ListenerList& listeners() { return listeners_; }
  // A service of the platform, constructed as S(Runtime&) on first use.
  template <class S>
  S& service() { return services_.use<S>(); }
  template <class S>
  S* findService() const { return services_.find<S>(); }

  // Work a service does each frame: `Poll` runs in the input phase (completions of audio and
  // HTTP), `Particles` in the particle phase. `wake` answers, from the run's time, the time
  // (ms) of the next frame the service needs (infinity: none; the hook still runs in every
  // frame taken for other reasons); without it the service never asks for one. Answers an id
  // for removeFrameHook.
  enum class Phase { Poll, Particles, AfterRender };
  std::uint64_t addFrameHook(Phase phase, std::function<void(double now, double dtMs)> fn,
                             std::function<double(double now)> wake = {});
  void removeFrameHook(std::uint64_t id);

  // Queues a raw event for the next frame.
  void post(RawEvent e) { pending_.push_back(std::move(e)); }
  // Runs one frame. In headless runs the clock advances by exactly one frame. A window (or a
  // run with renderDirtyFrames) draws the frame only when something ran in it.
  void step();
  // The run's time (ms) at which the next frame has work: now when events wait, a tween runs,
  // an enterFrame listener listens or the display is dirty; else the earliest timer or service
  // deadline; infinity when nothing will happen until the next input event.
  double nextWake() const;
  // Frames drawn by step() or a capture since the run started.
  std::uint64_t framesDrawn() const { return framesDrawn_; }
  // Runs frames until the clock has advanced by ms.
  void advance(double ms);
  // Runs fn; an exception is reported as an unhandled error and answered as false.
  bool invoke(const std::function<bool()>& fn);
  void invokeVoid(const std::function<void()>& fn);
  // Reports an error no code caught to the listener (or the console when none is set).
  void reportUnhandled(const std::string& message);
  void setUnhandledErrorListener(std::function<bool(const UnhandledError&)> fn) { unhandled_ = std::move(fn); }

  // Sends a system event to the runtime's listeners at once.
  void dispatchSystem(SystemEvent type);
  // The screen changed size (pixels): the display follows, and "resize" listeners run.
  void resize(int pixelWidth, int pixelHeight);
  // A key event; an unhandled "back" key-down quits on Android (and the simulator while it
  // pretends to be Android). Answers whether a listener handled it.
  bool key(const std::string& name, KeyPhase phase);

  // Prints a line to the console and records it.
  void console(const std::string& line);

  // Rendering: the window's or an off-screen renderer, created on first use.
  Renderer& renderer();
  // Renders now and answers the pixels of the frame.
  TexturePtr capture();
  bool saveScreenshot(const std::string& path);
  void attachWindow(SDL_Window* window);

  void quit() { quitting_ = true; }
  bool quitting() const { return quitting_; }
  // Set by the start-up code: while true, an unhandled back key quits.
  bool backQuits = false;

 private:
  void deliver(const RawEvent& e);
  RuntimeOptions options_;
  double now_ = 0;
  double realStart_ = 0;
  double epochStart_ = 0;
  std::uint64_t frames_ = 0;
  std::uint64_t framesDrawn_ = 0;
  Files files_;
  SystemInfo system_;
  EventLog log_;
  std::unique_ptr<Display> display_;
  ListenerList listeners_;
  std::unique_ptr<Input> input_;
  Timers timers_;
  Tweens tweens_;
  std::unique_ptr<Scenes> scenes_;
  std::unique_ptr<Native> native_;
  std::mt19937 rng_;
  std::deque<RawEvent> pending_;
  struct Hook {
    std::uint64_t id;
    Phase phase;
    std::function<void(double, double)> fn;
    std::function<double(double)> wake;
  };
  std::vector<Hook> hooks_;
  std::uint64_t nextHook_ = 1;
  std::function<bool(const UnhandledError&)> unhandled_;
  std::unique_ptr<Renderer> renderer_;
  SDL_Window* window_ = nullptr;
  bool quitting_ = false;
  bool inErrorReport_ = false;
  Registry<Runtime> services_;  // last member: services go first
};

}  // namespace platform
