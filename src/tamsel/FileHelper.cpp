/*
 * Checks, creates and clears files and folders by way of pathIn(), which tidies a name, tests that
 * it stays inside its folder and only then joins it to the folder's path. A refused name yields no
 * value, and the callers then leave the disk alone.
 */
#include "tamsel/FileHelper.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tamsel/logger.hpp"

namespace fs = std::filesystem;

namespace tamsel {

using platform::Folder;

namespace {

constexpr const char* kTag = "FileHelper";

// "a//b/" -> "a/b": repeated and trailing separators say nothing more to the file system. A
// leading one stays, so that an absolute name is still seen as one.
std::string collapseSeparators(const std::string& name) {
  // "//a//b/" gives "/a/b". A lone "/" stays, thanks to the size test in the second loop.
  std::string out;
  for (char c : name)
    if (c != '/' || out.empty() || out.back() != '/') out += c;
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

}  // namespace

FileHelper::FileHelper(platform::Run& run) : run_(run) {}

std::optional<std::string> FileHelper::pathIn(const std::string& name, Folder folder) const {
  std::string clean = collapseSeparators(name);
  if (!platform::isSafeRelativePath(clean)) {
    run_.use<Logger>().warning(kTag, "refusing a name that leaves its folder:", name);
    return std::nullopt;
  }
  return run_.runtime().files().folderPath(folder) + "/" + clean;
}

bool FileHelper::fileExist(const std::optional<std::string>& dirName, const std::string& fileName, Folder folder) {
  // With "ads/img/" and "x.png" this gives "ads/img//x.png", which pathIn() turns into
  // "ads/img/x.png".
  std::string name = dirName ? *dirName + "/" + fileName : fileName;
  auto path = pathIn(name, folder);
  bool exists = false;
  if (path) {
    std::error_code ec;
    // The first test rules out folders, the second files that exist but cannot be read.
    exists = fs::is_regular_file(*path, ec) && std::ifstream(*path, std::ios::binary).is_open();
  }
  run_.use<Logger>().dump(kTag, "file", name, " does exist: ", exists);
  return exists;
}

void FileHelper::removeFilesFromDir(const std::string& dirName, Folder folder, const std::vector<std::string>& keep) {
  if (folder == Folder::Resource) return;
  auto path = pathIn(dirName, folder);
  std::error_code ec;
  if (!path || !fs::is_directory(*path, ec)) return;
  // Names are gathered first, because removing entries during the walk could change what the
  // iterator still sees.
  std::vector<fs::path> doomed;
  for (const auto& entry : fs::directory_iterator(*path, ec)) {
    std::string name = entry.path().filename().string();
    if (std::find(keep.begin(), keep.end(), name) == keep.end()) doomed.push_back(entry.path());
  }
  // fs::remove deletes a file, a symbolic link itself, or an empty folder, and nothing else.
  for (const auto& p : doomed) fs::remove(p, ec);
}

void FileHelper::createDirectoryIfNeeded(const std::string& dirName, Folder folder) {
  if (folder == Folder::Resource) return;
  auto path = pathIn(dirName, folder);
  std::error_code ec;
  if (path) fs::create_directory(*path, ec);
}

std::string FileHelper::setupTargetDir(const std::string& baseDir, const std::string& dir, Folder folder) {
  // The outer folder comes first, since each call makes one level only. The answer is the same
  // when creation fails.
  createDirectoryIfNeeded(baseDir, folder);
  createDirectoryIfNeeded(baseDir + "/" + dir, folder);
  return baseDir + "/" + dir + "/";
}

}  // namespace tamsel
