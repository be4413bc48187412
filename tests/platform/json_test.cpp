/*
 * Checks two guards on JSON that comes from outside: the limit on nesting and the conversion of
 * numbers to integer types. Both answer with an empty optional instead of throwing or wrapping, so
 * the tables list inputs on either side of each limit.
 */
#include "platform/json.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using platform::Json;

std::string nested(int depth, const std::string& inner = "1") {
  // Puts `inner` inside that many arrays: nested(2) is [[1]].
  return std::string(static_cast<std::size_t>(depth), '[') + inner + std::string(static_cast<std::size_t>(depth), ']');
}

TEST(ParseJson, TextNestedDeeperThanTheLimitIsRefused) {
  // An object counts as a level like an array, so 63 arrays inside one are 64 levels and pass,
  // while 64 arrays make 65 and are refused. Arrays side by side do not add up.
  struct Case {
    std::string text;
    bool parsed;
  } cases[] = {
      {nested(platform::kMaxJsonDepth), true},
      {nested(platform::kMaxJsonDepth + 1), false},
      {nested(100000), false},
      {"{\"a\": " + nested(63) + "}", true},
      {"{\"a\": " + nested(64) + "}", false},
      // Brackets inside strings, also after escaped quotes, are text.
      {"[\"" + std::string(200, '[') + "\"]", true},
      {"[\"\\\"" + std::string(200, '{') + "\"]", true},
      {"[" + nested(10) + "," + nested(10) + "]", true},
  };
  for (const auto& c : cases) {
    auto v = platform::parseJson(c.text);
    EXPECT_EQ(v.has_value(), c.parsed) << c.text.substr(0, 80);
  }
}

TEST(WholeNumber, OutsideNumbersOutOfRangeOrNotWholeHaveNoValue) {
  // A number counts by its value, not its form: 7.0 is whole, 2.5 is not. The double
  // 9223372036854775808 is one past the largest 64-bit value, so it has no answer. The smallest
  // int is spelled -2147483647 - 1 because 2147483648 does not fit an int literal.
  struct Case {
    Json value;
    std::optional<int> asInt;
    std::optional<std::int64_t> asInt64;
  } cases[] = {
      {Json(7), 7, 7},
      {Json(7.0), 7, 7},
      {Json(-2147483648.0), -2147483647 - 1, -2147483648LL},
      {Json(2147483648.0), std::nullopt, 2147483648LL},
      {Json(1e10), std::nullopt, 10000000000LL},
      {Json(10000000000LL), std::nullopt, 10000000000LL},
      {Json(3e9), std::nullopt, 3000000000LL},
      {Json(1e300), std::nullopt, std::nullopt},
      {Json(-1e300), std::nullopt, std::nullopt},
      {Json(9223372036854775808.0), std::nullopt, std::nullopt},
      {Json(18446744073709551615ULL), std::nullopt, std::nullopt},
      {Json(2.5), std::nullopt, std::nullopt},
      {Json("7"), std::nullopt, std::nullopt},
      {Json(), std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::wholeNumber<int>(c.value), c.asInt) << c.value.dump();
    EXPECT_EQ(platform::wholeNumber<std::int64_t>(c.value), c.asInt64) << c.value.dump();
  }
  // A negative number must not wrap round to a large unsigned one.
  EXPECT_EQ(platform::wholeNumber<unsigned>(Json(-1)), std::nullopt);
  EXPECT_FALSE(platform::fitsInteger<int>(std::nan("")));
}

}  // namespace
