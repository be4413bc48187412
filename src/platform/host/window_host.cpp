#include "platform/host/window_host.hpp"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace platform::host {

namespace {

// Longest single sleep while nothing is scheduled; waking once in a while costs nothing.
constexpr double kLongestWaitMs = 1000;

// A window system without events of its own (the dummy and off-screen video drivers) gets
// events only from SDL_PushEvent, and SDL's timed wait polls it every millisecond: there the
// host sleeps on a semaphore that every new event posts instead.
class QuietWait {
 public:
  QuietWait() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || (std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0)) return;
    sem_ = SDL_CreateSemaphore(0);
    if (sem_) SDL_AddEventWatch(&QuietWait::posted, sem_);
  }
  ~QuietWait() {
    if (!sem_) return;
    SDL_DelEventWatch(&QuietWait::posted, sem_);
    SDL_DestroySemaphore(sem_);
  }
  QuietWait(const QuietWait&) = delete;
  QuietWait& operator=(const QuietWait&) = delete;

  // Waits up to `ms` for an event; true with the event in `ev`.
  bool wait(SDL_Event& ev, int ms) {
    if (!sem_) return SDL_WaitEventTimeout(&ev, ms) != 0;
    if (SDL_PollEvent(&ev)) return true;
    SDL_SemWaitTimeout(sem_, static_cast<Uint32>(ms));
    while (SDL_SemTryWait(sem_) == 0) {
    }
    return SDL_PollEvent(&ev) != 0;
  }

 private:
  static int SDLCALL posted(void* sem, SDL_Event* ev) {
    // SDL marks each pass of its own event pump with a sentinel; that is no news.
    if (ev->type != SDL_POLLSENTINEL) SDL_SemPost(static_cast<SDL_sem*>(sem));
    return 0;
  }
  SDL_sem* sem_ = nullptr;
};

class WindowHost {
 public:
  explicit WindowHost(Runtime& rt) : rt_(rt), d_(rt.display()) {}

  void run() {
    double lastFrame = -Runtime::kFrameMs;
    while (!rt_.quitting()) {
      // At most one frame per frame interval, however fast events arrive.
      double target = std::max(rt_.nextWake(), lastFrame + Runtime::kFrameMs);
      double wait = target - rt_.clock();
      SDL_Event ev;
      if (wait > 0) {
        int ms = static_cast<int>(std::ceil(std::min(wait, kLongestWaitMs)));
        if (quiet_.wait(ev, ms)) handle(ev);
        continue;
      }
      while (SDL_PollEvent(&ev)) handle(ev);
      rt_.step();
      lastFrame = rt_.now();
    }
  }

 private:
  Point toContent(int x, int y) const { return d_.toContent(static_cast<float>(x), static_cast<float>(y)); }
  Point mirror(Point p) const {
    float cx = d_.screenOriginX() + d_.actualContentWidth() / 2, cy = d_.screenOriginY() + d_.actualContentHeight() / 2;
    return Point{2 * cx - p.x, 2 * cy - p.y};
  }
  void touch(TouchPhase phase, Point p) {
    rt_.post(RawTouch{phase, 0, p.x, p.y});
    if (second_) {
      Point m = mirror(p);
      rt_.post(RawTouch{phase, 1, m.x, m.y});
    }
  }

  void handle(const SDL_Event& ev) {
    switch (ev.type) {
      case SDL_QUIT: rt_.quit(); break;
      case SDL_WINDOWEVENT:
        // The window system may have lost the pixels: draw the frame again.
        if (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          d_.markDirty();
        break;
      case SDL_MOUSEBUTTONDOWN:
        mouseDown_ = true;
        second_ = (SDL_GetModState() & KMOD_CTRL) != 0;
        touch(TouchPhase::Began, toContent(ev.button.x, ev.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (mouseDown_) touch(TouchPhase::Moved, toContent(ev.motion.x, ev.motion.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (mouseDown_) {
          touch(TouchPhase::Ended, toContent(ev.button.x, ev.button.y));
          mouseDown_ = second_ = false;
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: key(ev); break;
      default: break;
    }
  }

  void key(const SDL_Event& ev) {
    if (ev.key.repeat) return;
    bool down = ev.type == SDL_KEYDOWN;
    SDL_Keycode k = ev.key.keysym.sym;
    if (k == SDLK_F5 || k == SDLK_F6) {
      if (down) rt_.post(RawSystem{k == SDLK_F5 ? SystemEvent::ApplicationSuspend : SystemEvent::ApplicationResume});
      return;
    }
    RawKey e;
    e.phase = down ? KeyPhase::Down : KeyPhase::Up;
    e.name = k == SDLK_ESCAPE || k == SDLK_BACKSPACE ? "back" : SDL_GetKeyName(k);
    for (auto& c : e.name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    rt_.post(e);
  }

  Runtime& rt_;
  Display& d_;
  QuietWait quiet_;
  bool mouseDown_ = false, second_ = false;
};

}  // namespace

int runWindow(Runtime& rt, const std::function<void()>& boot) {
  auto& d = rt.display();
  SDL_DisplayMode dm;
  float fit = 1.0f;
  if (SDL_GetDesktopDisplayMode(0, &dm) == 0)
    fit = std::min({1.0f, 0.9f * dm.h / d.pixelHeight(), 0.9f * dm.w / d.pixelWidth()});
  SDL_Window* win = SDL_CreateWindow("Pellomar", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     static_cast<int>(d.pixelWidth() * fit), static_cast<int>(d.pixelHeight() * fit),
                                     SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!win) {
    std::fprintf(stderr, "cannot open a window: %s\n", SDL_GetError());
    return 1;
  }
  rt.attachWindow(win);
  rt.log().echoConsole = true;
  rt.invokeVoid(boot);
  rt.dispatchSystem(SystemEvent::ApplicationStart);
  WindowHost(rt).run();
  rt.dispatchSystem(SystemEvent::ApplicationExit);
  rt.attachWindow(nullptr);
  SDL_DestroyWindow(win);
  return 0;
}

}  // namespace platform::host
