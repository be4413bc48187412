#pragma once
// The game's shared global environment, with the fields named as the game names its globals.
// As a module it is `tamsel.globals`: its first load sets the platform flags and the locale
// pair from what the platform reports, and starts the `enum` counter.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/json.hpp"
#include "platform/run.hpp"

namespace tamsel {

namespace ads {
class AdsManager;
}
namespace components {
class LevelManager;
}

using platform::Json;

struct Globals {
  explicit Globals(platform::Run& run);

  // Platform flags. `platform` is empty when no flag holds (the game's "no platform name").
  std::string platform;
  bool onSimulator = false, oniOS = false, onAndroid = false, onAmazon = false, onGoogle = false;
  bool onOSX = false, onWin = false, onAndroidTablet = false, onTablet = false;
  bool debugEnabled = false;
  std::string localeLanguage = "en", localeLanguageAndCountry = "en-US";

  // Set by config.
  double aspectRatio = 0;

  // Path globals of tamsel.init.
  std::string lib = "tamsel", configurationLib = "tamsel.configuration", utilities = "tamsel.utilities",
              configurationDir = "configuration", scenes = "scenes";

  // Screen-coordinate globals (content units).
  float w = 0, h = 0, centerX = 0, centerY = 0, safeW = 0, safeH = 0, totalWidth = 0, totalHeight = 0;
  float leftSide = 0, rightSide = 0, topSide = 0, bottomSide = 0;
  float safeTopSide = 0, safeLeftSide = 0, safeBottomSide = 0, safeRightSide = 0;
  bool USE_IMMERSIVE = false;

  // Globals of the game modes.
  int scratchId = 1;
  Json scrollPositionX, scrollPositionY;  // no value until the chooser saves one
  Json scratchMode;                        // the current cover effect
  std::function<void()> particlesStartCallback;
  Json currentGameType;
  std::function<bool(platform::Event&)> onKeyEvent;
  platform::ListenerId onKeyEventListener = 0;  // the runtime key listener that runs onKeyEvent
  // The level source of the peg menu; a host sets it to the LevelManager module. Not owned.
  components::LevelManager* levelManager = nullptr;
  // A host's mode settings; the flash-card level copy reads its "type". Nothing in the game sets it.
  Json appSettings;

  // The one ad manager, set by tamsel.factory's initializeAds at start-up; null before.
  std::shared_ptr<ads::AdsManager> adsManager;

  // Any further named global a module publishes.
  std::map<std::string, Json> extra;

  // `enum`: each name takes the next number of one counter shared by every call of the run.
  std::map<std::string, int> makeEnum(const std::vector<std::string>& names);

 private:
  int enumCounter_ = 0;
};

}  // namespace tamsel
