/*
 * Checks the error report that SubmitError posts: which fields it holds, how values are
 * form-encoded, and how a message and the log history become one text. post_error() sends the form
 * to the server named by the makerServer setting, and report() returns the server's record of it,
 * with both the raw body and the decoded fields. unhandledErrorReport() builds the HTML text for
 * sending and unhandledErrorText() a plain one; neither needs a run.
 */
#include "tamsel/analytics/submit_error.hpp"

#include <gtest/gtest.h>

#include "tamsel/analytics/analytics.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/net_support.hpp"

using platform::Json;
using tamsel::analytics::SubmitError;

namespace {

class SubmitErrorTest : public ::testing::Test {
 protected:
  nettest::TempDir root;
  nettest::MakerServer server{root.path()};
  std::unique_ptr<testing_support::RunFixture> fx;

  platform::Run& start(const std::string& device = "phone") {
    testing_support::RunOptions o;
    o.device = device;
    o.environment = "device";
    o.settings = {{"makerServer", server.url("")}};
    fx = std::make_unique<testing_support::RunFixture>(o);
    return fx->run();
  }
  // The n-th report the server received, once it has.
  Json report(std::size_t n) {
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot be
    // used in a function that returns one. On a timeout the caller gets a null Json.
    EXPECT_TRUE(nettest::stepUntil(fx->rt(), [&] { return server.records("errors.jsonl").size() > n; }));
    auto all = server.records("errors.jsonl");
    return all.size() > n ? all[n] : Json();
  }
};

TEST_F(SubmitErrorTest, AReportCarriesTheDeviceFieldsAndLeavesOutEmptyOnes) {
  struct Case {
    std::string device, platform, androidVersion, appVersion;
  };
  std::size_t n = 0;
  for (const Case& c : {Case{"phone", "google", "33", "1"}, Case{"iphone-x", "apple", "1", "1"}}) {
    SCOPED_TRACE(c.device);
    start(c.device).use<SubmitError>().post_error("download failed: x", "");
    // The server outlives both runs and keeps its records, so the second case has to read report
    // 1, not 0.
    Json r = report(n++);
    // Field order is not part of the form.
    EXPECT_EQ(nlohmann::json::parse(r["fields"].dump()), (nlohmann::json{{"platform", c.platform},
                                 {"package_name", "com.pellomar.scratch"},
                                 {"android_version", c.androidVersion},
                                 {"app_version", c.appVersion},
                                 {"short_description", "download failed: x"},
                                 {"locale", "en-US"}}));
    std::string body = r["body"];
    EXPECT_NE(body.find("short_description=download+failed%3A+x&"), std::string::npos) << body;
    // The separator follows every field, the last one included.
    EXPECT_EQ(body.back(), '&');
    EXPECT_EQ(r["contentType"], "application/x-www-form-urlencoded");
    EXPECT_EQ(r["acceptLanguage"], "en-US");
  }
}

TEST_F(SubmitErrorTest, ValuesAreEncodedBytewiseWithLineFeedsAsCarriageReturnLineFeed) {
  start().use<SubmitError>().post_error("s", "\xC3\xA9-_.~\nnext line");
  Json r = report(0);
  std::string body = r["body"];
  // The accented letter is two bytes, C3 and A9, and each is escaped by itself. The marks - _ . ~
  // are escaped as well, a space becomes a plus sign, and the single line feed becomes %0D%0A.
  EXPECT_NE(body.find("long_description=%C3%A9%2D%5F%2E%7E%0D%0Anext+line&"), std::string::npos) << body;
  EXPECT_EQ(r["fields"]["long_description"], "\xC3\xA9-_.~\r\nnext line");
}

TEST_F(SubmitErrorTest, TheUnhandledErrorReportListsTheHistoryNewestFirstAndEscaped) {
  // The history comes in oldest first, so its second entry leads the list. The line feed that ends
  // an entry stays inside its list item.
  EXPECT_EQ(SubmitError::unhandledErrorReport("a < b", {"[log]: [A]: first\n", "[error]: [B]: <b>\"x\" & 'y'</b>\n"}),
            "a &lt; b\n\n<br><br>STACKTRACE: \n<ol>"
            "\n<li>[error]: [B]: &lt;b&gt;&quot;x&quot; &amp; &#39;y&#39;&lt;/b&gt;\n</li>"
            "\n<li>[log]: [A]: first\n</li></ol>");
  EXPECT_EQ(SubmitError::unhandledErrorReport("m", {}), "m\n\n<br><br>STACKTRACE: \n<ol></ol>");
  // Its plain form, for an alert, keeps every text as it is.
  EXPECT_EQ(SubmitError::unhandledErrorText("a < b", {"[log]: [A]: first\n", "[error]: [B]: <b>\"x\" & 'y'</b>\n"}),
            "a < b\n\nSTACKTRACE:\n1. [error]: [B]: <b>\"x\" & 'y'</b>\n2. [log]: [A]: first");
  EXPECT_EQ(SubmitError::unhandledErrorText("m", {}), "m\n\nSTACKTRACE:");

  // The same report as the error handler sends it, with text that a log line took from outside.
  auto& run = start();
  auto& logger = run.use<tamsel::Logger>();
  logger.log("HOUSE", "<img src=x onerror=alert(1)>");
  std::string text = SubmitError::unhandledErrorReport("boom", logger.getHistory());
  // makerServer is the only setting of this run, so the report must go out even with no statistics
  // account set up.
  run.use<tamsel::analytics::Analytics>().error(text, "boom");
  std::string sent = report(0)["fields"]["long_description"];
  EXPECT_NE(sent.find("<li>[log]: [HOUSE]: &lt;img src=x onerror=alert(1)&gt;"), std::string::npos) << sent;
  EXPECT_EQ(sent.find("<img"), std::string::npos);
}

}  // namespace
