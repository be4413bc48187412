/*
 * Saves pictures of the popups, gates and settings screens to disk for a phone and a tablet, to be
 * looked at by eye. It has no expectations, so a pass says no more than that the screens could be
 * built. Each block makes its own fixture, opens one screen and hands it to shot(), which names
 * the picture after device and screen.
 */
#include <gtest/gtest.h>
#include "tamsel/components/pause/PauseMenu.hpp"
#include "tamsel/components/settings/SettingsPage.hpp"
#include "tamsel/widgets/popup_parent_gate.hpp"
#include "tamsel/widgets/popup_settings.hpp"
#include "tamsel/popups/consent_popup.hpp"
#include "tamsel/Translation.hpp"
#include "tamsel/PopupManager.hpp"
#include "tamsel/imageresources/image_resources.hpp"
#include "tamsel/configuration/app.hpp"
#include "tamsel/ui/ui_fixture.hpp"
using namespace tamsel::components;
// Runs one step before saving, so that what was just opened has had a frame.
static void shot(ui_testing::UiFixture& fx, const std::string& n) { fx.rt().step(); fx.rt().saveScreenshot("/tmp/tk_shots/" + n + ".png"); }
TEST(ZZPreview, All) {
  for (std::string dev : {"phone", "tablet"}) {
    testing_support::RunOptions o; o.device = dev;
    // Captures the options by reference, so the fixtures use the device of the current pass. A new
    // fixture per screen keeps earlier popups out of the picture.
    auto mk = [&] { return std::make_unique<ui_testing::UiFixture>(o); };
    { auto fx = mk(); auto& g = fx->globals();
      UIManager::Options op; op.descriptionName = pause::PauseMenu::kLayout; op.imageSheetName = pause::PauseMenu::kImage;
      // The usable band runs from 116 down to 10 above the bottom edge, hence the 126. At a height
      // of 480 it is 354 high with its centre at 293, and the menu takes 95% of it, 336.3.
      op.targetWidth = g.w*0.8f; op.targetHeight = (g.h-126)*0.95f; op.centerPosX = g.centerX; op.centerPosY = 56+60+(g.h-126)/2; op.blockTouch = true;
      auto p = pause::PauseMenu::create(fx->f.run(), "p", {}, op); shot(*fx, dev + "_pause"); }
    { auto fx = mk(); auto& g = fx->globals();
      UIManager::Options op; op.descriptionName = settings::Settings::kLayout; op.imageSheetName = settings::Settings::kImage;
      // Keeps 84 units free on the left and 8 on the right. Vertically the page goes from 66 to 30
      // above the bottom edge, since 66 + (h - 96) = h - 30.
      float left = 84; op.targetWidth = g.w - left - 8; op.targetHeight = g.h - 56 - 40; op.centerPosX = left + op.targetWidth/2; op.centerPosY = 56 + 10 + op.targetHeight/2;
      auto p = settings::Settings::create(fx->f.run(), "s", {}, op, true); shot(*fx, dev + "_settings");
      // Opens the gate on the page just pictured, so the second picture shows both together.
      p->OpenParentGate({}); shot(*fx, dev + "_settings_gate"); }
    { auto fx = mk(); fx->f.run().use<tamsel::widgets::PopupParentGate>().openParentGate(nullptr); shot(*fx, dev + "_code_gate"); }
    { auto fx = mk(); fx->f.run().use<tamsel::widgets::PopupSettings>().openSettings(); shot(*fx, dev + "_code_settings"); }
    { auto fx = mk(); auto& s = fx->f.run().use<tamsel::Translation>();
      fx->stage().insert(fx->f.run().use<tamsel::popups::ConsentPopup>().create(s.getString(50), s.getString(51), s.getString(52), s.getString(53), nullptr, nullptr)); shot(*fx, dev + "_consent"); }
    { auto fx = mk(); auto& g = fx->globals(); auto pop = fx->f.run().use<tamsel::PopupManager>().newPopup("PuzzleRewardPopup", "r", {});
      // The popup is a square of 0.9 times the shorter side, so it fits in either orientation: 288
      // on a 320 x 480 screen.
      float side = std::min(g.w, g.h)*0.9f; pop->show(side, side, g.centerX, g.centerY); shot(*fx, dev + "_reward"); }
    { auto fx = mk(); fx->ui().createParentGate(nullptr); fx->rt().advance(400); shot(*fx, dev + "_full_gate"); }
  }
}
