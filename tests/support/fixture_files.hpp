#pragma once
// Small helpers for tests that lay out files and read what a run printed.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/json.hpp"
#include "platform/runtime.hpp"

namespace testing_support {

// Writes a file whole, making its folders.
inline void writeText(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Lays out in `dir` a resource folder that is the game's own but for configuration/app.json,
// which `change` may edit; answers dir.
inline std::string resourcesWithAppConfig(const std::string& dir, const std::function<void(platform::Json&)>& change) {
  namespace fs = std::filesystem;
  for (auto& entry : fs::directory_iterator(PELLOMAR_RESOURCE_DIR))
    if (entry.path().filename() != "configuration")
      fs::create_symlink(entry.path(), fs::path(dir) / entry.path().filename());
  auto config = platform::Json::parse(readText(std::string(PELLOMAR_RESOURCE_DIR) + "/configuration/app.json"));
  change(config);
  writeText((fs::path(dir) / "configuration" / "app.json").string(), config.dump(2));
  return dir;
}

// The console lines of a run, in order.
inline std::vector<std::string> consoleLines(platform::Runtime& rt) {
  std::vector<std::string> out;
  for (auto& e : rt.log().of("console")) out.push_back(e["line"].get<std::string>());
  return out;
}

inline bool printed(platform::Runtime& rt, const std::string& part) {
  for (auto& l : consoleLines(rt))
    if (l.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace testing_support
