#pragma once
// tamsel.logger: the one logging facility. Five levels, a level per tag ("channel") over a
// global level, one console line per call (three for highlighted errors and warnings) ending in
// the caller's place, and a history of the ten latest calls for error reports.
//
// Values: any number of values convertible to Json. A Json null, an empty std::optional and
// std::nullopt are "absent": the values of a call end at the first absent one.
#include <map>
#include <optional>
#include <source_location>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/json.hpp"
#include "platform/run.hpp"

namespace tamsel {

using platform::Json;

enum class Level { ERROR = 0, WARNING = 1, LOG = 2, DEBUG = 3, DUMP = 4 };

namespace detail {
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
}  // namespace detail

// A value as the logger takes it; absent values become null.
template <class T>
Json logValue(const T& v) {
  if constexpr (detail::IsOptional<T>::value) {
    return v ? logValue(*v) : Json();
  } else if constexpr (std::is_same_v<T, std::nullopt_t>) {
    return Json();
  } else {
    return Json(v);
  }
}

// The place of a call: source file, function (may be empty) and line. The texts are static.
struct CallSite {
  const char* file = "";
  const char* function = "";
  unsigned line = 0;
  static CallSite from(const std::source_location& l) { return {l.file_name(), l.function_name(), l.line()}; }
};

// A tag together with the place of the call that gave it (taken where the call is written).
struct LogTag {
  template <class T>
  LogTag(const T& tag, std::source_location where = std::source_location::current())
      : value(logValue(tag)), where(CallSite::from(where)) {}
  // A tag with a place given by the caller (wrappers that log for their own callers).
  LogTag(Json tag, CallSite site) : value(std::move(tag)), where(site) {}
  Json value;
  CallSite where;
};

class Logger {
 public:
  explicit Logger(platform::Run& run);

  static constexpr std::size_t HISTORY_MAX = 10;
  // "error", "warning", "log", "debug", "dump", by level number.
  static const char* const LEVEL_TEXTS[5];
  // The version line `init` prints.
  static constexpr const char* VERSION = "LOGGER version 1.2 (2019-02-27)";

  template <class... V>
  void log(LogTag tag, const V&... values) { write(Level::LOG, tag, {logValue(values)...}); }
  template <class... V>
  void debug(LogTag tag, const V&... values) { write(Level::DEBUG, tag, {logValue(values)...}); }
  template <class... V>
  void dump(LogTag tag, const V&... values) { write(Level::DUMP, tag, {logValue(values)...}); }
  template <class... V>
  void warning(LogTag tag, const V&... values) { write(Level::WARNING, tag, {logValue(values)...}); }
  template <class... V>
  void error(LogTag tag, const V&... values) { write(Level::ERROR, tag, {logValue(values)...}); }
  // One call at a level: printed when the level passes, always added to the history.
  void write(Level level, const LogTag& tag, std::vector<Json> values);

  // Sets the global level (0..4); with override first drops every channel level. A bad level
  // is reported as the logger's own error and changes nothing.
  void setGlobalLogLevel(const Json& level, bool override = false,
                         std::source_location where = std::source_location::current());
  // Sets the level of one channel (a tag); a bad level is reported and changes nothing.
  void setLogLevel(const Json& level, const Json& channel,
                   std::source_location where = std::source_location::current());
  // Prints the version line and applies {highlight_warnings, highlight_errors, log_levels}.
  void init(const Json& options, std::source_location where = std::source_location::current());
  void printLogLevels();

  // The level in force for a tag: its channel level, else the global level.
  int levelFor(const std::string& tag) const;
  int globalLevel() const { return levels_.at("_GLOBAL"); }
  // The ten latest calls, oldest first; the same list object for the whole run.
  const std::vector<std::string>& getHistory() const { return history_; }
  // The text without the source base path (and without that path's "@" characters); the text
  // unchanged until a call from the entry scripts has fixed the base path.
  std::string trim(const std::string& text) const;
  const std::optional<std::string>& basePath() const { return basePath_; }

 private:
  void fixBasePath(const CallSite& where);
  std::string callerSuffix(const CallSite& where) const;
  void internalError(const std::string& message, const CallSite& where);
  static bool validLevel(const Json& level);

  platform::Run& run_;
  std::map<std::string, int> levels_{{"_GLOBAL", static_cast<int>(Level::LOG)}};
  bool highlightWarnings_ = true, highlightErrors_ = true;
  std::vector<std::string> history_;
  std::optional<std::string> basePath_;
};

}  // namespace tamsel
