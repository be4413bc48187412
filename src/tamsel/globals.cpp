/*
 * Fills the shared environment from the platform's reports in one pass whose order matters: the
 * store sets the flags, the flags pick the platform text, and onSimulator sets debugEnabled, which
 * then decides whether the locale is fixed or asked for. The Android step at the end likewise
 * needs onAndroid settled. makeEnum stands apart and draws on a counter that lives as long as the
 * object.
 */
#include "tamsel/globals.hpp"

#include <cmath>

namespace tamsel {

namespace {

// A report of another type, null included, reads as empty text, so the comparisons below fail
// instead of throwing.
std::string text(const Json& v) { return v.is_string() ? v.get<std::string>() : std::string(); }
double number(const Json& v) { return v.is_number() ? v.get<double>() : 0.0; }

}  // namespace

Globals::Globals(platform::Run& run) {
  auto& rt = run.runtime();
  auto& sys = rt.system();
  std::string store = text(sys.getInfo("targetAppStore"));
  std::string name = text(sys.getInfo("platformName"));

  // At this point the store decides iOS and Android; tamsel.system_info later uses the platform name.
  onSimulator = text(sys.getInfo("environment")) == "simulator";
  oniOS = store == "apple";
  onAmazon = store == "amazon";
  onGoogle = store == "google";
  onAndroid = onAmazon || onGoogle;
  onOSX = name == "Mac OS X";
  onWin = name == "Win";
  // The first match wins: a simulator that reports no store on "Mac OS X" gets "osx", not
  // "simulator".
  if (oniOS) platform = "apple";
  else if (onAmazon) platform = "amazon";
  else if (onGoogle) platform = "google";
  else if (onOSX) platform = "osx";
  else if (onWin) platform = "win";
  else if (onSimulator) platform = "simulator";
  else platform.clear();
  onAndroidTablet =
      number(sys.getInfo("androidDisplayWidthInInches")) > 5 || number(sys.getInfo("androidDisplayHeightInInches")) > 5;
  onTablet = onAndroidTablet;

  debugEnabled = onSimulator;
  if (debugEnabled) {
    localeLanguage = "sv";
    localeLanguageAndCountry = "sv-SE";
  } else {
    // No language preference leaves both empty (the translation module then takes English);
    // no country gives the language alone.
    localeLanguage = text(sys.getPreference("locale", "language"));
    std::string country = text(sys.getPreference("locale", "country"));
    // A country without a language is dropped, so the pair never becomes "-SE".
    localeLanguageAndCountry = localeLanguage.empty() ? "" : country.empty() ? localeLanguage : localeLanguage + "-" + country;
  }

  if (onAndroid) {
    rt.console("Setting immersive sticky");
    rt.native().setAndroidSystemUiVisibility("immersiveSticky");
    rt.console("Setting immersiveSticky at time = " +
               std::to_string(static_cast<long long>(std::floor(rt.epochSeconds()))));
  }
}

std::map<std::string, int> Globals::makeEnum(const std::vector<std::string>& names) {
  std::map<std::string, int> out;
  // Numbers run on across calls: two names take 0 and 1, and the next call starts at 2.
  for (auto& n : names) out[n] = enumCounter_++;
  return out;
}

}  // namespace tamsel
