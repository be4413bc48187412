/*
 * Checks the statistics client against a local server that records the requests it receives. The
 * fixture points both service addresses at that server, so a call travels from Stathat through the
 * run's network layer into a record file, and its reply comes back as an event for the callback.
 * Time moves only when a test steps the run, so tests wait for records and events before looking
 * at them. init() has to succeed before anything is sent, and the options of the first success
 * stay in force. Several tests also search the event log for keys and tokens, which must not
 * appear there.
 */
#include "tamsel/stathat.hpp"

#include <gtest/gtest.h>

#include "support/fixture_files.hpp"
#include "tamsel/net_support.hpp"

using platform::Json;
using tamsel::Stathat;

namespace {

const std::string kKey = "owner@example.com";
const std::string kToken = "tok3n-secret";

// The order of the members matters: the server needs the directory, and options() needs the
// server's address when fx is built.
class StathatTest : public ::testing::Test {
 protected:
  nettest::TempDir root;
  nettest::MakerServer server{root.path()};
  testing_support::RunFixture fx{options()};

  testing_support::RunOptions options() {
    testing_support::RunOptions o;
    // The read address gets its own x/ prefix, so read-side requests can be told apart by path
    // from counts and values.
    o.settings = {{"statisticsAddress", server.url("")}, {"statisticsReadAddress", server.url("x/")}};
    return o;
  }
  Stathat& stathat() { return fx.run().use<Stathat>(); }
  bool printed(const std::string& part) { return testing_support::printed(fx.rt(), part); }
  // Returns whatever has been recorded even when the wait ends early, so callers must check the
  // size or use at(), which throws on a missing entry.
  std::vector<Json> waitFor(const std::string& file, std::size_t n) {
    nettest::stepUntil(fx.rt(), [&] { return server.records(file).size() >= n; });
    return server.records(file);
  }
};

TEST_F(StathatTest, InitRefusesBadOptionsInOrderAndKeepsTheFirstGoodOnes) {
  struct Case {
    Json options;
    const char* line;
  };
  for (const Case& c : {Case{"ez", "Invalid options"},
                        Case{{{"api", "other"}, {"user_key", kKey}}, "Invalid api"},
                        Case{{{"api", "ez"}, {"user_key", ""}}, "Invalid user key"},
                        Case{{{"api", "classic"}, {"user_key", kKey}}, "Invalid stat key"}}) {
    SCOPED_TRACE(c.line);
    EXPECT_FALSE(stathat().init(c.options));
    EXPECT_TRUE(printed(c.line));
  }
  // Four refused calls must leave the client unstarted, so a count is turned away and not sent
  // with half-set options.
  EXPECT_FALSE(stathat().count("c", 1)) << "not started";
  EXPECT_TRUE(printed("Stathat not initialized. Cannot send stat"));

  EXPECT_TRUE(stathat().init({{"api", "ez"}, {"user_key", kKey}}));
  // A second init() answers true but changes nothing: the count below still goes out with the
  // first ez key, not as a classic request.
  EXPECT_TRUE(stathat().init({{"api", "classic"}, {"user_key", "other"}, {"stat_key", "s"}}));
  EXPECT_TRUE(printed("Stathat already initialized"));
  stathat().count("c", 1);
  EXPECT_EQ(waitFor("stats.jsonl", 1).at(0)["query"]["ezkey"], kKey);
}

TEST_F(StathatTest, EzCountsAndValuesReachTheServiceAndAnswerTheirCallbacks) {
  ASSERT_TRUE(stathat().init({{"api", "ez"}, {"user_key", kKey}}));
  std::vector<Json> events;
  auto first = stathat().count("google - Sessions", 1, 1700000000, [&](const Json& e) { events.push_back(e); });
  auto second = stathat().value("load time", 2.5);
  ASSERT_TRUE(first && second);
  // Ids rise by one per accepted call, which lets a caller match an event to its request.
  EXPECT_EQ(*second, *first + 1);
  // A time that is not a number refuses the call, so just two requests reach the server.
  EXPECT_FALSE(stathat().count("c", 1, "yesterday"));
  EXPECT_TRUE(printed("Incorrect time format"));

  auto stats = waitFor("stats.jsonl", 2);
  // The server records a request before its reply has travelled back, so the callback needs a wait
  // of its own.
  ASSERT_TRUE(nettest::stepUntil(fx.rt(), [&] { return !events.empty(); }));
  ASSERT_EQ(stats.size(), 2u);
  for (auto& r : stats) {
    EXPECT_EQ(r["method"], "POST");
    EXPECT_EQ(r["path"], "/ez");
    EXPECT_EQ(r["query"]["ezkey"], kKey);
    // Told apart by name, because the two requests may arrive in either order.
    if (r["query"]["stat"] == "google - Sessions") {
      EXPECT_EQ(r["query"]["count"], "1");
      EXPECT_EQ(r["query"]["t"], "1700000000");
    } else {
      EXPECT_EQ(r["query"]["stat"], "load time");
      EXPECT_EQ(r["query"]["value"], "2.5");
    }
  }
  // Only the count was given a callback, so the first event must be its own.
  EXPECT_EQ(events[0]["name"], "stathatRequest");
  EXPECT_EQ(events[0]["responseType"], "ez_count");
  EXPECT_EQ(events[0]["responseId"], *first);
  EXPECT_EQ(events[0]["response"], "ok");
  EXPECT_EQ(events[0]["isError"], false);
  // Searches for the part before the @ sign, which reads the same whether or not the sign was
  // percent-encoded.
  EXPECT_FALSE(nettest::eventLogHolds(fx.rt(), "owner"));
}

TEST_F(StathatTest, ClassicCountsSendTheKeysAndNotTheName) {
  ASSERT_TRUE(stathat().init({{"api", "classic"}, {"user_key", "user-k"}, {"stat_key", "stat-k"}}));
  stathat().count("hidden name", 3);
  auto r = waitFor("stats.jsonl", 1).at(0);
  EXPECT_EQ(r["path"], "/c");
  // Compares the whole query, so a name sent along by mistake would show up as an extra field.
  // Parsing it again gives both sides the same type, in which the order of fields does not count.
  EXPECT_EQ(nlohmann::json::parse(r["query"].dump()), (nlohmann::json{{"key", "stat-k"}, {"ukey", "user-k"}, {"count", "3"}}));
  EXPECT_FALSE(nettest::eventLogHolds(fx.rt(), "user-k"));
  EXPECT_FALSE(nettest::eventLogHolds(fx.rt(), "stat-k"));
}

TEST_F(StathatTest, ReadSideCallsNeedATokenAndNeverShowIt) {
  ASSERT_TRUE(stathat().init({{"api", "ez"}, {"user_key", kKey}}));
  EXPECT_FALSE(stathat().list({})) << "no token";

  // The first client keeps its options once started, so the token needs a second run against the
  // same server.
  testing_support::RunFixture withToken{options()};
  auto& client = withToken.run().use<Stathat>();
  ASSERT_TRUE(client.init({{"api", "ez"}, {"user_key", kKey}, {"token", kToken}}));
  std::vector<Json> events;
  auto record = [&](const Json& e) { events.push_back(e); };
  ASSERT_TRUE(client.list(record));
  ASSERT_TRUE(client.info("a&b", record));
  ASSERT_TRUE(client.delete_("42", record));
  ASSERT_TRUE(client.data("7", std::string("8"), "1w", "1d", record));
  ASSERT_TRUE(client.data_summary("7", std::nullopt, "1w", record));
  ASSERT_TRUE(nettest::stepUntil(withToken.rt(), [&] { return events.size() == 5; }));

  std::map<std::string, std::string> seen;  // path -> method
  // Keyed by path and query, so the order of arrival does not matter.
  for (auto& r : server.records("requests.jsonl"))
    seen[r["path"].get<std::string>() + (r["query"] == "" ? "" : "?" + r["query"].get<std::string>())] = r["method"];
  // The & in a&b is sent as %26, or it would end the name early. A second id becomes one more path
  // part, and without an interval and a second id the period travels as summary instead.
  EXPECT_EQ(seen, (std::map<std::string, std::string>{{"/x/" + kToken + "/statlist", "POST"},
                                                      {"/x/" + kToken + "/stat?name=a%26b", "POST"},
                                                      {"/x/" + kToken + "/stats/42", "DELETE"},
                                                      {"/x/" + kToken + "/data/7/8?t=1w1d", "POST"},
                                                      {"/x/" + kToken + "/data/7?summary=1w", "POST"}}));
  for (auto& e : events) {
    std::string kind = e["responseType"];
    // Reads say whether a reply came, whatever its status; a delete passes on the reply's msg.
    if (kind == "delete") {
      EXPECT_FALSE(e.contains("response"));
    } else {
      EXPECT_EQ(e["response"], "ok") << kind;
    }
  }
  EXPECT_FALSE(nettest::eventLogHolds(withToken.rt(), kToken));
}

}  // namespace
