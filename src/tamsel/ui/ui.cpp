#include "tamsel/ui/ui.hpp"

#include "tamsel/sound/sound.hpp"

#include <algorithm>

#include "tamsel/assert.hpp"
#include "tamsel/logger.hpp"

namespace tamsel::ui {

namespace {

constexpr const char* kConfigFile = "tamsel/ui/uiConfig.json";
constexpr const char* kConfigMissing = "UI ASSET CONFIG CANT BE FOUND";

bool contains(const std::vector<KeyCallback>& set, const KeyCallback& cb) {
  return std::find(set.begin(), set.end(), cb) != set.end();
}

}  // namespace

KeyCallback makeKeyCallback(std::function<bool()> fn) {
  return std::make_shared<const std::function<bool()>>(std::move(fn));
}

UI::UI(platform::Run& run) : run_(run) {
  auto config = run.runtime().files().loadTable(kConfigFile, platform::Folder::Resource);
  if (!config || !config->is_object()) {
    run.use<Logger>().error(kTag, kConfigMissing);
    assertionFailure(kConfigMissing);
  }
  iconConfig_ = std::move(*config);
  keyListener_ = run.runtime().listeners().add(platform::EventType::Key, [this](platform::Event& e) { return dispatchKey(e); });
  // The toolkit loads the sound module, which plays the buttons' clicks.
  run.use<sound::Sound>();
  sound_ = [&run](const std::string& c, const std::string& n) { run.use<sound::Sound>().loadAndPlaySound(c, n); };
}

UI::~UI() { run_.runtime().listeners().remove(keyListener_); }

void UI::subscribeKey(const std::string& key, const KeyCallback& callback) {
  if (!callback) return;
  auto it = std::find_if(keyCallbacks_.begin(), keyCallbacks_.end(), [&](auto& entry) { return entry.first == key; });
  if (it == keyCallbacks_.end()) {
    keyCallbacks_.emplace_back(key, std::vector<KeyCallback>{});
    it = std::prev(keyCallbacks_.end());
  }
  if (!contains(it->second, callback)) it->second.push_back(callback);
}

void UI::unsubscribeKey(const std::string& key, const KeyCallback& callback) {
  for (auto& [name, set] : keyCallbacks_)
    if (name == key) set.erase(std::remove(set.begin(), set.end(), callback), set.end());
}

void UI::subscribeBackButton(const KeyCallback& callback) {
  subscribeKey("back", callback);
  subscribeKey("q", callback);
}

void UI::unsubscribeBackButton(const KeyCallback& callback) {
  unsubscribeKey("back", callback);
  unsubscribeKey("q", callback);
}

bool UI::dispatchKey(platform::Event& e) {
  if (e.keyPhase != platform::KeyPhase::Down) return false;
  auto it = std::find_if(keyCallbacks_.begin(), keyCallbacks_.end(),
                         [&](auto& entry) { return entry.first == e.keyName; });
  if (it == keyCallbacks_.end()) return false;
  // Callbacks may subscribe or unsubscribe while the key is dispatched: run those subscribed
  // when it arrived that are still subscribed when their turn comes.
  std::string key = e.keyName;
  std::vector<KeyCallback> snapshot = it->second;
  bool handled = false;
  for (auto& cb : snapshot) {
    auto now = std::find_if(keyCallbacks_.begin(), keyCallbacks_.end(), [&](auto& entry) { return entry.first == key; });
    if (now == keyCallbacks_.end() || !contains(now->second, cb)) continue;
    // Each callback under its own guard, so one that throws does not keep the others from running.
    if (run_.runtime().invoke([&] { return (*cb)(); })) handled = true;
  }
  return handled;
}

// Clicks go through sound_ so the toolkit does not depend on the sound module; start-up points it
// at that module's loadAndPlaySound.
void UI::playSound(const std::string& category, const std::string& name) {
  if (sound_) {
    sound_(category, name);
    return;
  }
  run_.use<Logger>().debug(kTag, "no sound player for " + category + "/" + name);
}

}  // namespace tamsel::ui
