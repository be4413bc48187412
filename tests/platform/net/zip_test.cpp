/*
 * Tests unzip against real archives built in a temporary directory: normal unpacking, names that
 * would escape the target, damaged data and size limits. Each test writes an archive, unpacks it,
 * then compares the reported result with a listing of what is really on disk. The fixture keeps a
 * second folder beside the target, so that a write leaving the target can be noticed.
 */
#include "platform/net/zip.hpp"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <stdexcept>

#include "platform/files.hpp"
#include "platform/net/maker_server.hpp"
#include "tamsel/net_support.hpp"

namespace fs = std::filesystem;
using platform::readFileBytes;
using platform::net::unzip;

namespace {

struct Item {
  std::string name;
  std::string bytes;  // ignored for names ending in "/"
};

// Writes an archive with exactly the given entry names, stored uncompressed.
void makeZip(const std::string& path, const std::vector<Item>& items) {
  int err = 0;
  // Truncating lets a test build one archive after another at the same path.
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!z) throw std::runtime_error("zip_open failed");
  for (const auto& it : items) {
    zip_int64_t idx;
    if (!it.name.empty() && it.name.back() == '/') {
      idx = zip_dir_add(z, it.name.c_str(), ZIP_FL_ENC_UTF_8);
    } else {
      // The final 0 leaves the bytes owned by the caller, and libzip reads them only in zip_close,
      // so items must stay alive and unchanged until then.
      zip_source_t* src = zip_source_buffer(z, it.bytes.data(), it.bytes.size(), 0);
      idx = zip_file_add(z, it.name.c_str(), src, ZIP_FL_ENC_UTF_8);
      // A successful add hands the source to the archive; after a failed one it still belongs to
      // the caller.
      if (idx < 0) zip_source_free(src);
      else zip_set_file_compression(z, static_cast<zip_uint64_t>(idx), ZIP_CM_STORE, 0);
    }
    if (idx < 0) throw std::runtime_error("cannot add " + it.name + ": " + zip_strerror(z));
  }
  if (zip_close(z) != 0) throw std::runtime_error("zip_close failed");
}

// Lists paths relative to dir in sorted order, folders marked by a trailing slash. The error code
// makes a missing dir give an empty list instead of an exception. A link to a folder is listed as
// a folder but not entered.
std::vector<std::string> filesUnder(const std::string& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto& e : fs::recursive_directory_iterator(dir, ec))
    out.push_back(e.path().lexically_relative(dir).string() + (e.is_directory() ? "/" : ""));
  std::sort(out.begin(), out.end());
  return out;
}

// The paths are built from tmp, so tmp must stay declared first. SetUp creates only the outside
// folder; a test that needs the target beforehand makes it itself.
class ZipTest : public ::testing::Test {
 protected:
  nettest::TempDir tmp;
  std::string archive = tmp.path() + "/pack.zip";
  std::string target = tmp.path() + "/inside/pack";
  std::string outside = tmp.path() + "/outside";
  void SetUp() override { fs::create_directories(outside); }
};

TEST_F(ZipTest, UnpacksFilesAndFoldersReplacingOlderOnes) {
  std::string binary = nettest::patternBytes(70000);
  makeZip(archive, {{"info.json", "{\"id\":\"p1\"}"},
                    {"images/", ""},
                    {"images/big/cat.png", binary},
                    {"empty/", ""},
                    {"./sounds/cat.ogg", "ogg"}});
  nettest::writeFile(target + "/info.json", "old");

  auto r = unzip(archive, target);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(r.error.empty());
  // Reported files keep archive order and their stored spelling, including the leading "./", and
  // folders are left out. The listing below shows the same entry on disk as sounds/cat.ogg.
  EXPECT_EQ(r.files, (std::vector<std::string>{"info.json", "images/big/cat.png", "./sounds/cat.ogg"}));
  EXPECT_EQ(readFileBytes(target + "/info.json"), "{\"id\":\"p1\"}");
  EXPECT_EQ(readFileBytes(target + "/images/big/cat.png"), binary);
  EXPECT_EQ(filesUnder(target),
            (std::vector<std::string>{"empty/", "images/", "images/big/", "images/big/cat.png",
                                      "info.json", "sounds/", "sounds/cat.ogg"}));
}

// One bad name refuses the whole archive before anything is written, inside or outside.
TEST_F(ZipTest, RefusesArchivesWithEntriesLeavingTheTarget) {
  fs::create_directories(target);
  // Through this link, link/escape.txt would land outside although its name holds no "..".
  fs::create_directory_symlink(outside, target + "/link");
  // Not every name here would leave the target: sub//escape.txt and "." resolve within it and must
  // be refused all the same.
  const std::vector<std::string> bad = {
      "../escape.txt",
      "sub/../../escape.txt",
      "../outside/escape.txt",
      outside + "/absolute.txt",
      "/escape.txt",
      "sub\\..\\..\\escape.txt",
      "link/escape.txt",
      "sub//escape.txt",
      ".",
  };
  for (const auto& name : bad) {
    SCOPED_TRACE(name);
    // The bad name stands between two good ones, so checking names only while unpacking would
    // leave good.txt behind and fail the listing below.
    makeZip(archive, {{"good.txt", "fine"}, {name, "bad"}, {"after.txt", "fine"}});
    auto r = unzip(archive, target);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(name), std::string::npos) << r.error;
    EXPECT_TRUE(r.files.empty());
    EXPECT_EQ(filesUnder(target), std::vector<std::string>{"link/"});
    EXPECT_TRUE(filesUnder(outside).empty());
    EXPECT_TRUE(filesUnder(tmp.path() + "/inside") == std::vector<std::string>({"pack/", "pack/link/"}));
    EXPECT_FALSE(fs::exists("/escape.txt"));
  }
}

TEST_F(ZipTest, BrokenArchivesFailWithAReason) {
  nettest::writeFile(archive, "this is not a zip archive");
  auto notZip = unzip(archive, target);
  EXPECT_FALSE(notZip.ok);
  EXPECT_FALSE(notZip.error.empty());

  auto missing = unzip(tmp.path() + "/none.zip", target);
  EXPECT_FALSE(missing.ok);
  EXPECT_FALSE(missing.error.empty());
  // Holds whether the target was never created or was created and left empty.
  EXPECT_TRUE(filesUnder(target).empty());

  // A damaged entry (its bytes no longer match the checksum) is reported, not written;
  // the entries before it are listed as written.
  std::string payload(5000, 'A');
  makeZip(archive, {{"first.txt", "ok"}, {"second.bin", payload}});
  std::string bytes = *readFileBytes(archive);
  // Entries are stored uncompressed, so the payload appears verbatim in the archive. Changing one
  // byte keeps the structure and the recorded checksum intact, and only the contents disagree.
  size_t at = bytes.find(payload);
  ASSERT_NE(at, std::string::npos);
  bytes[at + 100] = 'B';
  nettest::writeFile(archive, bytes);
  auto damaged = unzip(archive, target);
  EXPECT_FALSE(damaged.ok);
  EXPECT_NE(damaged.error.find("second.bin"), std::string::npos) << damaged.error;
  EXPECT_EQ(damaged.files, std::vector<std::string>{"first.txt"});
  EXPECT_EQ(filesUnder(target), std::vector<std::string>{"first.txt"});
}

// Each limit is tried on its own: three entries pass where four fail, and two files of 6000 bytes
// exceed 10000 together though neither does alone. Under the default limits 4 MiB of zeros is
// refused as too dense while 512 KiB of zeros passes, so density alone does not decide.
TEST_F(ZipTest, ArchivesBeyondTheirLimitsAreRefusedBeforeAnythingIsWritten) {
  platform::net::UnzipLimits few, small;
  few.maxEntries = 3;
  small.maxTotalBytes = 10000;
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> entries;
    platform::net::UnzipLimits limits;
    const char* error;  // empty: unpacked
  } cases[] = {
      {"entries at the limit", {{"a", "1"}, {"b", "2"}, {"c", "3"}}, few, ""},
      {"too many entries", {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}}, few, "more than 3 entries"},
      {"too large in all",
       {{"a", nettest::patternBytes(6000)}, {"b", nettest::patternBytes(6000, 2)}},
       small,
       "more than 10000 bytes"},
      {"packed too densely", {{"zeros.bin", std::string(4 << 20, '\0')}}, {}, "too densely"},
      {"small and dense", {{"zeros.bin", std::string(512 << 10, '\0')}}, {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Starting without a target makes the final count cover this case only.
    fs::remove_all(target);
    // This is the helper from nettest, not the one above, which stores entries uncompressed and so
    // could not make a densely packed archive.
    nettest::makeZip(archive, c.entries);
    auto r = unzip(archive, target, c.limits);
    EXPECT_EQ(r.ok, !*c.error);
    // An empty expected text is found in any string, so this check matters only for refused
    // archives.
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    EXPECT_EQ(filesUnder(target).size(), *c.error ? 0u : c.entries.size());
  }
}

}  // namespace
