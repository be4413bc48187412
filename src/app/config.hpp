#pragma once
// config: the first entry point, run before main. It loads tamsel.globals and the application
// configuration, publishes `aspectRatio`, and hands the engine its start-up settings.
#include <string>
#include <vector>

#include "platform/run.hpp"

namespace app {

// The content area in units for a screen in pixels: 320 wide and ceil(320 x ratio) high when
// height/width exceeds 1.5, else 480 high and ceil(480 / ratio) wide.
struct ContentArea {
  int width = 320, height = 480;
};
ContentArea contentAreaFor(int pixelWidth, int pixelHeight);

// The application's build: name, version text, package id, build mode, build number and the
// engine's build number.
struct BuildMetadata {
  std::string appName, version, packageId, buildMode, buildNumber, engineBuild;
};
BuildMetadata buildMetadata();

// What the engine is handed before the first scene.
struct StartupSettings {
  ContentArea content;
  std::string scale = "letterbox";
  std::string xAlign = "center", yAlign = "center";
  int fps = 60;
  std::string imageSuffix = "@2x";
  float imageSuffixScale = 1.3f;  // pixels per content unit from which the "@2x" file is taken
  std::vector<std::string> iphoneNotificationTypes{"badge", "sound", "alert"};
  BuildMetadata build;
};

// Runs config: loads Globals and App, sets Globals::aspectRatio, configures the display's
// content area and answers the settings it applied.
StartupSettings runConfig(platform::Run& run);

}  // namespace app
