/*
 * Builds the shared popup without a title and lets three stars land in the free line. create makes
 * the controls first and then calls showStars, which starts one delayed tween per star; the end of
 * each tween leads to starLanded for the sound and the burst. The third landing also starts the
 * timer of the closing sound.
 */
#include "engines/memo/popups/win.hpp"

#include "engines/memo/card.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/particles/explosion.hpp"
#include "tamsel/sound/sound.hpp"
#include "tamsel/ui/ui.hpp"

namespace engines::memo::popups {

platform::GroupPtr WinPopup::create(const PopupCallbacks& callbacks) {
  auto popup = run_.use<PopupBase>().createPopup(std::nullopt, callbacks, false);
  popup->name = "memoWinPopup";
  showStars(*popup);
  return popup;
}

void WinPopup::showStars(platform::Group& popup) {
  auto& g = run_.use<tamsel::Globals>();
  auto& base = run_.use<PopupBase>();
  const float B = base.BUTTON_SIZE;
  const float top = base.titleTop() - 10;  // the stars fill the title line
  struct Place {
    float x, y, rotation;
  };
  // With centerX 240, a button of 40 and a title top of 10 the stars land at (190, 40), (240, 30)
  // and (290, 40), the outer two tilted.
  const Place places[3] = {{g.centerX - 10 - B, top + B / 2 + 20, 48}, {g.centerX, top + B / 2 + 10, 0},
                           {g.centerX + 10 + B, top + B / 2 + 20, -48}};
  auto stars = platform::newGroup(&popup);
  stars->name = "stars";
  auto& ui = run_.use<tamsel::ui::UI>();
  for (int i = 1; i <= 3; ++i) {
    const Place& p = places[i - 1];
    auto star = ui.createIconButton("yellow_star", std::nullopt, nullptr, B, B);
    star->name = "star" + std::to_string(i);
    stars->insert(star);
    star->x = p.x;
    star->y = p.y;
    star->rotation = p.rotation;
    star->alpha = 0;
    star->xScale = star->yScale = STAR_START_SCALE;
    platform::TweenParams t;
    t.time = STAR_TIME;
    // The stars start after 700, 1200 and 1700 ms and land 200 ms later, so one has landed before
    // the next sets off.
    t.delay = STAR_DELAY + i * STAR_STEP;
    t.set(platform::Prop::Alpha, 1).set(platform::Prop::XScale, 1).set(platform::Prop::YScale, 1);
    std::weak_ptr<platform::Group> weak = stars;
    // The place is copied because the array is gone when the tween ends, and the group is held
    // weakly so that a pending tween does not keep a removed popup alive.
    t.onComplete = [this, weak, i, p](platform::DisplayObject&) {
      if (auto s = weak.lock()) starLanded(s, i, p.x, p.y);
    };
    memoTweens(run_).to(star, std::move(t));
  }
}

void WinPopup::starLanded(const platform::GroupPtr& stars, int i, float x, float y) {
  auto& sound = run_.use<tamsel::sound::Sound>();
  sound.loadAndPlaySound("memory", "star_achieved" + std::to_string(i));
  run_.use<tamsel::particles::Explosion>().newExplosion(stars, x, y, 1.0f);
  // Only the last star goes on, so the badge sound plays once, 2300 ms after the tweens were set
  // up.
  if (i != 3) return;
  run_.runtime().timers().performWithDelay(
      BADGE_DELAY, [this](platform::TimerEvent&) { run_.use<tamsel::sound::Sound>().loadAndPlaySound("memory", "badge"); },
      1, stars);
}

}  // namespace engines::memo::popups
