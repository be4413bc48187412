/*
 * Stamps each effect with the clock passed to the constructor, then echoes it if it is a console
 * line, writes it to the open file and keeps it in memory. Without an open file the memory list
 * still fills.
 */
#include "platform/event_log.hpp"

#include <cmath>

namespace platform {

EventLog::~EventLog() {
  if (file_) std::fclose(file_);
}

bool EventLog::open(const std::string& path) {
  if (file_) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "w");
  return file_ != nullptr;
}

void EventLog::record(const std::string& kind, Json fields) {
  Json e = Json::object();
  e["t"] = std::round(now_() * 1000.0) / 1000.0;
  e["kind"] = kind;
  // Fields are merged last, so one named "t" or "kind" replaces the value set above; anything but
  // an object is ignored.
  if (fields.is_object())
    for (auto it = fields.begin(); it != fields.end(); ++it) e[it.key()] = it.value();
  if (kind == "console" && echoConsole && e.contains("line")) {
    std::fputs(e["line"].get<std::string>().c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
  if (file_) {
    // Invalid UTF-8 is replaced, since a strict dump would throw.
    std::string line = e.dump(-1, ' ', false, Json::error_handler_t::replace);
    std::fputs(line.c_str(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
  }
  // Moved only now, because the echo and the file needed it.
  entries_.push_back(std::move(e));
  // A long session must not grow without bound; older entries stay in the file.
  if (entries_.size() > 20000) entries_.erase(entries_.begin(), entries_.begin() + 10000);
}

std::vector<Json> EventLog::of(const std::string& kind) const {
  std::vector<Json> out;
  for (auto& e : entries_)
    if (e.value("kind", "") == kind) out.push_back(e);
  return out;
}

}  // namespace platform
