#pragma once
// Unpacking of zip archives into a folder, with every entry name checked first.
#include <string>
#include <vector>

namespace platform::net {

struct UnzipResult {
  bool ok = false;
  std::string error;               // why it failed; empty on success
  std::vector<std::string> files;  // entry names of the files written, in archive order
};

// Unpacks archivePath into targetDir (created when missing), making sub-folders as needed.
// Every entry name is checked before anything is written: an absolute name, a ".." segment,
// a backslash, or a name whose path would leave targetDir (also through a symbolic link
// already in it) refuses the whole archive with nothing written. Each file is written to a
// temporary file and renamed into place. A failure part-way (a damaged entry, a full disk)
// answers ok = false with the files written before it listed.
UnzipResult unzip(const std::string& archivePath, const std::string& targetDir);

}  // namespace platform::net
