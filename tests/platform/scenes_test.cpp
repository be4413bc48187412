/*
 * Drives scene changes and compares the exact sequence of lifecycle calls. Each registered scene
 * appends its tag and phase to one log shared through the fixture, so the order between two scenes
 * is visible as well as the order within one. Tests clear that log after their set-up steps when
 * just the next change matters.
 */
#include <gtest/gtest.h>

#include "support/test_run.hpp"

using namespace platform;
using testing_support::RunFixture;

namespace {

struct Logged : Scene {
  std::vector<std::string>* log;
  std::string tag;
  std::function<void(Logged&)> onCreate;
  void create(SceneEvent&) override {
    log->push_back(tag + ".create");
    if (onCreate) onCreate(*this);
  }
  void show(SceneEvent& e) override { log->push_back(tag + ".show." + std::string(platform::toString(e.phase))); }
  void hide(SceneEvent& e) override { log->push_back(tag + ".hide." + std::string(platform::toString(e.phase))); }
  void destroy(SceneEvent&) override { log->push_back(tag + ".destroy"); }
};

struct ScenesTest : ::testing::Test {
  RunFixture f;
  std::vector<std::string> log;
  std::map<std::string, std::function<void(Logged&)>> creates;
  Scenes& scenes() { return f.rt().scenes(); }
  void add(const std::string& n) {
    scenes().registerScene(n, [this, n] {
      auto s = std::make_unique<Logged>();
      s->log = &log;
      s->tag = n;
      // The hook is looked up when the factory runs, not at registration, and it runs after the
      // create entry is logged.
      if (creates.count(n)) s->onCreate = creates[n];
      return s;
    });
  }
};

}  // namespace

TEST_F(ScenesTest, PhasesRunInTheDocumentedOrder) {
  add("a");
  add("b");
  scenes().gotoScene("a");
  log.clear();
  scenes().gotoScene("b", {{"level", 3}});
  // The new scene is created and told it will show before the old one hears that it is hidden.
  EXPECT_EQ(log, (std::vector<std::string>{"a.hide.will", "b.create", "b.show.will", "a.hide.did", "b.show.did"}));
  EXPECT_EQ(scenes().currentName(), "b");
  EXPECT_EQ(scenes().previousName(), "a");
  log.clear();
  scenes().gotoScene("a");  // a kept its view: no second create
  EXPECT_EQ(log, (std::vector<std::string>{"b.hide.will", "a.show.will", "b.hide.did", "a.show.did"}));
}

TEST_F(ScenesTest, RecyclingDestroysTheLeftScenesView) {
  add("a");
  add("b");
  scenes().recycleOnSceneChange = true;
  scenes().gotoScene("a");
  scenes().gotoScene("b");
  EXPECT_EQ(log.back(), "a.destroy");
  // Recycling drops the view but keeps the scene object, so getScene still finds it.
  EXPECT_EQ(scenes().getScene("a")->view, nullptr);
  log.clear();
  scenes().gotoScene("a");
  // Entry 0 is b.hide.will, so a second create of a lands at index 1.
  EXPECT_EQ(log[1], "a.create");
}

TEST_F(ScenesTest, RemoveHiddenDestroysEveryOtherScene) {
  add("a");
  add("b");
  add("c");
  scenes().gotoScene("a");
  scenes().gotoScene("b");
  scenes().gotoScene("c");
  log.clear();
  scenes().removeHidden();
  EXPECT_EQ(log, (std::vector<std::string>{"a.destroy", "b.destroy"}));
  // Unlike recycling, removal forgets the scene itself; the showing scene c is spared and its view
  // is the layer's one child left.
  EXPECT_EQ(scenes().getScene("a"), nullptr);
  EXPECT_NE(scenes().getScene("c"), nullptr);
  EXPECT_EQ(f.rt().display().sceneLayer().numChildren(), 1u);
}

TEST_F(ScenesTest, AGotoFromInsideCreateWaitsForTheRunningChange) {
  add("b");
  creates["a"] = [this](Logged&) { scenes().gotoScene("b"); };
  add("a");
  scenes().gotoScene("a");
  // The request for b is made during a.create, yet a still completes both show phases before its
  // hide begins.
  EXPECT_EQ(log, (std::vector<std::string>{"a.create", "a.show.will", "a.show.did", "a.hide.will", "b.create",
                                           "b.show.will", "a.hide.did", "b.show.did"}));
  EXPECT_EQ(scenes().currentName(), "b");
}

TEST_F(ScenesTest, VariablesAndUnknownNames) {
  scenes().setVariable("previousScene", "scenes.menu");
  EXPECT_EQ(scenes().getVariable("previousScene"), "scenes.menu");
  EXPECT_TRUE(scenes().getVariable("missing").is_null());
  EXPECT_THROW(scenes().gotoScene("nowhere"), std::runtime_error);
}
