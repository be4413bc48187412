/*
 * Tests the HTTP client against a small server that serves a temporary folder and can be told to
 * delay, cut, redirect or fail given paths. Requests only start work: their callbacks run inside
 * poll(), so each test starts its requests, polls until they have answered, and then looks at the
 * response, the stored files and the server's own records. Downloads are checked for leftovers
 * too, by listing the whole target folder. Each test has its own server folder and data folder.
 */
#include "platform/net/http.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>

#include "platform/files.hpp"
#include "platform/net/maker_server.hpp"
#include "platform/net/url.hpp"

namespace fs = std::filesystem;
using namespace platform;
using namespace platform::net;

namespace {

// Drives poll() the way the main loop does, until done() or a wall-clock guard runs out.
bool pollUntil(Http& http, const std::function<bool()>& done, double seconds = 10) {
  // The steady clock is immune to changes of the system time. done() is asked once more at the
  // end, so running out of time returns false and the caller's ASSERT reports it.
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done() && std::chrono::steady_clock::now() < end) {
    http.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

void pollFor(Http& http, double seconds) {
  // The condition is never met, so this polls for the full time; tests use it to give an unwanted
  // second callback the chance to show up.
  pollUntil(http, [] { return false; }, seconds);
}

// Names in a folder tree, so a test can see that no temporary file was left behind.
std::vector<std::string> treeOf(const std::string& dir) {
  std::vector<std::string> names;
  // With the error code, a folder that doesn't exist gives an empty list instead of an exception.
  std::error_code ec;
  for (auto& e : fs::recursive_directory_iterator(dir, ec))
    if (e.is_regular_file()) names.push_back(e.path().lexically_relative(dir).string());
  // Directory order is unspecified, and the tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

class HttpTest : public ::testing::Test {
 protected:
  nettest::TempDir root;  // the server's fixtures
  nettest::TempDir data;  // the game's data folder
  // Members are initialised in the order they are declared: files needs data, and docs needs
  // files, so these lines can't be swapped.
  Files files{data.path() + "/res", data.path()};
  std::string docs = files.folderPath(Folder::Documents);

  // Each knob and its value are separate entries, such as "--delay" followed by "/slow.bin=5".
  std::unique_ptr<nettest::MakerServer> start(const std::vector<std::string>& knobs = {}) {
    return std::make_unique<nettest::MakerServer>(root.path(), knobs);
  }
  void serve(const std::string& name, const std::string& bytes) {
    nettest::writeFile(root.path() + "/" + name, bytes);
  }
};

TEST_F(HttpTest, DownloadStoresTheWholeFileAndReportsProgress) {
  std::string bytes = nettest::patternBytes(3 << 20);
  serve("packs/big.bin", bytes);
  auto server = start();
  Http http(files);

  int completions = 0;
  Response got;
  std::vector<std::pair<std::int64_t, std::int64_t>> progress;
  RequestId id = http.download(
      server->url("packs/big.bin"), "packs/one/big.bin", Folder::Documents,
      [&](const Response& r) { ++completions, got = r; },
      [&](RequestId pid, std::int64_t now, std::int64_t total) {
        // The lambda reads id by reference. That works because progress arrives from poll(), after
        // download() has returned and id has been assigned.
        EXPECT_EQ(pid, id);
        EXPECT_EQ(completions, 0) << "progress after completion";
        progress.emplace_back(now, total);
      });
  EXPECT_EQ(http.pending(), 1u);
  ASSERT_TRUE(pollUntil(http, [&] { return completions > 0; }));
  // Keeps polling for a moment after the completion, so that a second one, or late progress, would
  // be counted.
  pollFor(http, 0.05);

  EXPECT_EQ(completions, 1);
  EXPECT_EQ(got.id, id);
  EXPECT_EQ(got.status, 200);
  EXPECT_FALSE(got.isError) << got.errorText;
  EXPECT_EQ(got.savedPath, docs + "/packs/one/big.bin");
  EXPECT_EQ(readFileBytes(got.savedPath), bytes);
  // A body that goes to a file is not also kept in the response text.
  EXPECT_TRUE(got.text.empty());
  EXPECT_EQ(treeOf(docs), std::vector<std::string>{"packs/one/big.bin"});
  EXPECT_EQ(http.pending(), 0u);

  ASSERT_FALSE(progress.empty());
  // Reports may repeat a value but not go back, and the last one has to show the full 3 MiB as
  // both received and total.
  for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i].first, progress[i - 1].first);
  EXPECT_EQ(progress.back().first, static_cast<std::int64_t>(bytes.size()));
  EXPECT_EQ(progress.back().second, static_cast<std::int64_t>(bytes.size()));
}

// A reply that is not a complete 2xx stores nothing: the file from an earlier run survives.
TEST_F(HttpTest, FailedDownloadKeepsTheOlderFile) {
  serve("err.bin", "new bytes that must not land");
  serve("cut.bin", nettest::patternBytes(1 << 20));
  serve("slow.bin", "late");
  serve("big.bin", nettest::patternBytes(2 << 20));
  // missing.bin is neither served nor given a knob, so it gets the server's own 404, while
  // gone.bin gets a forced one.
  auto server = start({"--status", "/err.bin=500", "--status", "/gone.bin=404", "--truncate",
                       "/cut.bin", "--delay", "/slow.bin=5", "--endless", "/endless.bin"});
  Http http(files);

  struct Case {
    const char* path;
    int status;
    bool isError;
    std::int64_t maxBytes = Request::kDefaultMaxBytes;
    bool refusedByCheck = false;
  };
  // isError is about the transfer, not the status: a complete 404 or 500 is no error, yet it saves
  // nothing and still fills errorText. A cut or oversized reply keeps its status of 200 but is an
  // error.
  const Case cases[] = {
      {"missing.bin", 404, false},
      {"gone.bin", 404, false},
      {"err.bin", 500, false},
      {"cut.bin", 200, true},
      {"slow.bin", 0, true},            // runs into its total timeout
      {"big.bin", 200, true, 1 << 20},  // announces more than its limit
      {"endless.bin", 200, true, 1 << 20},
      {"big.bin", 200, true, Request::kDefaultMaxBytes, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Written again for each case, so every case starts with the older file in place.
    ASSERT_TRUE(files.write("cache/keep.bin", Folder::Caches, "the older file"));
    Request req;
    req.url = server->url(c.path);
    req.saveTo = SaveTo{"cache/keep.bin", Folder::Caches};
    // The server holds slow.bin back for 5 seconds, so this limit ends the request before a status
    // arrives, which leaves it at 0.
    req.totalTimeoutMs = 400;
    req.maxBytes = c.maxBytes;
    // The check gets the path of the downloaded file and answers with a reason to refuse it, or an
    // empty text to accept it. At 2 MiB the file is well over 10 bytes, so it is refused.
    if (c.refusedByCheck) req.checkFile = [](const std::string& path) { return fs::file_size(path) > 10 ? "no" : ""; };
    int completions = 0;
    Response got;
    http.request(req, [&](const Response& r) { ++completions, got = r; });
    // Four seconds is less than the server's delay, so slow.bin can finish in time only through
    // its own timeout.
    ASSERT_TRUE(pollUntil(http, [&] { return completions > 0; }, 4));
    EXPECT_EQ(got.status, c.status);
    EXPECT_EQ(got.isError, c.isError);
    EXPECT_FALSE(got.saved());
    EXPECT_FALSE(got.errorText.empty());
    // Both of these cases have a limit of 1 MiB: one file announces 2 MiB, the other never ends.
    if (c.maxBytes != Request::kDefaultMaxBytes) {
      EXPECT_NE(got.errorText.find("larger than"), std::string::npos) << got.errorText;
    }
    if (c.refusedByCheck) {
      EXPECT_EQ(got.errorText, "download refused: no");
    }
    EXPECT_EQ(files.read("cache/keep.bin", Folder::Caches), "the older file");
    EXPECT_EQ(treeOf(files.folderPath(Folder::Caches)), std::vector<std::string>{"cache/keep.bin"});
  }
}

TEST(RedirectRule, TheSchemeStaysOrBecomesHttpsAndTheHostStaysWhenAsked) {
  struct Case {
    const char* from;
    const char* to;
    bool sameHost, allowed;
  } cases[] = {
      {"http://a.example/x", "http://a.example/y", true, true},
      {"http://a.example/x", "https://a.example/y", true, true},
      {"http://a.example:8080/x", "https://A.EXAMPLE:8443/y", true, true},
      {"https://a.example/x", "http://a.example/y", false, false},
      {"https://a.example/x", "https://b.example/y", false, true},
      {"https://a.example/x", "https://b.example/y", true, false},
      {"https://a.example/x", "https://a.example.b.example/y", true, false},
      {"https://a.example/x", "https://a.example@b.example/y", true, false},
      {"https://a.example/x", "ftp://a.example/y", false, false},
      {"https://a.example/x", "file:///etc/passwd", false, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(redirectAllowed(c.from, c.to, c.sameHost), c.allowed) << c.from << " -> " << c.to << " " << c.sameHost;
}

TEST_F(HttpTest, RedirectsAreFollowedOnlyWhereTheRuleAllows) {
  serve("files/a.bin", "the bytes");
  // same.bin leads to a path on the same host, other.bin reaches the same server under the name
  // localhost, which counts as another host, and loop.bin leads back to itself.
  auto server = start({"--redirect", "/same.bin=/files/a.bin", "--redirect",
                       "/other.bin=http://localhost:{{PORT}}/files/a.bin", "--redirect", "/loop.bin=/loop.bin"});
  Http http(files);
  struct Case {
    const char* path;
    bool sameHost;
    const char* error;  // empty: stored
  } cases[] = {
      {"same.bin", true, ""},
      {"other.bin", false, ""},
      {"other.bin", true, "redirect refused: to http://localhost"},
      {"loop.bin", false, "too many redirects"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + (c.sameHost ? " on its own host" : ""));
    // Removes what the case before stored. The download has to create the folder again by itself.
    fs::remove_all(docs);
    Request req;
    req.url = server->url(c.path);
    req.saveTo = SaveTo{"got.bin", Folder::Documents};
    req.sameHostRedirects = c.sameHost;
    int completions = 0;
    Response got;
    http.request(req, [&](const Response& r) { ++completions, got = r; });
    ASSERT_TRUE(pollUntil(http, [&] { return completions > 0; }));
    EXPECT_EQ(got.errorText, c.error);
    // An empty expected error means success, so the first character of the text decides whether a
    // file must be there.
    EXPECT_EQ(got.saved(), !*c.error);
    EXPECT_EQ(readFileBytes(docs + "/got.bin").value_or("nothing"), *c.error ? "nothing" : "the bytes");
    EXPECT_EQ(treeOf(docs), *c.error ? std::vector<std::string>{} : std::vector<std::string>{"got.bin"});
  }
  int fetched = 0;
  for (auto& r : server->records("requests.jsonl")) fetched += r["path"] == "/files/a.bin";
  // The two stored cases account for both fetches. A third would mean the client had gone to the
  // refused address before turning it down.
  EXPECT_EQ(fetched, 2) << "the refused redirect was not followed";
}

TEST_F(HttpTest, CancelledRequestsNeverCallBack) {
  serve("slow.bin", nettest::patternBytes(1000));
  serve("a.txt", "a");
  serve("b.txt", "b");
  auto server = start({"--delay", "/slow.bin=0.4", "--delay", "/b.txt=0.3"});
  Http http(files);

  int calls = 0;
  RequestId slow = http.download(server->url("slow.bin"), "slow.bin", Folder::Documents,
                                 [&](const Response&) { ++calls; },
                                 [&](RequestId, std::int64_t, std::int64_t) { ++calls; });
  // Long enough for the request to get under way, and shorter than the 0.4 seconds the server
  // waits, so the cancel falls in the middle.
  pollFor(http, 0.1);
  EXPECT_TRUE(http.cancel(slow));
  // A second cancel finds nothing to stop and says so, and the request stops counting as pending
  // at once.
  EXPECT_FALSE(http.cancel(slow));
  EXPECT_EQ(http.pending(), 0u);
  pollFor(http, 0.8);  // well past the moment the server answers
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(treeOf(docs).empty());

  // A cancel from inside another request's callback holds for a request still under way (the
  // second answer is held back, so the order of the two answers is fixed).
  RequestId first = 0, second = 0;
  int firstCalls = 0, secondCalls = 0;
  // The lambda captures second by reference and reads it when it runs. By then second has been
  // assigned, since callbacks wait for poll().
  first = http.get(server->url("a.txt"), [&](const Response&) {
    ++firstCalls;
    http.cancel(second);
  });
  second = http.get(server->url("b.txt"), [&](const Response&) { ++secondCalls; });
  ASSERT_TRUE(pollUntil(http, [&] { return firstCalls > 0; }));
  // Goes well past the 0.3 seconds after which b.txt would have been answered.
  pollFor(http, 0.6);
  EXPECT_EQ(firstCalls, 1);
  EXPECT_EQ(secondCalls, 0);
  EXPECT_NE(first, second);
  EXPECT_FALSE(http.cancel(first));  // already completed
}

TEST_F(HttpTest, FourDownloadsAtOnceEachCompleteOnce) {
  std::vector<std::string> args;
  for (int i = 0; i < 4; ++i) {
    // Each file has its own length and pattern, from 200000 to 200003 bytes, so data that ended up
    // in the wrong download would not match.
    serve("f" + std::to_string(i) + ".bin", nettest::patternBytes(200000 + i, i + 1));
    args.insert(args.end(), {"--delay", "/f" + std::to_string(i) + ".bin=0.5"});
  }
  auto server = start(args);
  Http http(files);

  std::map<RequestId, int> completions;
  std::map<RequestId, Response> results;
  std::map<RequestId, int> index;
  for (int i = 0; i < 4; ++i) {
    std::string name = "f" + std::to_string(i) + ".bin";
    // Results are filed under the id in the response, which also shows that each response carries
    // the id its request was given.
    RequestId id = http.download(server->url(name), "four/" + name, Folder::Documents,
                                 [&](const Response& r) { ++completions[r.id], results[r.id] = r; });
    index[id] = i;
  }
  EXPECT_EQ(http.pending(), 4u);
  ASSERT_TRUE(pollUntil(http, [&] { return completions.size() == 4; }));
  pollFor(http, 0.1);

  for (auto [id, i] : index) {
    SCOPED_TRACE(i);
    EXPECT_EQ(completions[id], 1);
    EXPECT_EQ(results[id].status, 200);
    EXPECT_EQ(readFileBytes(results[id].savedPath), nettest::patternBytes(200000 + i, i + 1));
  }
  // All four reached the server before it answered any, so they really ran side by side.
  auto requests = server->records("requests.jsonl");
  ASSERT_EQ(requests.size(), 4u);
  double lo = 1e300, hi = 0;
  for (auto& r : requests) lo = std::min(lo, r["time"].get<double>()), hi = std::max(hi, r["time"].get<double>());
  // Run one after another, the last request would have arrived at least 1.5 seconds after the
  // first, three delays of 0.5.
  EXPECT_LT(hi - lo, 0.5);
}

TEST_F(HttpTest, FormPostReachesTheServerAndObserverSeesEveryRequest) {
  serve("hello.txt", "hello");
  auto server = start();
  Http http(files);
  std::vector<std::string> seen;
  // Set before any request is made, so that it sees them all.
  http.setObserver([&](const std::string& m, const std::string& u) { seen.push_back(m + " " + u); });

  // The line break, the ampersand and the non-ASCII letter all need encoding to survive the trip
  // in a form body.
  std::string body = formBody({{"platform", "google"},
                               {"short_description", "download failed: x"},
                               {"long_description", "line one\nZürich & more"},
                               {"locale", "en-US"},
                               {"empty", ""}});
  std::string postUrl = server->url("submit_error.php");
  std::string statUrl = server->url("ez?ezkey=k&stat=" + url_encode("google - Sessions") + "&count=1");
  std::string delUrl = server->url("ez?id=7");
  std::map<RequestId, Response> got;
  auto keep = [&](const Response& r) { got[r.id] = r; };
  RequestId post = http.post(postUrl,
                             {{"Content-Type", "application/x-www-form-urlencoded"},
                              {"Accept-Language", "en-US"}},
                             body, keep);
  RequestId stat = http.post(statUrl, {}, "", keep);
  // The delete goes through the general request(), with the method set by hand.
  Request del;
  del.method = Method::Delete;
  del.url = delUrl;
  RequestId text = http.get(server->url("hello.txt"), keep);
  http.request(del, keep);
  ASSERT_TRUE(pollUntil(http, [&] { return got.size() == 4; }));

  // The observer is told in the order the requests were made, which here puts the plain GET before
  // the DELETE, whatever order the answers come in.
  EXPECT_EQ(seen, (std::vector<std::string>{"POST " + postUrl, "POST " + statUrl,
                                             "GET " + server->url("hello.txt"), "DELETE " + delUrl}));
  EXPECT_EQ(got[post].status, 200);
  EXPECT_EQ(got[post].text, "OK");
  EXPECT_EQ(got[text].text, "hello");
  EXPECT_EQ(platform::parseJson(got[stat].text).value()["msg"], "ok");

  auto errors = server->records("errors.jsonl");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0]["body"], body);
  EXPECT_EQ(errors[0]["acceptLanguage"], "en-US");
  auto& fields = errors[0]["fields"];
  EXPECT_EQ(fields["short_description"], "download failed: x");
  // A line feed arrives as carriage return and line feed, the line ending that form encoding uses.
  EXPECT_EQ(fields["long_description"], "line one\r\nZürich & more");
  EXPECT_EQ(fields["locale"], "en-US");
  EXPECT_FALSE(fields.contains("empty"));

  // The requests ran side by side, so the server may have seen them in either order.
  std::map<std::string, platform::Json> stats;
  // Keyed by method, because the order of the records isn't fixed.
  for (auto& r : server->records("stats.jsonl")) stats[r["method"]] = r["query"];
  ASSERT_EQ(stats.size(), 2u);
  EXPECT_EQ(stats["POST"]["stat"], "google - Sessions");
  EXPECT_EQ(stats["DELETE"]["id"], "7");
}

// Requests that cannot start still answer once, and only from poll().
TEST_F(HttpTest, InvalidRequestsFailFromPoll) {
  auto server = start();
  Http http(files);
  struct Case {
    const char* label;
    Request req;
  };
  auto make = [&](std::string url, std::optional<SaveTo> to = {},
                  std::map<std::string, std::string> headers = {}) {
    Request r;
    r.url = std::move(url);
    r.saveTo = std::move(to);
    r.headers = std::move(headers);
    return r;
  };
  // The cases cover addresses that are not http or https, targets outside the writable folders,
  // and a header value whose line break would start a second header.
  std::vector<Case> cases = {
      {"file scheme", make("file:///etc/passwd")},
      {"ftp scheme", make("ftp://127.0.0.1/x")},
      {"no scheme", make("127.0.0.1/x")},
      {"escaping name", make(server->url("x"), SaveTo{"../outside.bin", Folder::Documents})},
      {"absolute name", make(server->url("x"), SaveTo{"/tmp/outside.bin", Folder::Documents})},
      {"read-only folder", make(server->url("x"), SaveTo{"x.bin", Folder::Resource})},
      {"header injection", make(server->url("x"), {}, {{"X-A", "1\r\nX-B: 2"}})},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.label);
    int calls = 0;
    Response got;
    http.request(c.req, [&](const Response& r) { ++calls, got = r; });
    // No callback may run inside request() itself: the caller may not have stored the id yet. The
    // next poll() delivers the failure, once.
    EXPECT_EQ(calls, 0);
    http.poll();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(got.isError);
    EXPECT_FALSE(got.errorText.empty());
    pollFor(http, 0.02);
    EXPECT_EQ(calls, 1);
  }
  EXPECT_TRUE(server->records("requests.jsonl").empty());
  // From Documents, ../outside.bin would have landed directly in the data folder.
  EXPECT_FALSE(fs::exists(data.path() + "/outside.bin"));
}

// An exception from one callback must not swallow the completions that are still due.
TEST_F(HttpTest, ThrowingCallbackLeavesOthersDue) {
  auto server = start();
  Http http(files);
  int calls = 0;
  // The first callback counts its call and then throws. The exception passes out of poll(), and
  // the second completion stays queued for the next poll().
  http.get("file:///nothing", [&](const Response&) { ++calls; throw std::runtime_error("boom"); });
  http.get("file:///nothing", [&](const Response&) { ++calls; });
  EXPECT_THROW(http.poll(), std::runtime_error);
  EXPECT_EQ(calls, 1);
  http.poll();
  EXPECT_EQ(calls, 2);
}

TEST_F(HttpTest, ServesTheCatalogueAndDailyListFixtures) {
  fs::copy(std::string(PELLOMAR_SOURCE_DIR) + "/tools/server/fixtures", root.path(),
           fs::copy_options::recursive);
  auto server = start();
  Http http(files);
  std::map<std::string, Response> got;
  auto fetch = [&](const std::string& key, const std::string& path) {
    // key is copied because the callback runs after fetch has returned and its parameters are
    // gone; server, got and http outlive it.
    http.get(server->url(path), [&, key](const Response& r) { got[key] = r; });
  };
  fetch("house", "house.php?m=google&p=1&pn=com.pellomar.scratch&l=en&c=1");
  fetch("bad", "house.php?m=google&x=1");
  // The game lower-cases the whole address of the daily list.
  fetch("list", "freelevel/com.pellomar.scratch/com.pellomar.scratch.json");
  ASSERT_TRUE(pollUntil(http, [&] { return got.size() == 3; }));

  auto house = platform::parseJson(got["house"].text);
  ASSERT_TRUE(house) << got["house"].text;
  std::string creatives = (*house)["general"]["creatives_path"];
  // The catalogue has to name the address of the running server, since the image below is fetched
  // from it.
  EXPECT_EQ(creatives, server->url("creatives/"));
  EXPECT_EQ(got["bad"].status, 400);
  auto list = platform::parseJson(got["list"].text);
  ASSERT_TRUE(list && list->is_array() && !list->empty());

  // The catalogue's own addresses lead to its images.
  std::string image = (*house)["apps"].begin().value()["creatives"]["1x1"]["ImageName"];
  Response img;
  http.download(creatives + image, "creatives/1x1/" + image, Folder::ApplicationSupport,
                [&](const Response& r) { img = r; });
  // A fresh Response has id 0, so any other value means that the callback has run.
  ASSERT_TRUE(pollUntil(http, [&] { return img.id != 0; }));
  EXPECT_TRUE(img.saved()) << img.errorText;
  // A PNG file starts with one non-text byte followed by the letters PNG, so bytes 1 to 3 show
  // that a picture was stored and not an error page.
  EXPECT_EQ(readFileBytes(img.savedPath)->substr(1, 3), "PNG");
}

}  // namespace
