/*
 * Checks the exact console text, the level rules and the history of a Logger taken from a fresh
 * run. The tests make a call and then read the run's recorded console output back through last()
 * or count(), so a call is judged by what it printed. Several expected texts contain the file,
 * function and line of the call itself. Steps within a test build on the levels, history or base
 * path left by earlier ones, so their order matters.
 */
#include "tamsel/logger.hpp"

#include <gtest/gtest.h>

#include "support/fixture_files.hpp"
#include "support/test_run.hpp"

using platform::Json;
using tamsel::CallSite;
using tamsel::LogTag;
using tamsel::Logger;
using testing_support::consoleLines;

namespace {

class LoggerTest : public ::testing::Test {
 protected:
  // Must stay above logger, whose initializer takes the logger out of this run.
  testing_support::RunFixture fx;
  Logger& logger = fx.run().use<Logger>();
  // One entry is the text of one print and may hold line breaks: a framed warning comes back
  // whole, frame included.
  std::string last() {
    auto lines = consoleLines(fx.rt());
    return lines.empty() ? "" : lines.back();
  }
  size_t count() { return consoleLines(fx.rt()).size(); }
};

// Rebuilds the call site the logger appends. GoogleTest turns a TEST_F into a class named
// suite_test_Test with the method TestBody, so `test` must be spelt as suite, underscore, test.
std::string suffix(const std::string& test, int line) {
  return " (" + std::string(__FILE__) + ":" + test + "_Test::TestBody:" + std::to_string(line) + ")";
}

}  // namespace

TEST_F(LoggerTest, LineFormatOfPlainAndStructuredValues) {
  const std::string t = "LoggerTest_LineFormatOfPlainAndStructuredValues";
  // Call and check share a line so that __LINE__ names the logging call; splitting them breaks the
  // expected text.
  logger.log("APP", "engines", 2); EXPECT_EQ(last(), "/LOG:   [APP] engines 2 " + suffix(t, __LINE__));
  logger.log("APP"); EXPECT_EQ(last(), "/LOG:   [APP]  " + suffix(t, __LINE__));
  // A null tag falls back to _GLOBAL. A null value, as in the next two checks, ends the list, so
  // "b" is not printed.
  logger.log(Json(), "x"); EXPECT_EQ(last(), "/LOG:   [_GLOBAL] x " + suffix(t, __LINE__));
  logger.log("T", "a", Json(), "b"); EXPECT_EQ(last(), "/LOG:   [T] a " + suffix(t, __LINE__));
  logger.log("T", std::optional<int>(), "b"); EXPECT_EQ(last(), "/LOG:   [T]  " + suffix(t, __LINE__));
  logger.log(42, true, 1.5, false, -3); EXPECT_EQ(last(), "/LOG:   [42] true 1.5 false -3 " + suffix(t, __LINE__));

  // Keys come out in the order written and list indexes start at 1. In strings a quote or
  // backslash gains a backslash, a line break becomes a backslash before a real line break, and a
  // carriage return becomes the two characters \r.
  Json v = {{"a", 1}, {"s", "q\"x\\\n\r"}, {"n", {{"b", true}}}, {"l", {"z"}}};
  // The logging call must stay on the very next line, hence the + 1.
  int line = __LINE__ + 1;
  logger.log("T", "v", v);
  EXPECT_EQ(last(), "/LOG:   [T] v  object {\n"
                                            "    [a] => (number) 1\n"
                                            "    [s] => (string) \"q\\\"x\\\\\\\n\\r\"\n"
                                            "    [n] => object {\n"
                                            "        [b] => (boolean) true\n"
                                            "    }\n"
                                            "    [l] => array {\n"
                                            "        [1] => (string) \"z\"\n"
                                            "    }\n"
                                            "}\n" + suffix(t, line));
}

TEST_F(LoggerTest, WarningsAndErrorsAreFramedWhileHighlighted) {
  const std::string t = "LoggerTest_WarningsAndErrorsAreFramedWhileHighlighted";
  const std::string dashes(47, '-'), stars(47, '*');
  logger.warning("W", "careful"); EXPECT_EQ(last(), "/WARNING:  " + dashes + "\n/WARNING:  [W] careful " + suffix(t, __LINE__) + "\n/WARNING:  " + dashes);
  logger.error("E", "boom"); EXPECT_EQ(last(), "/ERROR:   " + stars + "\n/ERROR:   [E] boom " + suffix(t, __LINE__) + "\n/ERROR:   " + stars);

  // With highlighting off, both the frame and the call site disappear from the output.
  logger.init(Json{{"highlight_warnings", false}, {"highlight_errors", false}});
  EXPECT_EQ(last(), Logger::VERSION);
  logger.error("E", "boom");
  EXPECT_EQ(last(), "/ERROR:   [E] boom ");
  logger.warning("W", "careful");
  EXPECT_EQ(last(), "/WARNING:  [W] careful ");
}

TEST_F(LoggerTest, LevelsDecidePrintingButEveryCallEntersTheHistory) {
  logger.debug("T", "hidden");
  EXPECT_EQ(count(), 0u);
  ASSERT_EQ(logger.getHistory().size(), 1u);
  EXPECT_EQ(logger.getHistory()[0], "[debug]: [T]: hidden\n");

  // Level 3 lets debug through on T but not dump, which needs 4; OTHER still follows the global
  // level of 2.
  logger.setLogLevel(3, "T");
  logger.debug("T", "shown");
  EXPECT_EQ(count(), 1u);
  logger.dump("T", "still hidden");
  logger.debug("OTHER", "hidden");
  EXPECT_EQ(count(), 1u);

  logger.setGlobalLogLevel(0);
  logger.log("OTHER", "hidden");
  logger.warning("OTHER", "hidden");
  EXPECT_EQ(count(), 1u);
  logger.error("OTHER", "errors always print");
  EXPECT_EQ(count(), 2u);
  logger.debug("T", "the channel level still holds");
  EXPECT_EQ(count(), 3u);

  // The second argument discards the channel levels, so T follows the global 2 and debug is hidden
  // again.
  logger.setGlobalLogLevel(2, true);
  logger.debug("T", "channel levels dropped");
  EXPECT_EQ(count(), 3u);
  EXPECT_EQ(logger.levelFor("T"), 2);
}

TEST_F(LoggerTest, BadLevelsAreReportedAndChangeNothing) {
  struct Case {
    std::function<void()> call;
    std::string message;
  } cases[] = {
      {[&] { logger.setGlobalLogLevel(5); }, "Invalid log level 5 specified"},
      {[&] { logger.setGlobalLogLevel("loud"); }, "Invalid log level loud specified"},
      {[&] { logger.setGlobalLogLevel(2.5); }, "Invalid log level 2.5 specified"},
      {[&] { logger.setLogLevel("x", "T"); }, "Invalid log level (not a number)"},
      {[&] { logger.setLogLevel(-1, "T"); }, "Invalid log level (not in range)"},
      {[&] { logger.init(Json::array({1})); }, "Invalid options used in init(). Must be a table"},
  };
  for (auto& c : cases) {
    c.call();
    EXPECT_NE(last().find("[_INTERNAL] " + c.message + " "), std::string::npos) << c.message;
    EXPECT_EQ(last().rfind("/ERROR:   ", 0), 0u);
    EXPECT_NE(last().find(__FILE__), std::string::npos) << "names the caller";
  }
  EXPECT_EQ(logger.globalLevel(), 2);
  EXPECT_EQ(logger.levelFor("T"), 2);
  EXPECT_TRUE(logger.getHistory().empty()) << "internal reports stay out of the history";
}

TEST_F(LoggerTest, InitAppliesTheGoodLevelsAndReportsTheBadOnes) {
  logger.init(Json{{"log_levels", {{"global", 4}, {"A", "x"}, {"B", 7}, {"C", 1}}}});
  EXPECT_EQ(logger.globalLevel(), 4);
  EXPECT_EQ(logger.levelFor("C"), 1);
  // A rejected level is not stored, so A and B answer with the global 4 and are missing from the
  // printed list below.
  EXPECT_EQ(logger.levelFor("A"), 4);
  EXPECT_EQ(logger.levelFor("B"), 4);
  auto lines = consoleLines(fx.rt());
  auto has = [&](const std::string& s) {
    return std::any_of(lines.begin(), lines.end(), [&](auto& l) { return l.find(s) != std::string::npos; });
  };
  EXPECT_TRUE(has("Invalid level specified for channel A"));
  EXPECT_TRUE(has("Invalid log level 7 specified for channel B"));

  logger.printLogLevels();
  lines = consoleLines(fx.rt());
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 3], "Current LOG LEVELS:");
  EXPECT_EQ(lines[lines.size() - 2], "\tChannel: _GLOBAL => dump");
  EXPECT_EQ(lines[lines.size() - 1], "\tChannel: C => warning");
}

TEST_F(LoggerTest, HistoryKeepsTheTenLatestCalls) {
  const auto* list = &logger.getHistory();
  for (int i = 1; i <= 11; ++i) logger.log("T", "call " + std::to_string(i));
  // Eleven calls into ten places push out call 1, which leaves call 2 at the front.
  ASSERT_EQ(logger.getHistory().size(), 10u);
  EXPECT_EQ(&logger.getHistory(), list);
  EXPECT_EQ(logger.getHistory().front(), "[log]: [T]: call 2\n");
  EXPECT_EQ(logger.getHistory().back(), "[log]: [T]: call 11\n");

  // A table as the first value leaves the text empty, and the string after it does not take its
  // place.
  logger.warning("T", Json{{"a", 1}}, "second");
  EXPECT_EQ(logger.getHistory().back(), "[warning]: [T]: \n");
  logger.error("T", false);
  EXPECT_EQ(logger.getHistory().back(), "[error]: [T]: \n");
  logger.log("T");
  EXPECT_EQ(logger.getHistory().back(), "[log]: [T]: \n");
  logger.dump("T", 3);
  EXPECT_EQ(logger.getHistory().back(), "[dump]: [T]: 3\n");
}

TEST_F(LoggerTest, SourceNamesOfRealCallsAreWrittenFromTheProjectRoot) {
  logger.log("T", "v");
  EXPECT_EQ(std::string(__FILE__), "tests/tamsel/logger_test.cpp");
  EXPECT_NE(last().find(" (tests/tamsel/logger_test.cpp:"), std::string::npos) << last();
  EXPECT_EQ(last().find(PELLOMAR_SOURCE_DIR), std::string::npos) << last();
}

TEST_F(LoggerTest, BasePathIsFixedByTheEntryScriptsOnly) {
  EXPECT_EQ(logger.trim("/proj/src/a.cpp"), "/proj/src/a.cpp");
  logger.log(LogTag("T", CallSite{"/proj/src/tamsel/x.cpp", "f", 1}), "v");
  EXPECT_FALSE(logger.basePath());
  EXPECT_EQ(last(), "/LOG:   [T] v  (/proj/src/tamsel/x.cpp:f:1)");

  // The part in front of src/app/main.cpp becomes the base, @ included. An empty function name is
  // left out together with its colon.
  logger.log(LogTag("T", CallSite{"@/proj/src/app/main.cpp", "", 3}), "v");
  ASSERT_TRUE(logger.basePath());
  EXPECT_EQ(*logger.basePath(), "@/proj/");
  EXPECT_EQ(last(), "/LOG:   [T] v  (src/app/main.cpp:3)");

  // The signature is cut down to the qualified name: return type, parameters and const go.
  logger.log(LogTag("T", CallSite{"@/proj/src/tamsel/x.cpp", "void a::B::c(int) const", 9}), "v");
  EXPECT_EQ(last(), "/LOG:   [T] v  (src/tamsel/x.cpp:a::B::c:9)");
  logger.log(LogTag("T", CallSite{"/other/src/app/config.cpp", "", 1}), "v");
  EXPECT_EQ(*logger.basePath(), "@/proj/") << "fixed once";
  // The base is removed wherever it occurs in a text, with or without its leading @.
  EXPECT_EQ(logger.trim("at @/proj/src/a.cpp and /proj/src/b.cpp"), "at src/a.cpp and src/b.cpp");
}
