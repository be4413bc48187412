/*
 * Turns a dotted load name into a resource path, parses that file on first use and keeps the
 * result for later calls; a failed load stores nothing, so the next call tries again.
 */
#include "tamsel/data_modules.hpp"

#include "platform/files.hpp"
#include "tamsel/assert.hpp"

namespace tamsel {

DataModules::DataModules(platform::Run& run) : run_(run) {}

std::optional<std::string> DataModules::fileOf(const std::string& loadName) {
  std::string path;
  size_t start = 0;
  while (true) {
    size_t dot = loadName.find('.', start);
    std::string segment = loadName.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    // "a." is refused too: its last pass sees an empty segment after the dot.
    if (!platform::isPlainName(segment)) return std::nullopt;
    path += segment;
    if (dot == std::string::npos) break;
    path += '/';
    start = dot + 1;
  }
  return path + ".json";
}

Json& DataModules::require(const std::string& loadName) {
  auto it = loaded_.find(loadName);
  if (it != loaded_.end()) return it->second;
  auto file = fileOf(loadName);
  if (!file) assertionFailure("Data module name " + loadName + " is not a dotted path");
  auto value = run_.runtime().files().loadTable(*file, platform::Folder::Resource);
  if (!value) assertionFailure("Data module " + loadName + " not found or not valid JSON (" + *file + ")");
  // A std::map does not move its elements, so references handed out earlier stay valid as more
  // modules load.
  return loaded_.emplace(loadName, std::move(*value)).first->second;
}

bool DataModules::exists(const std::string& loadName) const {
  if (loaded_.count(loadName)) return true;
  auto file = fileOf(loadName);
  return file && run_.runtime().files().exists(*file, platform::Folder::Resource);
}

}  // namespace tamsel
