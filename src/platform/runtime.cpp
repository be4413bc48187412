/*
 * Puts together the parts of one run and moves them forward a frame at a time. Posted events wait
 * in pending_ until step() delivers them; then hooks, timers, tweens and frame listeners run
 * against one shared time, now_, and the frame is drawn if the options and the display's dirty
 * flag ask for it. Frame callbacks and the listeners dispatched here go through invoke(), so an
 * exception ends that one call and not the frame. nextWake() tells a caller how long it may wait
 * before the next step().
 */
#include "platform/runtime.hpp"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "platform/display/pixel_bridge.hpp"
#include "platform/display/text.hpp"
#include "platform/render/renderer.hpp"

namespace platform {

namespace {

DeviceProfile profileFor(const RuntimeOptions& o) {
  auto p = deviceProfile(o.device);
  if (!p) throw std::runtime_error("unknown device profile '" + o.device + "'");
  p->environment = o.environment;
  return *p;
}

}  // namespace

// Members initialise in the order the class declares them, not in the order of this list. options_
// is declared before files_, system_ and rng_, so these read the stored options and not the
// moved-from argument.
Runtime::Runtime(RuntimeOptions options)
    : options_(std::move(options)),
      files_(options_.resourceDir, options_.dataDir, options_.resourceOverlay),
      system_(profileFor(options_)),
      log_([this] { return now_; }),
      rng_(options_.seed),
      services_(*this) {
  if (options_.dataDir.empty()) throw std::runtime_error("a run needs a data folder");
  if (auto font = files_.pathForFile(kSystemFontResource, Folder::Resource)) setSystemFontPath(*font);
  else std::fprintf(stderr, "the resource folder has no %s: texts without a font of their own are not drawn\n", kSystemFontResource);
  installPixelProcessors();
  auto& p = system_.profile();
  display_ = std::make_unique<Display>(files_, p.pixelWidth, p.pixelHeight, p.safe);
  display_->setProblemReporter([this](const std::string& line) { console(line); });
  input_ = std::make_unique<Input>(*display_, listeners_, [this](const std::function<bool()>& fn) { return invoke(fn); });
  scenes_ = std::make_unique<Scenes>(
      display_->sceneLayerPtr(), [this] { input_->sceneChanged(); },
      [this](const std::function<void()>& fn) {
        // A scene builds its pictures with their files decoding side by side.
        Display::DecodeBatch batch(*display_);
        // invokeVoid catches what the scene throws, so the batch ends here in the normal way even
        // when a phase fails.
        invokeVoid(fn);
      });
  scenes_->onEnter = [this](const std::string& name) { log_.record("scene", {{"name", name}}); };
  native_ = std::make_unique<Native>(log_, options_.window);
  if (!options_.outDir.empty()) {
    // With an error code a failed creation does not throw. It shows up as the failed open below,
    // and the run goes on without an event file.
    std::error_code ec;
    std::filesystem::create_directories(options_.outDir, ec);
    if (!log_.open(options_.outDir + "/events.jsonl"))
      std::fprintf(stderr, "cannot write %s/events.jsonl\n", options_.outDir.c_str());
  }
  // A kill during a save or a download leaves its temporary file behind; nothing else would
  // ever remove it.
  if (std::size_t stale = files_.removeStaleTemporaries())
    console("removed " + std::to_string(stale) + " temporary files left by an earlier run");
  realStart_ = static_cast<double>(SDL_GetTicks64());
  epochStart_ = options_.epochStart > 0
                    ? options_.epochStart
                    : std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Services go first, while the timers, files and log their destructors may use still exist. The
// renderer was made from *display_, so it goes before the display.
Runtime::~Runtime() {
  services_.clear();
  renderer_.reset();
}

std::uint64_t Runtime::addFrameHook(Phase phase, std::function<void(double, double)> fn,
                                    std::function<double(double)> wake) {
  // Ids count up from 1 and are not reused, so an old id cannot remove a newer hook.
  hooks_.push_back(Hook{nextHook_, phase, std::move(fn), std::move(wake)});
  return nextHook_++;
}

void Runtime::removeFrameHook(std::uint64_t id) {
  for (auto it = hooks_.begin(); it != hooks_.end(); ++it)
    if (it->id == id) {
      hooks_.erase(it);
      return;
    }
}

bool Runtime::invoke(const std::function<bool()>& fn) {
  try {
    return fn();
  } catch (const std::exception& e) {
    reportUnhandled(e.what());
  } catch (...) {
    reportUnhandled("unknown error");
  }
  return false;
}

void Runtime::invokeVoid(const std::function<void()>& fn) {
  invoke([&] {
    fn();
    return false;
  });
}

void Runtime::reportUnhandled(const std::string& message) {
  // An error raised while the listener is already running goes straight to the console; handing it
  // over again could recurse without end.
  if (inErrorReport_ || !unhandled_) {
    console("Runtime error: " + message);
    return;
  }
  inErrorReport_ = true;
  UnhandledError e{message, ""};
  // Stays false when the listener itself throws, so the original error is still printed after the
  // listener's own.
  bool handled = false;
  try {
    handled = unhandled_(e);
  } catch (const std::exception& inner) {
    console(std::string("Runtime error in the error listener: ") + inner.what());
  } catch (...) {
    console("Runtime error in the error listener");
  }
  inErrorReport_ = false;
  if (!handled) console("Runtime error: " + message);
}

void Runtime::console(const std::string& line) { log_.record("console", {{"line", line}}); }

void Runtime::dispatchSystem(SystemEvent type) {
  display_->markDirty();
  Event e;
  e.name = EventType::System;
  e.type = type;
  e.time = now_;
  log_.record("system", {{"type", std::string(toString(type))}});
  invoke([&] { return listeners_.dispatch(e, false); });
}

void Runtime::resize(int pixelWidth, int pixelHeight) {
  display_->setPixelSize(pixelWidth, pixelHeight);
  // The renderer draws at the pixel size it was made for; the next frame makes one of the new size.
  renderer_.reset();
  display_->markDirty();
  Event e;
  e.name = EventType::Resize;
  e.time = now_;
  invoke([&] { return listeners_.dispatch(e, false); });
}

bool Runtime::key(const std::string& name, KeyPhase phase) {
  log_.record("key", {{"name", name}, {"phase", std::string(toString(phase))}});
  bool handled = input_->key(name, phase, now_);
  // quit() just sets a flag: the frame in progress runs to its end, and advance() stops before the
  // next one.
  if (!handled && name == "back" && phase == KeyPhase::Down && backQuits) {
    log_.record("quit", {{"reason", "back"}});
    quit();
  }
  return handled;
}

void Runtime::deliver(const RawEvent& raw) {
  struct Deliver {
    Runtime& rt;
    void operator()(const RawTouch& e) const { rt.input_->touch(e.phase, e.finger, e.x, e.y, rt.now_); }
    void operator()(const RawKey& e) const { rt.key(e.name, e.phase); }
    void operator()(const RawSystem& e) const { rt.dispatchSystem(e.type); }
    void operator()(const RawResize& e) const { rt.resize(e.w, e.h); }
  };
  std::visit(Deliver{*this}, raw);
}

double Runtime::clock() const {
  return options_.window ? static_cast<double>(SDL_GetTicks64()) - realStart_ : now_;
}

// The earliest deadline wins: with a timer due at 500 and a hook waking at 320, the answer is 320.
// A wake function must not add or remove hooks, because this loop walks the live list.
double Runtime::nextWake() const {
  if (!pending_.empty() || tweens_.size() > 0 || listeners_.has(EventType::EnterFrame) || display_->dirty()) return now_;
  double next = timers_.nextDue();
  for (auto& h : hooks_)
    if (h.wake) next = std::min(next, h.wake(now_));
  return next;
}

void Runtime::step() {
  double before = now_;
  // Headless time is computed from the frame count instead of summed, so rounding errors do not
  // pile up: with frames_ at 59 the new time is 60 * kFrameMs, or 1000 ms.
  now_ = options_.window ? clock() : static_cast<double>(frames_ + 1) * kFrameMs;
  double dt = now_ - before;
  ++frames_;
  timers_.setNow(now_);
  tweens_.setNow(now_);
  // Whether anything can change what is drawn in this frame: the same test as nextWake's, made
  // before the frame's work moves the clock's deadlines on.
  bool busy = !pending_.empty() || tweens_.size() > 0 || listeners_.has(EventType::EnterFrame) ||
              timers_.nextDue() <= now_ + 1e-6;
  // A hook without a wake function never makes a frame busy. The small tolerance lets a deadline
  // that differs from the frame time by rounding alone count as due.
  for (auto& h : hooks_)
    if (h.wake && h.wake(now_) <= now_ + 1e-6) busy = true;
  if (busy) display_->markDirty();
  std::deque<RawEvent> batch;
  // Taking the whole queue first means that an event posted by a listener during delivery waits
  // for the next frame, so this loop always has an end.
  batch.swap(pending_);
  for (auto& e : batch) deliver(e);
  auto runHooks = [&](Phase ph) {
    // Hooks may add or remove hooks while they run, hence the copy. A hook removed during its own
    // phase can still run once more from it, so what it captures must outlive that phase.
    auto snapshot = hooks_;
    for (auto& h : snapshot)
      if (h.phase == ph) invokeVoid([&] { h.fn(now_, dt); });
  };
  runHooks(Phase::Poll);
  timers_.update(now_, [this](const std::function<void()>& fn) { invokeVoid(fn); });
  tweens_.update(now_, [this](const std::function<void()>& fn) { invokeVoid(fn); });
  Event ef;
  ef.name = EventType::EnterFrame;
  ef.time = now_;
  invoke([&] { return listeners_.dispatch(ef, false); });
  runHooks(Phase::Particles);
  bool drawDirty = options_.window || options_.renderDirtyFrames;
  if (options_.renderEveryFrame || (drawDirty && display_->dirty())) {
    renderer().renderFrame();
    // Cleared before the AfterRender hooks, so a change they make to the display still counts for
    // the next frame.
    display_->clearDirty();
    ++framesDrawn_;
  }
  runHooks(Phase::AfterRender);
}

void Runtime::advance(double ms) {
  // Whole frames run until the target is reached: 20 ms from the start takes two frames and ends
  // near 33.3. The tolerance keeps rounding from adding a 61st frame to an advance of 1000 ms.
  double end = now_ + ms - 1e-6;
  while (now_ < end && !quitting_) step();
}

Renderer& Runtime::renderer() {
  if (!renderer_) renderer_ = window_ ? std::make_unique<Renderer>(*display_, window_) : std::make_unique<Renderer>(*display_);
  return *renderer_;
}

void Runtime::attachWindow(SDL_Window* window) {
  // The pointer is kept but the window is not owned. Dropping the renderer makes the next
  // renderer() call build one for this window.
  window_ = window;
  renderer_.reset();
}

TexturePtr Runtime::capture() {
  if (window_) {
    // The window shows the stage scaled to its own size, and its back buffer is undefined once
    // presented: a capture draws the stage itself, off-screen at the device's pixel size.
    Renderer offscreen(*display_);
    // The dirty flag and framesDrawn_ stay as they are here, so the window still draws its own
    // pending frame.
    offscreen.renderFrame();
    return offscreen.readPixels();
  }
  auto& r = renderer();
  r.renderFrame();
  display_->clearDirty();
  ++framesDrawn_;
  return r.readPixels();
}

bool Runtime::saveScreenshot(const std::string& path) {
  auto t = capture();
  bool ok = t && saveTexturePng(*t, path);
  log_.record("shot", {{"file", path}, {"ok", ok}});
  return ok;
}

}  // namespace platform
