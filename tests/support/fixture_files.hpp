#pragma once
// Small helpers for tests that lay out files and read what a run printed.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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
