/*
 * Checks the helpers in two groups. Encoding, rounding and dumping are static and work on their
 * arguments alone, while the debug-device, memory and configuration helpers are fetched from a run
 * and read its settings, profile, counters and files. The debug-device cases use a new fixture
 * each, so no setting or device id carries over from one to the next.
 */
#include "tamsel/helpers.hpp"

#include <gtest/gtest.h>

#include <regex>

#include "support/test_run.hpp"

using platform::Json;
using tamsel::Helpers;
using testing_support::RunFixture;
using testing_support::RunOptions;

TEST(Helpers, UrlEncode) {
  struct Case {
    std::optional<std::string> in, out;
  } cases[] = {
      {"AZaz09-_.~", "AZaz09-_.~"},
      {"a b&c=d", "a+b%26c%3Dd"},
      {"line\nbreak", "line%0D%0Abreak"},
      {"h\xc3\xa4j", "h%C3%A4j"},
      {"100% / +", "100%25+%2F+%2B"},
      {"", ""},
      {std::nullopt, std::nullopt},
  };
  // An absent input stays absent and an empty one stays empty. A newline is sent as CR LF, and a
  // letter outside ASCII is encoded byte by byte, so the two UTF-8 bytes of the third letter's
  // kind give two escapes.
  for (auto& c : cases) EXPECT_EQ(Helpers::url_encode(c.in), c.out) << c.in.value_or("(none)");
}

TEST(Helpers, RoundHalfUp) {
  struct Case {
    double v;
    std::optional<int> places;
    double out;
  } cases[] = {
      {2.5, std::nullopt, 3}, {-2.5, std::nullopt, -2}, {2.4999, std::nullopt, 2},
      {1.005, 2, 1.0},  // 1.005 x 100 lies just below 100.5
      {1.235, 2, 1.24}, {12.5, 0, 13},  {-1.25, 1, -1.2},
  };
  // Halves go towards positive infinity, not away from zero: -1.25 to one place is -12.5 in
  // tenths, which becomes -12 and so -1.2.
  for (auto& c : cases) EXPECT_DOUBLE_EQ(Helpers::round(c.v, c.places), c.out) << c.v;
}

TEST(Helpers, DebugDeviceComesFromTheSettingOrTheSimulator) {
  {
    RunFixture sim;
    EXPECT_TRUE(sim.run().use<Helpers>().isDebugDevice());
  }
  RunOptions o;
  o.environment = "device";
  {
    RunFixture fx(o);
    EXPECT_FALSE(fx.run().use<Helpers>().isDebugDevice()) << "no built-in entries";
  }
  o.settings = {{"debugDevices", {"0123456789abcdef", "feedfacecafebeef"}}};
  {
    RunFixture fx(o);
    // The fixture's default device id is not in the list, so having a list is not enough.
    EXPECT_FALSE(fx.run().use<Helpers>().isDebugDevice());
  }
  {
    RunFixture fx(o);
    fx.rt().system().profile().deviceId = "feedfacecafebeef";
    EXPECT_TRUE(fx.run().use<Helpers>().isDebugDevice());
  }
  o.settings = {{"debugDevices", "feedfacecafebeef"}};
  {
    RunFixture fx(o);
    fx.rt().system().profile().deviceId = "feedfacecafebeef";
    EXPECT_FALSE(fx.run().use<Helpers>().isDebugDevice()) << "a list is needed";
  }
}

TEST(Helpers, ConvertToStringListsNestedValues) {
  Json v = {{"name", "a\"b"}, {"n", 2}, {"sub", {{"ok", true}}}};
  // Keys keep the order they were inserted in: sorting would put n before name. Quotes inside a
  // string are escaped, and a nested object closes at the outer indent.
  EXPECT_EQ(Helpers::convertToString(v, "  "),
            "  [name] => (string) \"a\\\"b\"\n"
            "  [n] => (number) 2\n"
            "  [sub] => object {\n"
            "         [ok] => (boolean) true\n"
            "  }\n");
  EXPECT_EQ(Helpers::convertToString(Json(3.5), ">"), ">3.5");
}

TEST(Helpers, MemoryReportAndConfigFiles) {
  RunFixture fx;
  fx.rt().system().textureMemoryUsed = 13107200;  // 12.5 MB
  auto& h = fx.run().use<Helpers>();
  auto [main, texture] = h.getMemUsage();
  // The main figure differs from run to run, so only its form is checked.
  EXPECT_TRUE(std::regex_match(main, std::regex(R"(\d+(\.\d{1,2})? MB)"))) << main;
  EXPECT_EQ(texture, "12.5 MB");
  fx.rt().system().textureMemoryUsed = 3 * 1048576;
  // A whole number of megabytes is given without decimals.
  EXPECT_EQ(h.getMemUsage().second, "3 MB");
  h.printMemUsage();
  auto lines = fx.rt().log().of("console");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[1]["line"].get<std::string>().find("[HELPER] Texture Mem: 3 MB "), std::string::npos);

  auto app = h.getConfig("app");
  ASSERT_TRUE(app);
  EXPECT_TRUE(app->contains("engines"));
  EXPECT_FALSE(h.getConfig("missing"));
}
