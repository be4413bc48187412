#pragma once
// Unpacking of zip archives into a folder, with every entry name checked first.
#include <cstdint>
#include <string>
#include <vector>

namespace platform::net {

struct UnzipResult {
  bool ok = false;
  std::string error;               // why it failed; empty on success
  std::vector<std::string> files;  // entry names of the files written, in archive order
};

// What an archive may hold. An archive beyond any of them is refused before anything is
// written; the sizes are checked again while unpacking, since the archive's own figures may lie.
struct UnzipLimits {
  std::size_t maxEntries = 10000;
  std::uint64_t maxTotalBytes = std::uint64_t{1} << 30;  // unpacked, all entries together
  // Unpacked over packed size, for each entry of more than ratioFloorBytes unpacked (small
  // files of repeated bytes compress far better than any real content of that size).
  double maxRatio = 200;
  std::uint64_t ratioFloorBytes = std::uint64_t{1} << 20;
};

// Unpacks archivePath into targetDir (created when missing), making sub-folders as needed.
// Every entry name is checked before anything is written: an absolute name, a ".." segment,
// a backslash, or a name whose path would leave targetDir (also through a symbolic link
// already in it) refuses the whole archive with nothing written. Each file is written to a
// temporary file and renamed into place. A failure part-way (a damaged entry, a full disk)
// answers ok = false with the files written before it listed.
UnzipResult unzip(const std::string& archivePath, const std::string& targetDir, const UnzipLimits& limits = {});

}  // namespace platform::net
