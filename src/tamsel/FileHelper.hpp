#pragma once
// tamsel.FileHelper: small file operations for caches: whether a file exists, making a cache's
// folders, clearing a folder but for named files. Names may come from remote data, so a
// directory or file name that would leave its folder (absolute, ".." segments, backslashes) is
// refused: nothing is done and fileExist answers false. The resource folder is never changed.
#include <optional>
#include <string>
#include <vector>

#include "platform/files.hpp"
#include "platform/run.hpp"

namespace tamsel {

class FileHelper {
 public:
  explicit FileHelper(platform::Run& run);

  // True when "<dirName>/<fileName>" (or fileName alone) in the folder opens for reading.
  // A doubled "/" (dirName as setupTargetDir answers it) is accepted.
  bool fileExist(const std::optional<std::string>& dirName, const std::string& fileName, platform::Folder folder);
  // Removes every entry of the directory whose name is not in `keep`; a sub-folder that is not
  // empty stays. A directory that cannot be entered: nothing happens.
  void removeFilesFromDir(const std::string& dirName, platform::Folder folder,
                          const std::vector<std::string>& keep = {});
  // Creates the directory (its last level only) when it is missing.
  void createDirectoryIfNeeded(const std::string& dirName, platform::Folder folder);
  // Creates baseDir and baseDir/dir when missing and answers "<baseDir>/<dir>/".
  std::string setupTargetDir(const std::string& baseDir, const std::string& dir, platform::Folder folder);

 private:
  // The full path of a name inside the folder, or no value when the name would leave it.
  std::optional<std::string> pathIn(const std::string& name, platform::Folder folder) const;

  platform::Run& run_;
};

}  // namespace tamsel
