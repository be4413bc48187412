#pragma once
// The game's folders: the read-only resources and, under one data folder per user, the
// documents, application-support, temporary and caches folders.
#include <optional>
#include <string>
#include <vector>

#include "platform/json.hpp"

namespace platform {

enum class Folder { Resource, Documents, ApplicationSupport, Temporary, Caches };

// Parses "resource", "documents", "applicationSupport", "temporary", "caches".
std::optional<Folder> folderFromName(const std::string& name);

class Files {
 public:
  Files(std::string resourceDir, std::string dataDir);

  const std::string& resourceDir() const { return resourceDir_; }
  const std::string& dataDir() const { return dataDir_; }
  std::string folderPath(Folder f) const;

  // Path of a file in a folder; for a resource that does not exist, no path.
  std::optional<std::string> pathForFile(const std::string& name, Folder f) const;

  bool exists(const std::string& name, Folder f) const;
  std::optional<std::string> read(const std::string& name, Folder f) const;
  // Written whole to a temporary file and renamed over the old one. False on any failure, in
  // which case the old file is as it was. Resources are read-only: always false.
  bool write(const std::string& name, Folder f, const std::string& bytes) const;
  bool remove(const std::string& name, Folder f) const;
  bool makeDirectory(const std::string& name, Folder f) const;
  // Names in a folder (not recursive), sorted; empty when it does not exist.
  std::vector<std::string> list(const std::string& name, Folder f) const;

  // Removes the stale temporaries (see removeStaleTemporaries below) in the documents,
  // application-support, temporary and caches folders; answers how many were removed.
  std::size_t removeStaleTemporaries() const;

  // The whole-table loader: the JSON value in a file, or no value for a missing, unopenable
  // or invalid file. Logs nothing.
  std::optional<Json> loadTable(const std::string& name, Folder f = Folder::Documents) const;
  // The whole-table saver: the JSON text of a value, written as write() does.
  bool saveTable(const Json& value, const std::string& name, Folder f = Folder::Documents) const;

 private:
  std::string resourceDir_;
  std::string dataDir_;
};

// A temporary name beside `path` in the game's own scheme: path, ".", kind ("tmp" for saves,
// "part" for downloads and unpacking), the process id, "_" and a counter of the process.
std::string temporaryPath(const std::string& path, const std::string& kind = "tmp");
// Removes the files under `dir` (sub-folders included) whose names follow that scheme and
// whose process is no longer running: what a kill during a save or a download leaves. Links
// are not followed. Answers the number of files removed.
std::size_t removeStaleTemporaries(const std::string& dir);

// Atomic write of a whole file at an absolute path: temporary file, flush, rename.
bool writeFileAtomic(const std::string& path, const std::string& bytes);
std::optional<std::string> readFileBytes(const std::string& path);

// True when a name taken from outside data is a plain relative path that stays inside its
// folder: not empty, not absolute, no ".." segment, no backslash or NUL.
bool isSafeRelativePath(const std::string& name);
// True for a single file name: a safe relative path without any "/".
bool isPlainName(const std::string& name);

// Test seam: when set, atomic writes stop right before the rename (simulating a crash).
void setInterruptWritesBeforeRename(bool on);

}  // namespace platform
