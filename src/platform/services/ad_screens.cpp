/*
 * Builds what the simulated ads show out of plain display objects, each screen as one group on the
 * stage. The full-screen ones start with a cover that takes the touches, then add labels and
 * buttons; the banner is a single strip with a label. Taps leave only through the callbacks passed
 * in, and nothing here removes a group, so the caller that receives it has to close it.
 */
#include "platform/services/ad_screens.hpp"

#include "platform/display/shapes.hpp"

namespace platform::services {

namespace {

const Color kScreen{0.09f, 0.1f, 0.14f, 1}, kAccent{0.2f, 0.55f, 0.95f, 1}, kMuted{0.35f, 0.37f, 0.42f, 1};

// A surface that takes every touch and tap on it, so nothing beneath sees them.
void swallow(DisplayObject& o, std::function<void()> onTap = {}) {
  o.addEventListener(EventType::Touch, [](Event&) { return true; });
  // The callback is optional: a cover passes none, and its taps are still answered as handled.
  o.addEventListener(EventType::Tap, [fn = std::move(onTap)](Event&) {
    if (fn) fn();
    return true;
  });
}

std::shared_ptr<Text> label(Group& parent, const std::string& text, float x, float y, float size) {
  return newText(&parent, text, x, y, systemFontPath(), size);
}

// Acts on the tap, which comes after the touch's release: by then every phase of the touch
// has been swallowed, so removing the screen lets nothing through.
void button(Group& parent, const std::string& text, float x, float y, float w, float h, Color color,
            std::function<void()> action) {
  // The group sits at the button's centre, so the plate and its text can both be placed at 0, 0
  // within it.
  auto g = newGroup(&parent);
  g->x = x;
  g->y = y;
  auto plate = newRoundedRect(g.get(), 0, 0, w, h, h / 4);
  plate->fill = Paint::solid(color);
  swallow(*plate, std::move(action));
  label(*g, text, 0, 0, h * 0.45f);
}

// Shapes are placed by their centre, hence origin plus half the size: an origin of -20 and a width
// of 360 give x = 160. It spans the whole visible area, not just the safe area, so no edge is left
// uncovered.
std::shared_ptr<Rect> cover(Group& parent, Display& d) {
  auto bg = newRect(&parent, d.screenOriginX() + d.actualContentWidth() / 2,
                    d.screenOriginY() + d.actualContentHeight() / 2, d.actualContentWidth(), d.actualContentHeight());
  bg->fill = Paint::solid(kScreen);
  return bg;
}

std::string formatTitle(const std::string& format) {
  if (format == "interstitial") return "Interstitial";
  if (format == "rewardedVideo") return "Rewarded video";
  return format;
}

}  // namespace

AdScreen newTestAdScreen(Display& d, const std::string& format, const std::string& adUnitId,
                         std::function<void()> onClick, std::function<void()> onClose) {
  AdScreen s;
  s.group = newGroup(&d.stage());
  s.group->name = "testAd";
  swallow(*cover(*s.group, d));
  float cx = d.screenOriginX() + d.actualContentWidth() / 2, cy = d.screenOriginY() + d.actualContentHeight() / 2;
  // A tenth of the shorter side, so the layout scales alike in portrait and landscape: 320 by 480
  // gives a unit of 32 and a button 192 wide.
  float unit = std::min(d.actualContentWidth(), d.actualContentHeight()) / 10;
  label(*s.group, "Test ad", cx, cy - 2 * unit, unit * 1.2f);
  label(*s.group, formatTitle(format), cx, cy - 0.8f * unit, unit * 0.6f);
  // Starts empty; the caller gets it in AdScreen to fill in while the ad shows.
  s.status = label(*s.group, "", cx, cy, unit * 0.45f);
  label(*s.group, adUnitId, cx, cy + 0.7f * unit, unit * 0.3f)->color = {0.7f, 0.7f, 0.75f, 1};
  button(*s.group, "Visit advertiser", cx, cy + 2.2f * unit, unit * 6, unit, kAccent, std::move(onClick));
  float r = unit * 0.55f;
  float right = d.safeScreenOriginX() + d.safeActualContentWidth(), top = d.safeScreenOriginY();
  // The centre lies r plus 0.3 units in from the safe edges, which leaves a gap of 0.3 units: with
  // a unit of 32, r is 17.6 and the gap 9.6.
  button(*s.group, "X", right - r - unit * 0.3f, top + r + unit * 0.3f, 2 * r, 2 * r, kMuted, std::move(onClose));
  return s;
}

GroupPtr newTestBanner(Display& d, const std::string& position, std::function<void()> onClick) {
  auto g = newGroup(&d.stage());
  g->name = "testBanner";
  float h = 50, w = d.actualContentWidth();
  // Despite its name this is the strip's centre line: a safe area starting at 20 gives 45, so the
  // strip of height 50 runs from 20 to 70.
  float top = position == "top" ? d.safeScreenOriginY() + h / 2
                                : d.safeScreenOriginY() + d.safeActualContentHeight() - h / 2;
  auto strip = newRect(g.get(), d.screenOriginX() + w / 2, top, w, h);
  strip->fill = Paint::solid(kScreen);
  strip->setStrokeColor(kAccent.r, kAccent.g, kAccent.b);
  strip->strokeWidth = 2;
  swallow(*strip, std::move(onClick));
  label(*g, "Test banner", strip->x, top, h * 0.4f);
  return g;
}

GroupPtr newConsentScreen(Display& d, std::function<void(bool)> onChoice) {
  auto g = newGroup(&d.stage());
  g->name = "consentForm";
  swallow(*cover(*g, d));
  float cx = d.screenOriginX() + d.actualContentWidth() / 2, cy = d.screenOriginY() + d.actualContentHeight() / 2;
  float unit = std::min(d.actualContentWidth(), d.actualContentHeight()) / 10;
  label(*g, "Your privacy", cx, cy - 2.5f * unit, unit * 0.8f);
  newText(g.get(), "This app asks for your consent to use your data to show ads.", cx, cy - unit, systemFontPath(),
          unit * 0.4f, unit * 8, "center");
  // Binds one answer to each button; both closures hold their own copy of onChoice, as the buttons
  // outlive this call.
  auto choose = [onChoice](bool consent) { return [onChoice, consent] { onChoice(consent); }; };
  button(*g, "Consent", cx, cy + unit, unit * 6, unit, kAccent, choose(true));
  button(*g, "Do not consent", cx, cy + 2.4f * unit, unit * 6, unit, kMuted, choose(false));
  return g;
}

}  // namespace platform::services
