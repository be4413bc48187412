/*
 * Drives the peg menu through real touches on a test stage and checks where it ends up. Each test
 * builds its own Menu, lets the clock run so the column finishes sliding in, taps buttons, then
 * reads the menu's public state and what its two callbacks recorded. Time moves only through
 * advance(), so positions during a slide can be checked exactly.
 */
#include "tamsel/components/menu_main_peg.hpp"

#include <gtest/gtest.h>

#include "tamsel/components/LevelManager.hpp"
#include "tamsel/ui/ui_fixture.hpp"

using namespace tamsel::components;
using platform::TouchPhase;

namespace {

// Both callbacks capture this, so a Menu has to stay where it was built. fx comes first because
// group needs its stage, and it is therefore also destroyed last.
struct Menu {
  ui_testing::UiFixture fx;
  platform::GroupPtr group = platform::newGroup(&fx.stage());
  std::shared_ptr<PegMenu> menu;
  int destroyed = 0;
  std::vector<std::string> picked;

  Menu() {
    fx.globals().levelManager = &fx.f.run().use<LevelManager>();
    PegMenuCallbacks cb;
    cb.onDestroy = [this] { ++destroyed; };
    cb.onLevelSelected = [this](const platform::Json& l) { picked.push_back(l.value("name", "")); };
    menu = PegMenu::create(fx.f.run(), group, cb);
  }
  // Presses and releases at the same point, the centre of the object's bounds on screen, with no
  // time passing in between.
  void tapOn(const platform::DisplayObject& o) {
    auto b = o.contentBounds();
    float x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
    fx.touch(TouchPhase::Began, x, y);
    fx.touch(TouchPhase::Ended, x, y);
  }
  // A name that matches no child gives the resume button, so a misspelt name shows up as a wrong
  // position or a closed menu, not as a crash.
  platform::DisplayObject& button(const char* name) {
    auto& all = *menu->buttons.at("allButtons")->asGroup();
    for (auto& c : all.children())
      if (c->name == name) return *c;
    return *menu->buttons.at("resume");
  }
};

}  // namespace

TEST(PegMenu, TheColumnSlidesInWithItsButtonsSizedByTheScreenHeight) {
  Menu m;
  auto& g = m.fx.globals();
  // With a height of 336, buttons are 42 wide, the margin is 14 and the column 52. Resume is 48
  // wide and its right edge lies at 47, so its x is 23.
  EXPECT_NEAR(m.menu->buttonWidth, g.h / 8, 0.01);
  EXPECT_NEAR(m.menu->margin, g.h / 24, 0.01);
  EXPECT_NEAR(m.menu->columnWidth(), 10 + g.h / 8, 0.01);
  auto& resume = *m.menu->buttons.at("resume");
  EXPECT_NEAR(resume.width(), g.h / 7, 0.01);
  EXPECT_NEAR(resume.x + resume.width() / 2, m.menu->columnWidth() - 5, 0.01);
  EXPECT_NEAR(resume.y - resume.height() / 2, 5, 0.01);
  EXPECT_NEAR(m.button("pegMenuSettings").y, m.menu->buttonHeight / 2 + m.menu->margin, 0.01);
  EXPECT_NEAR(m.button("pegMenuLevels").y, 1.5f * m.menu->buttonHeight + m.menu->margin, 0.01);
  EXPECT_EQ(m.menu->leftMenu->parent(), &m.fx.stage());
  EXPECT_LT(m.menu->leftMenu->x, 0);
  m.fx.rt().advance(75);
  EXPECT_LT(m.menu->leftMenu->x, 0);
  m.fx.rt().advance(90);
  EXPECT_EQ(m.menu->leftMenu->x, 0);
  EXPECT_NEAR(m.menu->images.at("background")->alpha, 0.9, 1e-4);
  EXPECT_FALSE(m.menu->activePage);
}

TEST(PegMenu, PagesSwitchOneAtATimeAndTheSettingsPageTakesItsGateAlong) {
  Menu m;
  m.fx.rt().advance(200);
  m.tapOn(m.button("pegMenuLevels"));
  EXPECT_EQ(m.menu->activePage, "level");
  // Kept in a local because the menu drops its own pointer when another page opens, and the old
  // page is examined after that.
  auto pages = m.menu->levelPages;
  ASSERT_TRUE(pages);
  EXPECT_EQ(pages->numPages, 2);  // seven animals: six, then one
  EXPECT_EQ(pages->pages[1]->pageSetup.objects.size(), 1u);
  pages->nextPage();
  m.fx.rt().advance(350);
  m.tapOn(m.button("pegMenuLevels"));  // open already: nothing changes
  EXPECT_EQ(m.menu->levelPages, pages);

  m.tapOn(m.button("pegMenuSettings"));
  EXPECT_EQ(m.menu->activePage, "settings");
  EXPECT_FALSE(m.menu->levelPages);
  EXPECT_FALSE(pages->bg->parent());
  auto settings = m.menu->settingsPage;
  ASSERT_TRUE(settings);
  auto gate = settings->OpenParentGate({});
  ASSERT_TRUE(gate && gate->isOpen());

  m.tapOn(m.button("pegMenuLevels"));
  EXPECT_FALSE(gate->isOpen());
  EXPECT_FALSE(settings->isOpen());
  EXPECT_EQ(m.menu->activePage, "level");
  EXPECT_EQ(m.menu->levelPages->currentPage, 2);  // where the player left it
}

TEST(PegMenu, ResumeClosesTheOpenPageSlidesOutAndCallsOnDestroyOnce) {
  Menu m;
  m.fx.rt().advance(200);
  m.tapOn(m.button("pegMenuSettings"));
  auto settings = m.menu->settingsPage;
  m.tapOn(*m.menu->buttons.at("resume"));
  EXPECT_EQ(m.destroyed, 1);
  EXPECT_FALSE(settings->isOpen());
  EXPECT_FALSE(m.menu->leftMenu->isRemoved());  // until the slide-out ends
  m.fx.rt().advance(200);
  EXPECT_TRUE(m.menu->leftMenu->isRemoved());
  EXPECT_EQ(m.group->numChildren(), 0u);
  // The menu has already closed itself, so this second end must not call the owner again.
  m.menu->destroy();
  EXPECT_EQ(m.destroyed, 1);
}

TEST(PegMenu, ATappedLevelClosesTheMenuAndReachesTheOwner) {
  Menu m;
  m.fx.rt().advance(200);
  m.tapOn(m.button("pegMenuLevels"));
  auto& first = *m.menu->levelPages->pages[0]->layers[2];
  m.tapOn(first);
  EXPECT_EQ(m.picked, std::vector<std::string>{"chicken"});
  EXPECT_FALSE(m.menu->activePage);
  m.fx.rt().advance(200);
  EXPECT_TRUE(m.menu->leftMenu->isRemoved());
}
