/*
 * Works out where the resources may lie from the folder of the executable, then picks the first
 * candidate that holds the configuration file. The three steps are separate, so a caller passes
 * each result on to the next.
 */
#include "platform/host/resource_folder.hpp"

#include <SDL.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace platform::host {

namespace {

// Two names of one folder, whatever links or "." segments either takes.
bool sameFolder(const std::string& a, const std::string& b) {
  std::error_code ec;
  // An unknown, empty folder matches nothing, so it is not taken for the build folder.
  return !a.empty() && !b.empty() && fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec) && !ec;
}

}  // namespace

std::string executableFolder() {
  char* base = SDL_GetBasePath();
  if (!base) return "";
  std::string folder = base;
  // SDL hands over ownership of the text, so it is freed once copied.
  SDL_free(base);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::vector<std::string> resourceFolderCandidates(const std::string& executableFolder) {
  if (sameFolder(executableFolder, PELLOMAR_BUILD_DIR)) return {PELLOMAR_RESOURCE_DIR};
  std::vector<std::string> out;
  if (!executableFolder.empty()) {
    out.push_back(executableFolder + "/resources");
    // Resolves ".." in the text alone, without following links.
    out.push_back((fs::path(executableFolder) / PELLOMAR_RESOURCES_FROM_BIN).lexically_normal().string());
  }
  out.push_back(PELLOMAR_INSTALLED_RESOURCES);
  return out;
}

std::optional<std::string> findResourceFolder(const std::vector<std::string>& candidates) {
  for (auto& folder : candidates) {
    std::error_code ec;
    if (fs::is_regular_file(fs::path(folder) / "configuration" / "app.json", ec)) return folder;
  }
  return std::nullopt;
}

}  // namespace platform::host
