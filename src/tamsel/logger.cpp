/*
 * Turns log calls into tagged console lines, filtered by a level per tag, and keeps a bounded
 * history. write() does the main work: it cuts the value list, compares the message's level with
 * the tag's, renders the values and adds the call site. The levels sit in levels_ under "user_"
 * plus the tag, with "_GLOBAL" for tags that have none of their own; init() and the two setters
 * change them. Bad arguments are reported through internalError(), which bypasses both levels and
 * history.
 */
#include "tamsel/logger.hpp"

#include <cmath>

#include "tamsel/device.hpp"
#include "tamsel/value_text.hpp"

namespace tamsel {

using platform::textOf;

// Indexed by the numeric level, 0 to 4, like kPrefixes; a further level needs an entry in both and
// a wider range in validLevel().
const char* const Logger::LEVEL_TEXTS[5] = {"error", "warning", "log", "debug", "dump"};

namespace {

constexpr const char* kPrefixes[5] = {"/ERROR:   ", "/WARNING:  ", "/LOG:   ", "/DEBUG:   ", "/DUMP:   "};
constexpr const char* kIndent = "    ";
// The entry scripts, named with their place in the source tree, so that the base path they fix
// is the project's root and every other file prints as its path from there.
constexpr const char* kEntryScripts[] = {"src/app/main.cpp", "src/app/config.cpp"};

// One line per entry, nested values indented under their key; built in one pass, since a
// value from a file can be nested deeply.
std::string listing(const Json& v) {
  std::string out;
  // The loop includes depth itself, so depth 0 gives four spaces and depth 2 gives twelve.
  auto indent = [&](int depth) {
    for (int i = 0; i <= depth; ++i) out += kIndent;
  };
  // The first callback leaves the brace of a nested value open; the second writes the closing one.
  walkEntries(
      v,
      [&](const std::string& key, const Json& value, int depth) {
        indent(depth);
        out += "[" + key + "] => ";
        if (isStructured(value)) out += identityText(value) + " {\n";
        else
          out += "(" + typeName(value) + ") " + (value.is_string() ? quoted(value.get<std::string>()) : textOf(value)) +
                 "\n";
      },
      [&](int depth) {
        indent(depth);
        out += "}\n";
      });
  return out;
}

// A structured value ends its block with a newline and a plain one gets a trailing space, which
// keeps several values of one call apart.
std::string valueText(const Json& v) {
  if (isStructured(v)) return " " + identityText(v) + " {\n" + listing(v) + "}\n";
  return textOf(v) + " ";
}

// "void a::B::c(int) const" -> "a::B::c": the name without return type and parameters.
std::string shortFunction(const std::string& full) {
  auto paren = full.find('(');
  std::string head = paren == std::string::npos ? full : full.substr(0, paren);
  // Spaces inside template brackets do not separate: in "std::map<int, X> a::f(int)" the last
  // space at depth 0 stands before a::f, so "a::f" is left.
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < head.size(); ++i) {
    if (head[i] == '<') ++depth;
    else if (head[i] == '>') --depth;
    else if (head[i] == ' ' && depth == 0) start = i + 1;
  }
  return head.substr(start);
}

void eraseAll(std::string& text, const std::string& part) {
  // An empty part would be found at the same position again and again with nothing to erase, and
  // the loop would not end.
  if (part.empty()) return;
  // The search resumes at pos, not behind it, because the rest of the text has moved up into the
  // gap.
  for (auto pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos)) text.erase(pos, part.size());
}

std::string withoutAt(std::string s) {
  eraseAll(s, "@");
  return s;
}

}  // namespace

Logger::Logger(platform::Run& run) : run_(run) { run.use<Device>(); }

bool Logger::validLevel(const Json& level) {
  if (!level.is_number()) return false;
  double d = level.get<double>();
  // Accepts 2.0 but refuses 2.5, -1 and 5. The range matters because stored levels later index
  // LEVEL_TEXTS.
  return d == std::floor(d) && d >= 0 && d <= 4;
}

int Logger::levelFor(const std::string& tag) const {
  auto it = levels_.find("user_" + tag);
  // at() throws without a "_GLOBAL" entry, so that entry must never be removed from levels_.
  return it != levels_.end() ? it->second : levels_.at("_GLOBAL");
}

// Fixed once, by the first call site that lies in an entry script: "/work/src/app/main.cpp" leaves
// "/work/". Until then file names print in full.
void Logger::fixBasePath(const CallSite& where) {
  if (basePath_) return;
  std::string file = where.file;
  for (const char* script : kEntryScripts) {
    auto pos = file.find(script);
    if (pos != std::string::npos) {
      basePath_ = file.erase(pos, std::string(script).size());
      return;
    }
  }
}

// Removes the base path as it stands and also in its form without "@" signs; before the base path
// is known the text comes back unchanged.
std::string Logger::trim(const std::string& text) const {
  if (!basePath_) return text;
  std::string out = text;
  eraseAll(out, *basePath_);
  eraseAll(out, withoutAt(*basePath_));
  return out;
}

std::string Logger::callerSuffix(const CallSite& where) const {
  std::string file = where.file;
  if (basePath_) eraseAll(file, *basePath_);
  std::string fn = shortFunction(where.function);
  return " (" + file + (fn.empty() ? "" : ":" + fn) + ":" + std::to_string(where.line) + ")";
}

void Logger::write(Level level, const LogTag& tag, std::vector<Json> values) {
  fixBasePath(tag.where);
  for (std::size_t i = 0; i < values.size(); ++i)
    if (values[i].is_null()) {
      // The first null ends the list, so "a", null, "b" logs only "a".
      values.resize(i);
      break;
    }
  // Keeps values.front() below valid when the call had no values or began with a null.
  if (values.empty()) values.push_back("");
  std::string tagText = tag.value.is_null() ? "_GLOBAL" : textOf(tag.value);
  int n = static_cast<int>(level);

  // Lower numbers are more severe: a tag at level 2 prints errors, warnings and log lines but not
  // debug or dump.
  if (n <= levelFor(tagText)) {
    std::string body = "[" + tagText + "] ";
    for (auto& v : values) body += valueText(v);
    std::string prefix = kPrefixes[n];
    bool framed = (level == Level::WARNING && highlightWarnings_) || (level == Level::ERROR && highlightErrors_);
    std::string line;
    // Warnings and errors show their call site only when framed; the other levels show it on each
    // line.
    if (level == Level::WARNING || level == Level::ERROR) {
      if (framed) {
        std::string rule = prefix + std::string(47, level == Level::ERROR ? '*' : '-');
        line = rule + "\n" + prefix + body + callerSuffix(tag.where) + "\n" + rule;
      } else {
        line = prefix + body;
      }
    } else {
      line = prefix + body + callerSuffix(tag.where);
    }
    run_.runtime().console(line);
  }

  // Outside the level check, so messages held back from the console are recorded too. Only the
  // first value is kept, and a structured value or false leaves the text empty.
  const Json& first = values.front();
  std::string firstText = (isStructured(first) || first == Json(false)) ? "" : textOf(first);
  // The oldest entry makes room before the new one goes in.
  if (history_.size() >= HISTORY_MAX) history_.erase(history_.begin());
  history_.push_back("[" + std::string(LEVEL_TEXTS[n]) + "]: [" + tagText + "]: " + firstText + "\n");
}

void Logger::internalError(const std::string& message, const CallSite& where) {
  fixBasePath(where);
  std::string prefix = kPrefixes[0];
  std::string body = "[_INTERNAL] " + message + " ";
  // Framed by the same rule as an error in write(), so the call site appears only with
  // highlighting on.
  if (highlightErrors_) {
    std::string rule = prefix + std::string(47, '*');
    run_.runtime().console(rule + "\n" + prefix + body + callerSuffix(where) + "\n" + rule);
  } else {
    run_.runtime().console(prefix + body);
  }
}

void Logger::setGlobalLogLevel(const Json& level, bool override, std::source_location where) {
  if (!validLevel(level)) {
    internalError("Invalid log level " + textOf(level) + " specified", CallSite::from(where));
    return;
  }
  // Without override, channels that have a level of their own keep it; with it they all fall back
  // to the new global level. The "_GLOBAL" entry is spared because levelFor() relies on it.
  if (override) std::erase_if(levels_, [](const auto& e) { return e.first != "_GLOBAL"; });
  levels_["_GLOBAL"] = level.get<int>();
}

void Logger::setLogLevel(const Json& level, const Json& channel, std::source_location location) {
  CallSite where = CallSite::from(location);
  fixBasePath(where);
  // Tested apart from the range to give its own message; after either error the channel keeps its
  // former level.
  if (!level.is_number()) {
    internalError("Invalid log level (not a number)", where);
    return;
  }
  if (!validLevel(level)) {
    internalError("Invalid log level (not in range)", where);
    return;
  }
  // The prefix keeps a channel named "_GLOBAL" from overwriting the global entry.
  levels_["user_" + textOf(channel)] = level.get<int>();
}

void Logger::init(const Json& options, std::source_location location) {
  CallSite where = CallSite::from(location);
  run_.runtime().console(VERSION);
  if (!options.is_object()) {
    internalError("Invalid options used in init(). Must be a table", where);
    return;
  }
  // An option that is absent leaves the flag as it was instead of switching it off.
  if (auto* v = platform::member(options, "highlight_warnings")) highlightWarnings_ = platform::truthy(*v);
  if (auto* v = platform::member(options, "highlight_errors")) highlightErrors_ = platform::truthy(*v);
  const Json* levels = platform::member(options, "log_levels");
  if (!levels) return;
  if (levels->is_array()) {
    // Positions are not channel names.
    for (std::size_t i = 0; i < levels->size(); ++i)
      internalError("Channel name " + std::to_string(i + 1) + " is not valid", where);
    return;
  }
  // Each channel is judged by itself: a bad level is reported and skipped while the others still
  // take effect.
  forEachEntry(*levels, [&](const std::string& channel, const Json& level) {
    if (!level.is_number()) {
      internalError("Invalid level specified for channel " + channel, where);
    } else if (!validLevel(level)) {
      internalError("Invalid log level " + textOf(level) + " specified for channel " + channel, where);
    } else if (channel == "global") {
      levels_["_GLOBAL"] = level.get<int>();
    } else {
      levels_["user_" + channel] = level.get<int>();
    }
  });
}

void Logger::printLogLevels() {
  run_.runtime().console("Current LOG LEVELS:");
  for (auto& [key, level] : levels_) {
    // Cuts off the five characters of "user_", so "user_levels" prints as "levels".
    std::string channel = key == "_GLOBAL" ? key : key.substr(5);
    run_.runtime().console("\tChannel: " + channel + " => " + LEVEL_TEXTS[level]);
  }
}

}  // namespace tamsel
