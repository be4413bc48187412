/*
 * Builds the consent dialog in one pass and hands it back as a single group. The blocking
 * background goes in first, then the panel, its title and text, and last two buttons centred on
 * the panel's lower edge. Sizes and positions come from the screen values in Globals, so nothing
 * follows a later change of them. Taps go through the UI toolkit, which receives the caller's
 * callbacks; the class itself keeps only the run.
 */
#include "tamsel/popups/consent_popup.hpp"

#include <algorithm>

#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"
#include "tamsel/fonts/fonts.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/ui/ui.hpp"

namespace tamsel::popups {

namespace {

constexpr float kRadius = 10;
constexpr float kGap = 20;

// Both colours are dereferenced unchecked, so pass only well-formed colour literals.
platform::Paint gradient(const char* top, const char* bottom) {
  return platform::Paint::linear({*platform::parseColor(top), *platform::parseColor(bottom), "down"});
}

}  // namespace

ConsentPopup::ConsentPopup(platform::Run& run) : run_(run) {}

platform::GroupPtr ConsentPopup::create(const std::string& translatedTitle, const std::string& translatedText,
                                        const std::string& translatedOk, const std::string& translatedLearn,
                                        Callback callbackOk, Callback callbackLearn) {
  auto& g = run_.use<Globals>();
  auto& ui = run_.use<ui::UI>();
  auto& fonts = run_.use<fonts::Fonts>();
  auto group = platform::newGroup();
  group->name = "consent_popup";
  group->insert(ui.createBlockingBackground());

  // On a 480 x 320 screen the panel is 264 x 128.
  float panelW = g.w * 0.55f, panelH = g.h * 0.4f;
  auto panel = platform::newRoundedRect(group.get(), g.centerX, g.centerY, panelW, panelH, kRadius);
  panel->fill = gradient("#EAF4F7", "#A5C3DB");
  panel->name = "consent_panel";
  float top = g.centerY - panelH / 2, bottom = g.centerY + panelH / 2;

  auto title = platform::newText(group.get(), translatedTitle, g.centerX, top + 15, fonts.defaultFont, 16, 0, "center");
  title->color = *platform::parseColor("#87A1B3");
  auto text = platform::newText(group.get(), translatedText, g.centerX, g.centerY, fonts.font.at("Kreon"), 12,
                                0.7f * panelW, "center");
  text->color = {0, 0, 0, 1};

  float buttonW = 0.35f * panelW, buttonH = g.h * 0.1f;
  // Centred on the panel's bottom edge, so half of each button hangs below the panel. The callback
  // is taken by value and moved on, which is why the calls below can give theirs away.
  auto button = [&](const char* name, float x, const char* from, const char* to, const std::string& label,
                    Callback callback) {
    auto b = platform::newRoundedRect(group.get(), x, bottom, buttonW, buttonH, kRadius);
    b->fill = gradient(from, to);
    b->name = name;
    ui.addTapEvent(b, std::move(callback), false);
    // Size 16, or smaller where a translation would run past its button.
    float size = std::min(16.0f, static_cast<float>(fonts.getOptimalSize(fonts.defaultFont, label, 0.9f * buttonW,
                                                                         buttonH)));
    platform::newText(group.get(), label, x, bottom, fonts.defaultFont, size, 0, "center");
  };
  // The inner edges lie kGap / 2 from the centre, leaving 20 between the buttons. With a panel 264
  // wide a button is 92.4 wide, so this centre is 10 + 46.2 = 56.2 to the right.
  button("consent_ok", g.centerX + kGap / 2 + buttonW / 2, "#B0D36B", "#5F8338", translatedOk, std::move(callbackOk));
  button("consent_learn", g.centerX - kGap / 2 - buttonW / 2, "#6BB2D4", "#266E95", translatedLearn,
         std::move(callbackLearn));
  return group;
}

}  // namespace tamsel::popups
