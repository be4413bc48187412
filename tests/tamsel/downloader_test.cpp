/*
 * Tests the downloader against a real local server, from the request to the file on disk. The
 * fixture starts the server first, since its address goes into the run's settings, and then the
 * run. Each download reports to an Outcome, and the tests step the runtime until its callback has
 * come. They then check three sides: the callback's count and result, the files left in the target
 * folder, and what the server and the run's log recorded. Refused or failed downloads must leave
 * an older file at the target as it was.
 */
#include "tamsel/downloader.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/pixels/bitmap.hpp"
#include "support/fixture_files.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/net_support.hpp"

namespace fs = std::filesystem;
using platform::Folder;
using tamsel::Downloader;
using tamsel::DownloadKind;

namespace {

// Both callbacks capture `this`, so an Outcome must stay in place and outlive its download; tests
// wait for the final call before it leaves scope.
struct Outcome {
  int calls = 0;
  bool success = false;
  std::vector<double> progress;
  Downloader::OnComplete done() {
    // Calls are counted rather than flagged, so a second report of the same download shows up.
    // `success` holds the latest result.
    return [this](bool ok) { ++calls, success = ok; };
  }
  Downloader::OnProgress onProgress() {
    return [this](double f) { progress.push_back(f); };
  }
};

class DownloaderTest : public ::testing::Test {
 protected:
  // The order matters at the end of a test: members go in reverse, so the run stops first, then
  // the server, then its folder.
  nettest::TempDir root;  // what the server serves
  std::unique_ptr<nettest::MakerServer> server;
  std::unique_ptr<testing_support::RunFixture> fx;

  // Can be called repeatedly in one test. Each call gives a new server and a new run, with fresh
  // request records, while the served folder is kept.
  void start(const std::vector<std::string>& knobs = {}) {
    server = std::make_unique<nettest::MakerServer>(root.path(), knobs);
    testing_support::RunOptions o;
    o.settings = {{"makerServer", server->url("")}};
    fx = std::make_unique<testing_support::RunFixture>(o);
    fx->run().use<tamsel::Logger>().setGlobalLogLevel(4);
  }
  // Works before or after start(), because the server looks in the folder when a request comes.
  void serve(const std::string& name, const std::string& bytes) { nettest::writeFile(root.path() + "/" + name, bytes); }
  platform::Runtime& rt() { return fx->rt(); }
  // Asks the run for its downloader each time. The cancel test relies on this being the same
  // object, as cancel() must reach a download begun by an earlier call.
  Downloader& downloader() { return fx->run().use<Downloader>(); }
  // Joins the parts without tidying them, so a test can look for a file at "../a.bin" outside the
  // folder.
  std::string path(Folder f, const std::string& name) { return rt().files().folderPath(f) + "/" + name; }
  // The addresses the run fetched, error reports left out.
  std::vector<std::string> requestedUrls() {
    std::vector<std::string> out;
    for (auto& e : rt().log().of("http"))
      if (e["method"] == "GET") out.push_back(e["url"].get<std::string>());
    return out;
  }
  bool printed(const std::string& part) { return testing_support::printed(rt(), part); }
};

TEST_F(DownloaderTest, StoresTheFileAndReportsProgressOnce) {
  // 2 << 20 is 2 MiB, large enough for the body to arrive in more than one piece.
  std::string bytes = nettest::patternBytes(2 << 20);
  serve("files/a.bin", bytes);
  start();
  Outcome out;
  downloader().download(server->url("files/a.bin"), Folder::Documents, "cache/a.bin", out.done(), out.onProgress());
  ASSERT_TRUE(nettest::stepUntil(rt(), [&] { return out.calls > 0; }));
  // Stepping on after the callback gives a wrong second one the chance to arrive before the count
  // is checked.
  nettest::stepFor(rt(), 0.1);

  EXPECT_EQ(out.calls, 1);
  EXPECT_TRUE(out.success);
  EXPECT_EQ(testing_support::readText(path(Folder::Documents, "cache/a.bin")), bytes);
  ASSERT_FALSE(out.progress.empty());
  for (std::size_t i = 0; i < out.progress.size(); ++i) {
    // Progress may repeat a value but must not fall; the first value is compared with 0.
    EXPECT_GE(out.progress[i], i ? out.progress[i - 1] : 0.0);
    EXPECT_LE(out.progress[i], 1.0);
  }
  EXPECT_TRUE(printed("DOWNLOAD COMPLETE"));
  EXPECT_TRUE(server->records("errors.jsonl").empty());
}

TEST_F(DownloaderTest, AFailedStatusStoresNothingKeepsTheOldFileAndIsRetriedOverHttps) {
  for (int status : {404, 500}) {
    SCOPED_TRACE(status);
    // A new run for each status matters here, because failures are reported once per run and each
    // round expects its own report.
    start({"--status", "/http-files/a.bin=" + std::to_string(status)});
    serve("http-files/a.bin", "new bytes");
    // Written after start(), since the folder belongs to the run that start() creates.
    testing_support::writeText(path(Folder::Documents, "cache/a.bin"), "old bytes");
    Outcome out;
    std::string url = server->url("http-files/a.bin");
    downloader().download(url, Folder::Documents, "cache/a.bin", out.done());
    ASSERT_TRUE(nettest::stepUntil(rt(), [&] { return out.calls > 0; }));
    nettest::stepFor(rt(), 0.1);

    EXPECT_EQ(out.calls, 1);
    EXPECT_FALSE(out.success);
    EXPECT_EQ(testing_support::readText(path(Folder::Documents, "cache/a.bin")), "old bytes");
    auto left = std::distance(fs::directory_iterator(path(Folder::Documents, "cache")), fs::directory_iterator());
    // The one entry is the old file, so whatever was received on the way has been removed.
    EXPECT_EQ(left, 1) << "a partial file was left behind";
    // The retry upgrades the scheme and leaves the "http" in the path alone.
    std::string port = std::to_string(server->port());
    // The port stays the same, and the test server speaks plain http, so the https attempt fails
    // as well and the failure becomes final.
    EXPECT_EQ(requestedUrls(), (std::vector<std::string>{"http://127.0.0.1:" + port + "/http-files/a.bin",
                                                         "https://127.0.0.1:" + port + "/http-files/a.bin"}));
    EXPECT_TRUE(printed("Network error - download failed: "));
    EXPECT_TRUE(printed("DOWNLOAD FAILED"));
    auto reports = server->records("errors.jsonl");
    // Two attempts make one report, and it names the address first asked for rather than the https
    // one.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["fields"]["short_description"], "download failed: " + url);
  }
}

TEST_F(DownloaderTest, AFailedHttpsAddressIsNotRetriedOverHttp) {
  serve("files/a.bin", "bytes");
  start();
  Outcome out;
  // The https address points at a plain http port, so the secure connection cannot be set up. The
  // file is there, so falling back to http would succeed and be noticed.
  std::string url = "https://127.0.0.1:" + std::to_string(server->port()) + "/files/a.bin";
  downloader().download(url, Folder::Documents, "a.bin", out.done());
  ASSERT_TRUE(nettest::stepUntil(rt(), [&] { return out.calls > 0; }));
  nettest::stepFor(rt(), 0.2);

  EXPECT_FALSE(out.success);
  EXPECT_EQ(requestedUrls(), std::vector<std::string>{url});
  // The run's log shows what was asked for; the server's records show independently that nothing
  // reached it in the clear.
  for (auto& r : server->records("requests.jsonl")) EXPECT_NE(r["path"], "/files/a.bin") << "asked over plain http";
  EXPECT_FALSE(fs::exists(path(Folder::Documents, "a.bin")));
}

TEST_F(DownloaderTest, CancelStopsOnlyTheLatestDownload) {
  serve("slow/a.bin", "first");
  serve("slow/b.bin", "second");
  // The delays fix the order: b is cancelled at about 0.2 s and must report within 0.5 s more,
  // before a's answer at 1 s and long before b's own at 5 s.
  start({"--delay", "/slow/a.bin=1", "--delay", "/slow/b.bin=5"});
  Outcome a, b;
  downloader().download(server->url("slow/a.bin"), Folder::Documents, "a.bin", a.done());
  downloader().download(server->url("slow/b.bin"), Folder::Documents, "b.bin", b.done());
  nettest::stepFor(rt(), 0.2);
  downloader().cancel();
  // The second call must not fall back to the download started before b, which is still running; a
  // finishing normally below proves it.
  downloader().cancel();  // no current request any more: nothing happens
  ASSERT_TRUE(nettest::stepUntil(rt(), [&] { return b.calls > 0; }, 0.5)) << "the cancel waited for the server";
  // Still zero at this point, which shows that b's report came from the cancel and not from
  // waiting for both.
  EXPECT_EQ(a.calls, 0);
  ASSERT_TRUE(nettest::stepUntil(rt(), [&] { return a.calls > 0; }));
  nettest::stepFor(rt(), 0.1);

  EXPECT_EQ(b.calls, 1);
  EXPECT_FALSE(b.success);
  EXPECT_TRUE(printed("DOWNLOAD ALREADY CANCELLED"));
  EXPECT_FALSE(fs::exists(path(Folder::Documents, "b.bin")));
  EXPECT_EQ(a.calls, 1);
  EXPECT_TRUE(a.success);
  EXPECT_EQ(testing_support::readText(path(Folder::Documents, "a.bin")), "first");
  EXPECT_TRUE(server->records("errors.jsonl").empty()) << "a cancel is not a failure to report";
}

// The downloads share one downloader, so this checks that the end of one does not disturb the
// state of another that is still waiting.
TEST_F(DownloaderTest, FailingDownloadsLeaveARunningOneAloneAndReportOncePerRun) {
  serve("slow/a.bin", "kept going");
  start({"--delay", "/slow/a.bin=1"});
  Outcome a, b, c;
  downloader().download(server->url("slow/a.bin"), Folder::Documents, "a.bin", a.done());
  downloader().download(server->url("missing/b.bin"), Folder::Documents, "b.bin", b.done());
  downloader().download(server->url("missing/c.bin"), Folder::Documents, "c.bin", c.done());
  ASSERT_TRUE(nettest::stepUntil(rt(), [&] { return a.calls && b.calls && c.calls; }));
  nettest::stepFor(rt(), 0.2);

  EXPECT_TRUE(a.success);
  EXPECT_EQ(testing_support::readText(path(Folder::Documents, "a.bin")), "kept going");
  EXPECT_FALSE(b.success);
  EXPECT_FALSE(c.success);
  // The wait above made each count at least 1, so a sum of 3 means exactly one call each.
  EXPECT_EQ(a.calls + b.calls + c.calls, 3);
  // b and c both fail, but the second failure in the same run sends no further report.
  EXPECT_EQ(server->records("errors.jsonl").size(), 1u);
}

TEST_F(DownloaderTest, AnArchiveIsUnpackedIntoTheTargetFolder) {
  nettest::makeZip(root.path() + "/packs/p.zip", {{"pack/one.txt", "one"}, {"pack/sub/two.txt", "two"}});
  start();
  Outcome out;
  // The `true` asks for unpacking, and the empty braces leave out the progress callback.
  downloader().download(server->url("packs/p.zip"), Folder::Documents, "p", out.done(), {}, true);
  ASSERT_TRUE(nettest::stepUntil(rt(), [&] { return out.calls > 0; }));

  EXPECT_TRUE(out.success);
  // The entries keep their own paths below Documents. The name "p" is used for the archive and
  // does not become a folder around them.
  EXPECT_EQ(testing_support::readText(path(Folder::Documents, "pack/one.txt")), "one");
  EXPECT_EQ(testing_support::readText(path(Folder::Documents, "pack/sub/two.txt")), "two");
  // After a successful unpacking the archive is gone from both places it could have been kept.
  EXPECT_FALSE(fs::exists(path(Folder::Documents, "p.zip")));
  EXPECT_FALSE(fs::exists(path(Folder::Temporary, "p.zip")));
}

TEST_F(DownloaderTest, AnArchiveWithAnEntryOutsideTheFolderIsRefused) {
  // The good entry comes first on purpose: if entries were written one by one until the bad one,
  // fine.txt would be left behind.
  nettest::makeZip(root.path() + "/packs/bad.zip", {{"fine.txt", "fine"}, {"../escaped.txt", "evil"}});
  start();
  Outcome out;
  downloader().download(server->url("packs/bad.zip"), Folder::Documents, "bad", out.done(), {}, true);
  ASSERT_TRUE(nettest::stepUntil(rt(), [&] { return out.calls > 0; }));

  EXPECT_FALSE(out.success);
  EXPECT_TRUE(printed("Failed to unzip pack"));
  EXPECT_FALSE(fs::exists(path(Folder::Documents, "../escaped.txt")));
  EXPECT_FALSE(fs::exists(path(Folder::Documents, "fine.txt")));
  EXPECT_TRUE(fs::exists(path(Folder::Documents, "bad.zip"))) << "a refused archive stays for a look";
}

TEST_F(DownloaderTest, ATargetOutsideItsFolderMakesNoRequest) {
  serve("files/a.bin", "bytes");
  start();
  struct Case {
    Folder folder;
    std::string name;
  };
  // A climb out, an absolute path, a climb hidden in the middle (x/../../a.bin comes to ../a.bin),
  // a name with no file part, and a folder that is not for writing.
  for (const Case& c : {Case{Folder::Documents, "../a.bin"}, Case{Folder::Documents, "/tmp/a.bin"},
                        Case{Folder::Documents, "x/../../a.bin"}, Case{Folder::Documents, "dir/"},
                        Case{Folder::Resource, "a.bin"}}) {
    SCOPED_TRACE(c.name);
    Outcome out;
    downloader().download(server->url("files/a.bin"), c.folder, c.name, out.done());
    // A refusal still calls back, with false, so a caller waiting for the end is not left hanging.
    ASSERT_TRUE(nettest::stepUntil(rt(), [&] { return out.calls > 0; }));
    EXPECT_FALSE(out.success);
  }
  // Checked after the loop, so it covers the five cases together: the target is judged before the
  // network is used.
  EXPECT_TRUE(requestedUrls().empty());
  EXPECT_FALSE(fs::exists(path(Folder::Documents, "../a.bin")));
}

TEST_F(DownloaderTest, EachKindStopsAtItsLimitAndAPictureMustBeOneThatCanBeDecoded) {
  // 3 MiB lies between two limits: too much for a catalogue, accepted for a package.
  std::string big = nettest::patternBytes(3 << 20);
  serve("files/3mb.bin", big);
  ASSERT_TRUE(platform::pixels::savePng(platform::pixels::Bitmap(3, 3, {9, 9, 9, 255}), root.path() + "/files/pic.png"));
  std::string picture = testing_support::readText(root.path() + "/files/pic.png");
  serve("files/text.png", "<html>no picture here</html>");
  fs::copy_file(std::string(PELLOMAR_TEST_DIR) + "/fixtures/images/declares-20000x20000.png", root.path() + "/files/huge.png");
  // This address keeps sending without an end, so the limit has to act on the bytes as they
  // arrive; a check after completion would never run.
  start({"--endless", "/files/endless.bin"});
  struct Case {
    const char* what;
    const char* path;
    DownloadKind kind;
    // Points at `big` or `picture` above, which outlive the loop. The same pointer tells whether
    // success is expected and which bytes must be on disk.
    const std::string* stored;  // nullptr: refused
  } cases[] = {
      {"a catalogue over its limit", "files/3mb.bin", DownloadKind::Catalogue, nullptr},
      {"a package of that size", "files/3mb.bin", DownloadKind::Package, &big},
      {"an endless daily list", "files/endless.bin", DownloadKind::DailyList, nullptr},
      {"an endless picture", "files/endless.bin", DownloadKind::Picture, nullptr},
      {"a picture", "files/pic.png", DownloadKind::Picture, &picture},
      {"a picture too large to decode", "files/huge.png", DownloadKind::Picture, nullptr},
      {"a picture that is none", "files/text.png", DownloadKind::Picture, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Put back in each round, because an accepted download replaces it and the next refusal must
    // again find old bytes to keep.
    testing_support::writeText(path(Folder::Caches, "cache/file"), "old bytes");
    Outcome out;
    downloader().download(server->url(c.path), Folder::Caches, "cache/file", out.done(), {}, false, c.kind);
    ASSERT_TRUE(nettest::stepUntil(rt(), [&] { return out.calls > 0; }));
    EXPECT_EQ(out.success, c.stored != nullptr);
    EXPECT_EQ(testing_support::readText(path(Folder::Caches, "cache/file")), c.stored ? *c.stored : "old bytes");
    auto left = std::distance(fs::directory_iterator(path(Folder::Caches, "cache")), fs::directory_iterator());
    EXPECT_EQ(left, 1) << "a partial file was left behind";
  }
}

TEST_F(DownloaderTest, RedirectsFromTheMakersServerStayOnItsHost) {
  serve("files/a.bin", "bytes");
  start({"--redirect", "/away.bin=http://localhost:{{PORT}}/files/a.bin", "--redirect",
         "/back.bin=http://127.0.0.1:{{PORT}}/files/a.bin"});
  const std::string elsewhere = "http://localhost:" + std::to_string(server->port()) + "/back.bin";
  Outcome fromMaker, fromElsewhere;
  downloader().download(server->url("away.bin"), Folder::Documents, "maker.bin", fromMaker.done());
  downloader().download(elsewhere, Folder::Documents, "other.bin", fromElsewhere.done());
  ASSERT_TRUE(nettest::stepUntil(rt(), [&] { return fromMaker.calls && fromElsewhere.calls; }));
  EXPECT_FALSE(fromMaker.success);
  EXPECT_TRUE(printed("redirect refused"));
  EXPECT_FALSE(fs::exists(path(Folder::Documents, "maker.bin")));
  EXPECT_TRUE(fromElsewhere.success) << "another server may send us to another host";
  EXPECT_EQ(testing_support::readText(path(Folder::Documents, "other.bin")), "bytes");
}

}  // namespace
