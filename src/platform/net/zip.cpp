/*
 * Unpacks a zip archive in two passes. The first reads the details of each entry, settles its
 * destination and checks names, encryption and declared sizes, collecting the result in a list of
 * plans. The second walks that list in archive order, creating folders and handing files to
 * extractOne, which counts the real bytes against both the declared size and a budget shared by
 * the whole archive. The first failure in either pass ends the work with its reason in the result.
 */
#include "platform/net/zip.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/files.hpp"
#include "platform/net/zip_api.hpp"

namespace fs = std::filesystem;

namespace platform::net {

namespace {

// Loaded by unzip before any archive is opened.
const ZipApi& libzip() { return *zipApi(); }

// Discarding closes the archive without writing anything back to it, which suits an archive that
// is only read.
struct ArchiveCloser {
  void operator()(zip_t* z) const { libzip().discard(z); }
};
struct EntryCloser {
  void operator()(zip_file_t* f) const { libzip().fclose(f); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;
using Entry = std::unique_ptr<zip_file_t, EntryCloser>;

struct Plan {
  std::string name;
  fs::path path;
  bool isDir = false;
  zip_uint64_t index = 0;
  std::uint64_t size = 0;  // unpacked, as the archive declares it
};

// Compares whole path components rather than text, so "/a/bc" is not inside "/a/b". The root
// counts as inside itself.
bool isInside(const fs::path& root, const fs::path& p) {
  auto r = root.begin(), e = root.end();
  auto q = p.begin();
  for (; r != e; ++r, ++q)
    if (q == p.end() || *r != *q) return false;
  return true;
}

// The checked destination of one entry, or no value when the entry must not be written.
std::optional<fs::path> destinationOf(const fs::path& root, const std::string& name, bool isDir) {
  if (!isSafeRelativePath(name)) return std::nullopt;
  std::error_code ec;
  // weakly_canonical follows links that already exist under the target folder.
  fs::path resolved = fs::weakly_canonical(root / name, ec);
  if (ec || !isInside(root, resolved)) return std::nullopt;
  // A folder entry may resolve to the target folder itself, but a file cannot take its place.
  if (!isDir && resolved == root) return std::nullopt;
  return resolved;
}

std::string zipError(zip_t* z) { return libzip().strerror(z); }

// Writes one entry; `budget` is what the archive may still unpack in all, and shrinks by what
// was written. An entry that unpacks to more than it declared is damaged.
std::optional<std::string> extractOne(zip_t* z, const Plan& p, std::uint64_t& budget) {
  Entry entry(libzip().fopenIndex(z, p.index, 0));
  if (!entry) return "cannot open entry " + p.name + ": " + zipError(z);
  std::error_code ec;
  fs::create_directories(p.path.parent_path(), ec);
  if (ec) return "cannot create folder for " + p.name + ": " + ec.message();
  // Bytes go to the temporary path first, so an older file at the destination stays whole until
  // the rename. If two entries share a path, the later one replaces the earlier.
  std::string tmp = temporaryPath(p.path.string(), "part");
  std::FILE* out = std::fopen(tmp.c_str(), "wb");
  if (!out) return "cannot write " + p.name;
  char buf[64 * 1024];
  bool ok = true;
  std::string why;
  std::uint64_t written = 0;
  for (;;) {
    zip_int64_t n = libzip().fread(entry.get(), buf, sizeof buf);
    if (n < 0) {
      ok = false;
      why = "damaged entry " + p.name + ": " + libzip().fileStrerror(entry.get());
      break;
    }
    if (n == 0) break;
    written += static_cast<std::uint64_t>(n);
    // Tested before the write, so the chunk that crosses a limit never reaches the disk. With a
    // declared size of 100, a first read of 101 bytes ends the entry.
    if (written > p.size || written > budget) {
      ok = false;
      why = "entry " + p.name + " unpacks to more than the archive says";
      break;
    }
    if (std::fwrite(buf, 1, static_cast<size_t>(n), out) != static_cast<size_t>(n)) {
      ok = false;
      why = "cannot write " + p.name;
      break;
    }
  }
  // Closing flushes what is still buffered, so a full disk may show only here. The file is closed
  // even after an earlier failure, whose reason is then kept.
  if (std::fclose(out) != 0 && ok) {
    ok = false;
    why = "cannot write " + p.name;
  }
  if (ok && std::rename(tmp.c_str(), p.path.c_str()) != 0) {
    ok = false;
    why = "cannot replace " + p.name;
  }
  if (!ok) {
    std::remove(tmp.c_str());
    return why;
  }
  // Only a stored file is charged to the budget; a failed one needs no charge because unzip stops
  // there.
  budget -= written;
  return std::nullopt;
}

}  // namespace

UnzipResult unzip(const std::string& archivePath, const std::string& targetDir, const UnzipLimits& limits) {
  UnzipResult result;
  if (!zipApi(&result.error)) return result;
  int err = 0;
  Archive z(libzip().open(archivePath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err));
  if (!z) {
    // With no archive handle to ask, the message has to be built from the bare error code, and the
    // temporary error object released afterwards.
    zip_error_t ze;
    libzip().errorInitWithCode(&ze, err);
    result.error = "cannot open archive " + archivePath + ": " + libzip().errorStrerror(&ze);
    libzip().errorFini(&ze);
    return result;
  }
  std::error_code ec;
  fs::create_directories(targetDir, ec);
  // Resolved in the same way as the entry destinations, since isInside compares the two component
  // by component and a link in the target path would otherwise make them differ.
  fs::path root = fs::weakly_canonical(fs::absolute(targetDir, ec), ec);
  if (ec || !fs::is_directory(root)) {
    result.error = "cannot create target folder " + targetDir;
    return result;
  }

  std::vector<Plan> plan;
  zip_int64_t count = libzip().getNumEntries(z.get(), 0);
  if (count < 0 || static_cast<std::uint64_t>(count) > limits.maxEntries) {
    result.error = "archive holds more than " + std::to_string(limits.maxEntries) + " entries";
    return result;
  }
  std::uint64_t total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    if (libzip().statIndex(z.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
        !(st.valid & ZIP_STAT_NAME)) {
      result.error = "unreadable entry " + std::to_string(i) + ": " + zipError(z.get());
      return result;
    }
    std::string name = st.name;
    bool isDir = !name.empty() && name.back() == '/';
    // A trailing "/" marks a folder. It is cut off for the path check, while messages and the plan
    // keep the name as the archive gives it.
    std::string clean = isDir ? name.substr(0, name.size() - 1) : name;
    auto dest = destinationOf(root, clean, isDir);
    if (!dest) {
      result.error = "refused entry outside the target folder: " + name;
      return result;
    }
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
      result.error = "encrypted entry: " + name;
      return result;
    }
    if (!isDir) {
      // The limits below and the check in extractOne rest on these figures, so an entry that lacks
      // either size is refused.
      if (!(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_COMP_SIZE)) {
        result.error = "entry without sizes: " + name;
        return result;
      }
      total += st.size;
      // The single size is tested as well because the sum can wrap around: a total of 1 plus a
      // size of 2^64 - 1 gives 0, which would pass the second test alone.
      if (st.size > limits.maxTotalBytes || total > limits.maxTotalBytes) {
        result.error = "archive unpacks to more than " + std::to_string(limits.maxTotalBytes) + " bytes";
        return result;
      }
      // With the default limits, 2097152 bytes packed into 10000 are refused, since 200 * 10000 is
      // only 2000000. A packed size of 0 counts as 1.
      if (st.size > limits.ratioFloorBytes &&
          static_cast<double>(st.size) > limits.maxRatio * static_cast<double>(std::max<zip_uint64_t>(st.comp_size, 1))) {
        result.error = "entry " + name + " is packed too densely to be real content";
        return result;
      }
    }
    plan.push_back({name, *dest, isDir, static_cast<zip_uint64_t>(i), isDir ? 0 : st.size});
  }

  // Nothing has been written up to this point; from here on a failure leaves the files already
  // stored in place.
  std::uint64_t budget = limits.maxTotalBytes;
  for (const auto& p : plan) {
    if (p.isDir) {
      fs::create_directories(p.path, ec);
      if (ec) {
        result.error = "cannot create folder " + p.name + ": " + ec.message();
        return result;
      }
      continue;
    }
    if (auto why = extractOne(z.get(), p, budget)) {
      result.error = *why;
      return result;
    }
    result.files.push_back(p.name);
  }
  result.ok = true;
  return result;
}

}  // namespace platform::net
