#pragma once
// scenes.splash: the first scene on a device. The maker's logo and lettering fade in over the
// splash background with a jingle, stay, fade out, and the menu follows 4.7 s after the scene
// was shown. The back key does nothing while the splash exists.
#include "platform/scenes.hpp"
#include "platform/run.hpp"
#include "tamsel/ui/ui.hpp"

namespace scenes {

class Splash : public platform::Scene {
 public:
  static constexpr const char* kBackground = "tamsel/splash/bg.png";
  static constexpr const char* kLogo = "tamsel/splash/logo.png";
  static constexpr const char* kLettering = "tamsel/splash/logo_text.png";
  static constexpr const char* kJingle = "tamsel/sound/jingle.mp3";
  // Times from the show phase, ms.
  static constexpr double kFadeInAt = 300, kFadeMs = 1500, kHoldMs = 400, kMenuAfterMs = 1000, kJingleAt = 800;

  explicit Splash(platform::Run& run) : run_(run) {}

  void create(platform::SceneEvent&) override;
  void show(platform::SceneEvent& e) override;
  void destroy(platform::SceneEvent&) override;

 private:
  void fadeOut(const platform::GroupPtr& group);
  platform::Run& run_;
  tamsel::ui::KeyCallback backHandler_;
};

}  // namespace scenes
