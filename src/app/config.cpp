/*
 * Turns the screen's pixel size into a content area and hands it to the display, together with the
 * rule for choosing high-resolution images. runConfig does the work: it loads the globals,
 * measures the screen, fills the settings from contentAreaFor and buildMetadata, and configures
 * the display before returning them. Build values come from macros, so a build can override each
 * one separately.
 */
#include "app/config.hpp"

#include <cmath>

#include "tamsel/configuration/app.hpp"
#include "tamsel/globals.hpp"

// The build may name its own values; these are the defaults of a local build.
#ifndef PELLOMAR_APP_NAME
#define PELLOMAR_APP_NAME "Pellomar"
#endif
#ifndef PELLOMAR_APP_VERSION
#define PELLOMAR_APP_VERSION "1.0.0"
#endif
#ifndef PELLOMAR_PACKAGE_ID
#define PELLOMAR_PACKAGE_ID "com.pellomar.scratch"
#endif
#ifndef PELLOMAR_BUILD_NUMBER
#define PELLOMAR_BUILD_NUMBER "0"
#endif
#ifndef PELLOMAR_ENGINE_BUILD
#define PELLOMAR_ENGINE_BUILD "0"
#endif

namespace app {

ContentArea contentAreaFor(int pixelWidth, int pixelHeight) {
  // The cast keeps the fraction that integer division would drop. A 750 x 1334 screen gives about
  // 1.779, so 320 wide and ceil(569.17) = 570 high; a ratio of 1.25 gives 384 x 480. At exactly
  // 1.5 both lines take their second branch and still meet at 320 x 480.
  double ratio = static_cast<double>(pixelHeight) / pixelWidth;
  ContentArea area;
  area.width = ratio > 1.5 ? 320 : static_cast<int>(std::ceil(480.0 / ratio));
  area.height = ratio < 1.5 ? 480 : static_cast<int>(std::ceil(320.0 * ratio));
  return area;
}

BuildMetadata buildMetadata() {
#ifdef NDEBUG
  const char* mode = "release";
#else
  const char* mode = "debug";
#endif
  return {PELLOMAR_APP_NAME, PELLOMAR_APP_VERSION, PELLOMAR_PACKAGE_ID, mode, PELLOMAR_BUILD_NUMBER,
          PELLOMAR_ENGINE_BUILD};
}

StartupSettings runConfig(platform::Run& run) {
  auto& globals = run.use<tamsel::Globals>();
  run.use<tamsel::configuration::App>();
  auto& display = run.runtime().display();
  globals.aspectRatio = static_cast<double>(display.pixelHeight()) / display.pixelWidth();
  StartupSettings settings;
  settings.content = contentAreaFor(display.pixelWidth(), display.pixelHeight());
  settings.build = buildMetadata();
  display.configure(static_cast<float>(settings.content.width), static_cast<float>(settings.content.height),
                    settings.imageSuffixScale, settings.imageSuffix);
  return settings;
}

}  // namespace app
