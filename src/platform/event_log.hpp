#pragma once
// The run's record of observable effects (scene entered, sound started, URL opened, alert
// shown, HTTP request, console line), kept in memory and, when a file is given, written as
// one JSON line each.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/json.hpp"

namespace platform {

class EventLog {
 public:
  explicit EventLog(std::function<double()> now) : now_(std::move(now)) {}
  ~EventLog();
  // Starts writing to a file (created anew); false when it cannot be opened.
  bool open(const std::string& path);
  // Records an effect: {"t": ms, "kind": kind, ...fields}.
  void record(const std::string& kind, Json fields = Json::object());
  const std::vector<Json>& entries() const { return entries_; }
  // The entries of one kind.
  std::vector<Json> of(const std::string& kind) const;
  // Echo console lines to stdout (the window and headless program do; tests don't).
  bool echoConsole = false;

 private:
  std::function<double()> now_;
  std::vector<Json> entries_;
  std::FILE* file_ = nullptr;
};

}  // namespace platform
