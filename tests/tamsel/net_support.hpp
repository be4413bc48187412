#pragma once
// Support for the framework's network tests: a run whose settings point at a local maker's
// server, driven frame by frame until something has happened.
#include <zip.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/maker_server.hpp"
#include "platform/runtime.hpp"
#include "support/test_run.hpp"

namespace nettest {

// Runs frames (each also polls the HTTP client) until done() or a wall-clock guard runs out.
inline bool stepUntil(platform::Runtime& rt, const std::function<bool()>& done, double seconds = 10) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done() && std::chrono::steady_clock::now() < end) {
    rt.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

// Runs frames for a stretch of wall-clock time (to see that nothing more arrives).
inline void stepFor(platform::Runtime& rt, double seconds) {
  stepUntil(rt, [] { return false; }, seconds);
}

// True when any recorded effect of the run (console lines, requests, ...) holds the text.
inline bool eventLogHolds(platform::Runtime& rt, const std::string& text) {
  for (const auto& e : rt.log().entries())
    if (e.dump().find(text) != std::string::npos) return true;
  return false;
}

// Writes a zip archive holding the given (name, bytes) entries.
inline void makeZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  int err = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!z) throw std::runtime_error("zip_open failed");
  for (const auto& [name, bytes] : entries) {
    zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
    if (zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8) < 0) {
      zip_source_free(src);
      throw std::runtime_error("cannot add " + name);
    }
  }
  if (zip_close(z) != 0) throw std::runtime_error("zip_close failed");
}

}  // namespace nettest
