/*
 * Treats a missing or malformed file as an empty object, so a merge has an object to add to, and
 * writes the keys it leaves alone back unchanged.
 */
#include "tamsel/levels/level_state_file.hpp"

namespace tamsel::levels {

using platform::Folder;
using platform::Json;

Json readLevelState(platform::Runtime& rt) {
  auto doc = rt.files().loadTable(LEVEL_STATE_FILE, Folder::ApplicationSupport);
  return doc && doc->is_object() ? std::move(*doc) : Json::object();
}

bool mergeLevelState(platform::Runtime& rt, const std::function<void(Json&)>& merge) {
  Json doc = readLevelState(rt);
  merge(doc);
  return rt.files().saveTable(doc, LEVEL_STATE_FILE, Folder::ApplicationSupport);
}

}  // namespace tamsel::levels
