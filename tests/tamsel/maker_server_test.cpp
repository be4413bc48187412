/*
 * Checks how the makerServer setting becomes request addresses, and that a server answers at them.
 * Each case builds its own run through runWith() and takes the MakerServer from it. The first two
 * tests only compare text; the last starts a local server, sends two requests and steps the run
 * until both replies are in.
 */
#include "tamsel/maker_server.hpp"

#include <gtest/gtest.h>

#include "platform/net/http_service.hpp"
#include "tamsel/net_support.hpp"

using platform::Json;
using tamsel::MakerServer;

namespace {

std::unique_ptr<testing_support::RunFixture> runWith(Json settings) {
  testing_support::RunOptions o;
  o.settings = std::move(settings);
  return std::make_unique<testing_support::RunFixture>(o);
}

TEST(MakerServerTest, WithoutAUsableBaseAddressNoRequestHasAnAddress) {
  // A file: address counts as no base at all, just like a missing setting.
  for (Json settings : {Json::object(), Json{{"makerServer", ""}}, Json{{"makerServer", "file:///etc/"}}}) {
    SCOPED_TRACE(settings.dump());
    auto fx = runWith(settings);
    auto& server = fx->run().use<MakerServer>();
    EXPECT_FALSE(server.baseAddress());
    EXPECT_FALSE(server.houseUrl("google", "a.b", "en", false));
    EXPECT_FALSE(server.freeLevelListUrl("a.b"));
    EXPECT_FALSE(server.errorReportUrl());
  }
}

TEST(MakerServerTest, AddressesAreBuiltUnderTheBase) {
  auto fx = runWith({{"makerServer", "https://Maker.example/Apps"}});
  auto& server = fx->run().use<MakerServer>();
  // The base gains a closing slash and keeps its capitals, while the language (SV to sv) and the
  // list's package name are lower-cased.
  EXPECT_EQ(server.baseAddress(), "https://Maker.example/Apps/");
  EXPECT_EQ(server.houseUrl("google", "com.pellomar.scratch", "SV", true),
            "https://Maker.example/Apps/house.php?m=google&p=1&pn=com.pellomar.scratch&l=sv&c=1");
  EXPECT_EQ(server.houseUrl("apple", "a b&c", "en", false),
            "https://Maker.example/Apps/house.php?m=apple&p=1&pn=a+b%26c&l=en&c=0");
  EXPECT_EQ(server.freeLevelListUrl("Com.Pellomar.Scratch"),
            "https://Maker.example/Apps/FreeLevel/com.pellomar.scratch/com.pellomar.scratch.json");
  EXPECT_FALSE(server.freeLevelListUrl("../secrets")) << "a package name is one path segment";
  EXPECT_EQ(server.errorReportUrl(), "https://Maker.example/Apps/submit_error.php");
}

TEST(MakerServerTest, TheLocalServerAnswersTheCatalogueAndTheDailyList) {
  // Declared before the run, so it is destroyed after it and outlasts the run's requests.
  nettest::MakerServer local(std::string(PELLOMAR_SOURCE_DIR) + "/tools/server/fixtures");
  auto fx = runWith({{"makerServer", local.url("")}});
  auto& server = fx->run().use<MakerServer>();
  auto& http = fx->rt().service<platform::net::HttpService>().http();
  std::vector<platform::net::Response> replies;
  auto keep = [&](const platform::net::Response& r) { replies.push_back(r); };
  http.get(*server.houseUrl("google", "com.pellomar.scratch", "en", true), keep);
  http.get(*server.freeLevelListUrl("com.pellomar.scratch"), keep);
  // The callbacks run while frames are stepped. Nothing here relies on which reply comes first, so
  // both get the same checks.
  ASSERT_TRUE(nettest::stepUntil(fx->rt(), [&] { return replies.size() == 2; }));

  for (auto& r : replies) {
    EXPECT_EQ(r.status, 200) << r.text;
    EXPECT_TRUE(platform::parseJson(r.text)) << r.text;
  }
}

}  // namespace
