/*
 * Checks URL and form encoding, form bodies and the choice of schemes that may be opened
 * externally. Most checks run from tables, with SCOPED_TRACE naming the failing input. The
 * encoders share each input, so a row shows directly where their results differ.
 */
#include "platform/net/url.hpp"

#include <gtest/gtest.h>

using namespace platform::net;

// Both encoders turn a space into + and a lone newline into %0D%0A. They differ on - _ . and ~,
// which only formValueEncode escapes.
TEST(Url, EncodingTables) {
  struct Case {
    const char* in;
    const char* url;   // url_encode
    const char* form;  // formValueEncode
  };
  const Case cases[] = {
      {"", "", ""},
      {"abcXYZ09-_.~", "abcXYZ09-_.~", "abcXYZ09%2D%5F%2E%7E"},
      {"a b&c=d", "a+b%26c%3Dd", "a+b%26c%3Dd"},
      {"download failed: x", "download+failed%3A+x", "download+failed%3A+x"},
      {"one\ntwo", "one%0D%0Atwo", "one%0D%0Atwo"},
      {"caf\xC3\xA9", "caf%C3%A9", "caf%C3%A9"},
      {"+/%?", "%2B%2F%25%3F", "%2B%2F%25%3F"},
      {"google - Sessions", "google+-+Sessions", "google+%2D+Sessions"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(url_encode(c.in), c.url);
    EXPECT_EQ(formValueEncode(c.in), c.form);
  }
  // The explicit length carries the zero byte through; a plain C string would end after "a".
  EXPECT_EQ(url_encode(std::string_view("a\0b", 3)), "a%00b");
}

TEST(Url, FormBodyLeavesOutEmptyFieldsAndEndsWithAmpersand) {
  EXPECT_EQ(formBody({{"short_description", "download failed: x"}, {"long_description", ""},
                      {"app_version", "1"}}),
            "short_description=download+failed%3A+x&app_version=1&");
  // Each kept field brings its own ampersand, so with none kept the body is empty.
  EXPECT_EQ(formBody({{"a", ""}}), "");
}

TEST(Url, SchemesAllowedOutside) {
  struct Case {
    const char* url;
    const char* scheme;
    bool allowed;
  };
  // Schemes come back in lower case and are matched whole, so marketx fails although market
  // passes. A leading space, a leading digit or a missing colon gives an empty scheme, which is
  // refused.
  const Case cases[] = {
      {"https://example.org/x", "https", true},
      {"HTTP://example.org", "http", true},
      {"market://details?id=org.x", "market", true},
      {"amzn://apps/android?p=org.x", "amzn", true},
      {"itms-apps://itunes/app/id1", "itms-apps", true},
      {"itms://x", "itms", true},
      {"file:///etc/passwd", "file", false},
      {"javascript:alert(1)", "javascript", false},
      {"intent://x#Intent;end", "intent", false},
      {"marketx://x", "marketx", false},
      {"", "", false},
      {"://x", "", false},
      {"no-colon", "", false},
      {"1http://x", "", false},
      {" https://x", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(schemeOf(c.url), c.scheme);
    EXPECT_EQ(isAllowedExternalScheme(c.url), c.allowed);
  }
}
