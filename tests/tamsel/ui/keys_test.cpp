/*
 * Checks how a key press reaches the callbacks subscribed through the UI and how their answers
 * decide whether it counts as handled. Callbacks note their names in ran as they run, so a test
 * can compare both the runtime's answer and the order of the calls. A test that unsubscribes later
 * keeps the callback in a variable, because the same one has to be handed back.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "tamsel/ui/ui_fixture.hpp"

using tamsel::ui::KeyCallback;
using tamsel::ui::makeKeyCallback;
using ui_testing::UiFixture;

namespace {

struct Keys : ::testing::Test {
  UiFixture fx;
  std::vector<std::string> ran;
  KeyCallback answering(const std::string& who, bool answer) {
    return makeKeyCallback([this, who, answer] {
      ran.push_back(who);
      return answer;
    });
  }
  bool press(const std::string& key, platform::KeyPhase phase = platform::KeyPhase::Down) { return fx.rt().key(key, phase); }
};

}  // namespace

TEST_F(Keys, BackIsHandledWhenAnySubscriberAnswersTrue) {
  struct Case {
    const char* what;
    std::vector<bool> answers;
    bool handled;
  } cases[] = {
      {"one answering true", {true}, true},
      {"one answering false", {false}, false},
      {"two, one of them true", {true, false}, true},
      {"two answering false", {false, false}, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<KeyCallback> subscribed;
    for (size_t i = 0; i < c.answers.size(); ++i) {
      subscribed.push_back(answering("cb" + std::to_string(i), c.answers[i]));
      fx.ui().subscribeBackButton(subscribed.back());
    }
    for (const char* key : {"back", "q"}) {
      ran.clear();
      EXPECT_EQ(press(key), c.handled) << key;
      EXPECT_EQ(ran.size(), c.answers.size()) << key;  // every subscriber runs, even after a true
    }
    for (auto& cb : subscribed) fx.ui().unsubscribeBackButton(cb);
    ran.clear();
    EXPECT_FALSE(press("back"));
    EXPECT_TRUE(ran.empty());
  }
}

TEST_F(Keys, OneCallbackSubscribedTwiceRunsOncePerPress) {
  auto cb = answering("cb", true);
  fx.ui().subscribeBackButton(cb);
  fx.ui().subscribeKey("back", cb);
  EXPECT_TRUE(press("back"));
  EXPECT_EQ(ran, (std::vector<std::string>{"cb"}));
  fx.ui().unsubscribeKey("back", cb);  // held once, so one removal is enough
  EXPECT_FALSE(press("back"));
  // subscribeBackButton covers back and q separately, so dropping cb from back leaves it answering
  // for q.
  EXPECT_TRUE(press("q"));
}

TEST_F(Keys, UpEventsAndUnknownKeysAreNotHandled) {
  fx.ui().subscribeBackButton(answering("cb", true));
  EXPECT_FALSE(press("back", platform::KeyPhase::Up));
  EXPECT_FALSE(press("a"));
  fx.ui().unsubscribeKey("never-subscribed", answering("x", true));  // no set: nothing happens
  EXPECT_TRUE(ran.empty());
}

// backQuits matters only for a press that nobody handles: the first press is answered true and the
// run goes on, the second finds no subscriber and quits.
TEST_F(Keys, AnUnhandledBackQuitsWhereTheRunAsksForIt) {
  fx.rt().backQuits = true;
  auto cb = answering("splash", true);
  fx.ui().subscribeBackButton(cb);
  press("back");
  EXPECT_FALSE(fx.rt().quitting());
  fx.ui().unsubscribeBackButton(cb);
  press("back");
  EXPECT_TRUE(fx.rt().quitting());
}

TEST_F(Keys, SubscribersChangingDuringAPressAndOneThatThrows) {
  KeyCallback second = answering("second", true);
  KeyCallback added = answering("added", true);
  KeyCallback first = makeKeyCallback([&] {
    ran.push_back("first");
    // The subscribers change while the press is being delivered: second is gone before its turn
    // and must not run, while added has to wait for the next press.
    fx.ui().unsubscribeKey("back", second);
    fx.ui().subscribeKey("back", added);
    throw std::runtime_error("broken back handler");
    // Never reached, but it makes the lambda's return type bool; without it the type would be
    // deduced as void.
    return true;
  });
  KeyCallback third = answering("third", false);
  fx.ui().subscribeKey("back", first);
  fx.ui().subscribeKey("back", second);
  fx.ui().subscribeKey("back", third);
  // The throw counts as not handled and does not keep third from running; third answers false, so
  // the whole press is unhandled.
  EXPECT_FALSE(press("back"));
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "third"}));
  ran.clear();
  fx.ui().unsubscribeKey("back", first);
  EXPECT_TRUE(press("back"));
  EXPECT_EQ(ran, (std::vector<std::string>{"third", "added"}));
}
