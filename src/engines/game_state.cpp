/*
 * Keeps a game's progress in one JSON store that is loaded or built once by init, changed in
 * memory through get and set, and written as a whole by save. A system listener calls save on
 * suspend and exit, so changes since the last write live only in memory until then. Parts are
 * lists or maps, and both get and set turn a key into a list index or a map key through the same
 * two helpers, which keeps them on the same entry.
 */
#include "engines/game_state.hpp"

#include <cmath>

#include "platform/files.hpp"
#include "tamsel/logger.hpp"

namespace engines {

using platform::Folder;

namespace {

constexpr const char* kParts[] = {"levels", "achievements", "objects"};
// The longest a list part may grow through `set`: a wild index would otherwise pad it with
// millions of empty entries.
constexpr std::size_t kMaxListEntries = 1 << 16;

bool isTable(const Json& v) { return v.is_object() || v.is_array(); }

// A saved store is usable when it holds at least one part and every part is a table; anything
// else would make every later get and set do nothing.
bool isStore(const Json& v) {
  if (!v.is_object() || v.empty()) return false;
  for (auto& [name, part] : v.items())
    if (!isTable(part)) return false;
  return true;
}

void flagEntries(Json& part) {
  auto flag = [](Json& entry) {
    if (!entry.is_object()) return;
    entry["completed"] = false;
    entry["score"] = 0;
    // Completion and score are always reset, but a hidden value that is already truthy stays as
    // given.
    const Json* hidden = platform::member(entry, "hidden");
    if (!platform::truthy(hidden)) entry["hidden"] = false;
  };
  if (part.is_array())
    for (auto& e : part) flag(e);
  else if (part.is_object())
    for (auto& [k, e] : part.items()) flag(e);
}

// A list index from a key counting from 1, or -1 when the key is not a whole number of 1 or more.
long listIndex(const Json& key) {
  if (!key.is_number()) return -1;
  double d = key.get<double>();
  // Written as !(d >= 1) so that NaN is refused too, and the upper bound keeps the cast in range.
  // Key 3 gives index 2; 0 and 2.5 give -1.
  if (!(d >= 1) || d != std::floor(d) || d > 1e9) return -1;
  return static_cast<long>(d) - 1;
}

std::string mapKey(const Json& key) { return key.is_string() ? key.get<std::string>() : platform::textOf(key); }

}  // namespace

GameState::GameState(platform::Run& run) : run_(run) {
  listener_ = run.runtime().listeners().add(platform::EventType::System, [this](platform::Event& e) {
    if (e.type == platform::SystemEvent::ApplicationSuspend || e.type == platform::SystemEvent::ApplicationExit) save();
    return false;
  });
}

// The listener's handler captures this, so it must not outlive the object.
GameState::~GameState() { run_.runtime().listeners().remove(listener_); }

void GameState::init(Json levels, Json achievements, Json objects) {
  initialised_ = true;
  auto& files = run_.runtime().files();
  std::optional<Json> saved = files.loadTable(kFile, Folder::ApplicationSupport);
  // Writes go to application support alone, so a game found here is stored there from the next
  // save on.
  if (!saved) saved = files.loadTable(kFile, Folder::Documents);
  // A usable saved store wins outright: the three tables passed in are then ignored, including
  // entries the save lacks.
  if (saved && isStore(*saved)) {
    store_ = std::move(*saved);
    return;
  }
  if (saved)
    run_.use<tamsel::Logger>().warning(kTag, std::string(kFile) + " does not hold an object of tables; starting a new store");
  store_ = Json::object();
  Json* given[] = {&levels, &achievements, &objects};
  for (int i = 0; i < 3; ++i) {
    if (given[i]->is_null()) continue;
    flagEntries(*given[i]);
    store_[kParts[i]] = std::move(*given[i]);
  }
}

// The pointer leads into the store itself. Do not hold one into a list across a set that lengthens
// the list, since growing can move its entries.
Json* GameState::get(const std::string& name, const Json& key) {
  auto it = store_.find(name);
  if (it == store_.end()) return nullptr;
  Json& part = *it;
  Json* entry = nullptr;
  if (part.is_array()) {
    long i = listIndex(key);
    if (i >= 0 && static_cast<std::size_t>(i) < part.size()) entry = &part[static_cast<std::size_t>(i)];
  } else if (part.is_object()) {
    auto e = part.find(mapKey(key));
    if (e != part.end()) entry = &*e;
  }
  // A null entry counts as absent, which also hides the padding that set puts into lists.
  return entry && !entry->is_null() ? entry : nullptr;
}

void GameState::set(const std::string& name, const Json& key, Json value) {
  auto it = store_.find(name);
  if (it == store_.end()) return;
  Json& part = *it;
  if (part.is_object()) {
    part[mapKey(key)] = std::move(value);
  } else if (part.is_array()) {
    // With 2 entries, key 5 means index 4: the list is padded to 5 entries and the last is
    // overwritten, leaving keys 3 and 4 null.
    long i = listIndex(key);
    if (i < 0 || static_cast<std::size_t>(i) >= kMaxListEntries) {
      run_.use<tamsel::Logger>().warning(kTag, "Not a list position of " + name + ": " + platform::textOf(key));
      return;
    }
    while (part.size() <= static_cast<std::size_t>(i)) part.push_back(nullptr);
    part[static_cast<std::size_t>(i)] = std::move(value);
  }
}

bool GameState::save() {
  if (!initialised_) return false;
  if (run_.runtime().files().saveTable(store_, kFile, Folder::ApplicationSupport)) return true;
  run_.use<tamsel::Logger>().warning(kTag, std::string("Could not write ") + kFile);
  return false;
}

}  // namespace engines
