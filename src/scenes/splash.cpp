/*
 * Runs a chain of timers and tweens that ends in the menu. show() builds the logo group and starts
 * the timers for the jingle and the fade-in; each later step is started by the end of the one
 * before, through fadeOut() to the scene change. The callbacks hold the group weakly, so a pending
 * step does not keep it alive.
 */
#include "scenes/splash.hpp"

#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/sound/sound.hpp"

namespace scenes {

namespace {

constexpr float kLogoHeight = 0.44f;  // of the screen height

}  // namespace

void Splash::create(platform::SceneEvent&) {
  auto& ui = run_.use<tamsel::ui::UI>();
  auto& g = run_.use<tamsel::Globals>();
  ui.immersiveMode();
  auto bg = run_.runtime().display().newImageRect(view.get(), kBackground, g.w, g.h);
  if (bg) {
    bg->x = g.centerX;
    bg->y = g.centerY;
  } else {
    run_.use<tamsel::Logger>().error("splash", "cannot load " + std::string(kBackground));
  }
  // Answering true consumes the key. The handler is kept because destroy() must unsubscribe the
  // same one.
  backHandler_ = tamsel::ui::makeKeyCallback([] { return true; });
  ui.subscribeBackButton(backHandler_);
}

void Splash::show(platform::SceneEvent& e) {
  // Reacting to one phase keeps the chain from starting twice for one showing.
  if (e.phase != platform::ScenePhase::Did) return;
  auto& rt = run_.runtime();
  auto& g = run_.use<tamsel::Globals>();
  auto group = platform::newGroup(view.get());
  group->name = "fade";
  group->alpha = 0;
  auto logo = rt.display().newImage(group.get(), kLogo);
  auto lettering = rt.display().newImage(group.get(), kLettering);
  if (logo && logo->height() > 0) {
    // Both pictures share one factor, which keeps their relative size. On a screen 1000 high a
    // logo of 220 gets 440 / 220 = 2, and lettering of 50 becomes 100.
    float factor = kLogoHeight * g.h / logo->height();
    logo->setWidth(logo->width() * factor);
    logo->setHeight(logo->height() * factor);
    float letteringHeight = 0;
    if (lettering) {
      lettering->setWidth(lettering->width() * factor);
      lettering->setHeight(lettering->height() * factor);
      letteringHeight = lettering->height();
    }
    logo->x = g.centerX;
    // Moving up by half the lettering centres the pair: with the centre at 500 the logo spans 230
    // to 670 and the lettering 670 to 770.
    logo->y = g.centerY - letteringHeight / 2;
    if (lettering) {
      lettering->x = g.centerX;
      lettering->y = logo->y + logo->height() / 2 + letteringHeight / 2;
    }
  } else {
    // The timers below run all the same, so a missing logo does not hold up the menu.
    run_.use<tamsel::Logger>().error("splash", "cannot load " + std::string(kLogo));
  }

  rt.timers().performWithDelay(kJingleAt, [this](platform::TimerEvent&) { run_.use<tamsel::sound::Sound>().loadAndPlaySoundFile(kJingle); }, 1, view);
  std::weak_ptr<platform::Group> weak = group;
  rt.timers().performWithDelay(
      kFadeInAt,
      [this, weak](platform::TimerEvent&) {
        auto fade = weak.lock();
        if (!fade) return;
        platform::TweenParams in;
        in.time = kFadeMs;
        in.set(platform::Prop::Alpha, 1);
        in.onComplete = [this, weak](platform::DisplayObject&) {
          run_.runtime().timers().performWithDelay(
              kHoldMs, [this, weak](platform::TimerEvent&) {
                if (auto f = weak.lock()) fadeOut(f);
              }, 1, weak);
        };
        run_.runtime().tweens().to(fade, in);
      },
      1, view);
}

// Starts 2200 ms after the show phase (300 + 1500 + 400); its own 1500 and 1000 bring the menu at
// 4700 ms.
void Splash::fadeOut(const platform::GroupPtr& group) {
  std::weak_ptr<platform::Group> weak = group;
  platform::TweenParams out;
  out.time = kFadeMs;
  out.set(platform::Prop::Alpha, 0);
  out.onComplete = [this, weak](platform::DisplayObject&) {
    run_.runtime().timers().performWithDelay(
        kMenuAfterMs,
        [this](platform::TimerEvent&) { run_.runtime().scenes().gotoScene(run_.use<tamsel::Globals>().scenes + ".menu"); },
        1, weak);
  };
  run_.runtime().tweens().to(group, out);
}

void Splash::destroy(platform::SceneEvent&) {
  run_.use<tamsel::ui::UI>().unsubscribeBackButton(backHandler_);
  backHandler_.reset();
}

}  // namespace scenes
