#pragma once
// tamsel.data_modules (`DataModules`): data modules, the JSON files that the game loads by a
// dotted load name (`tamsel.popups.RatePopup.rate_popup` is
// resources/tamsel/popups/RatePopup/rate_popup.json). Each is read once and shared for the
// whole run; users that must not change it take a copy.
#include <map>
#include <optional>
#include <string>

#include "platform/json.hpp"
#include "platform/run.hpp"

namespace tamsel {

using platform::Json;

class DataModules {
 public:
  explicit DataModules(platform::Run& run);

  // The shared module, read from the resource folder on first use. Throws AssertionError naming
  // the module when the name is malformed or its file is missing or not JSON.
  Json& require(const std::string& loadName);
  // Whether the module is loaded or its file exists (a malformed name: false).
  bool exists(const std::string& loadName) const;

  // The file of a load name ("a.b.c" -> "a/b/c.json"), or none when a segment is empty or not a
  // plain name.
  static std::optional<std::string> fileOf(const std::string& loadName);

 private:
  platform::Run& run_;
  std::map<std::string, Json> loaded_;
};

}  // namespace tamsel
