#pragma once
// The house-ad catalogue (house.json) as the house-ad provider uses it: the checks a catalogue
// must pass before it is used or cached, the usable parts of it, the ranking rotation and the
// store links. Everything here is pure: no files, no state, no logging.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/json.hpp"

namespace tamsel::ads {

using platform::Json;

// The creative size that every caller asks for.
inline constexpr const char* kMainSize = "1x1";
// The graphic that gives the install button.
inline constexpr const char* kInstallGraphic = "install_market";
// The folder of the graphics, beside the folders of the creative sizes.
inline constexpr const char* kGraphicsFolder = "graphics";

struct HouseCreative {
  std::string imageName;  // a plain file name in the size's folder
  std::string title, text;
  std::optional<std::string> experiment;  // set when the creative names one (an empty text included)
};

struct HouseApp {
  std::string key;      // the key in `apps`
  std::string package;  // `Package`, the key when absent
  Json appleId;         // `AppleID` as sent
  double ranking = 0;
  bool isFocused = false;
  std::map<std::string, HouseCreative> creatives;  // by size; only sizes that are plain names other than "graphics"
  // Set up in memory when the catalogue is taken into use.
  bool installed = false;
  std::map<std::string, bool> hasImage;
};

struct HouseCatalogue {
  std::string creativesPath, graphicsPath;
  std::optional<double> changed;  // `general.Changed` when it is a number
  Json directLink;                // `general.direct_link` as sent (null when absent)
  std::vector<HouseApp> apps;     // the usable apps, in catalogue order
  std::map<std::string, std::string> graphics;  // name -> plain file name
  std::string linkBase;
  std::optional<std::string> linkSuffix;
  std::set<std::string> sizes;  // every size some usable app lists; always holds kMainSize

  const HouseApp* find(const std::string& key) const;
  HouseApp* find(const std::string& key);
};

// What makes the whole catalogue unusable, or no value when it passes: it must be an object
// with `general` (an object with the texts `creatives_path` and `graphics_path`), `apps` (an
// object of objects, each with a `creatives` object), `graphics` (an object) and `links` (an
// object with the text `base`).
std::optional<std::string> catalogueProblem(const Json& doc);

// The usable parts of a catalogue that passed catalogueProblem. An app without a number
// `Ranking` or without a "1x1" creative with a plain `ImageName`, a creative whose size or
// image name is not a plain name, and a graphic whose file is not a plain name are left out;
// each leaves one line in `skipped`.
HouseCatalogue parseCatalogue(const Json& doc, std::vector<std::string>& skipped);

struct RankItem {
  std::string package;  // the app's key
  double ranking = 0;
};

// One item per app, highest ranking first; equal rankings keep catalogue order.
std::vector<RankItem> rankingTable(const HouseCatalogue& catalogue);

// The position (from 0) of the app the rotation chooses, or no value when none can be shown.
// It starts at the run's app when there is one (the top when it left the list), else one past
// the last run's app (the second when it left the list), else at the top, and walks down the
// list (wrapping) to the first app that canShow allows.
std::optional<std::size_t> rotationPick(const std::vector<RankItem>& ranking,
                                        const std::optional<std::string>& shownThisSession,
                                        const std::optional<std::string>& shownBefore,
                                        const std::function<bool(const std::string&)>& canShow);

// The app's store link for a platform ("apple", "google", anything else) and a creative size.
std::string buildStoreUrl(const HouseCatalogue& catalogue, const HouseApp& app, const std::string& size,
                          const std::string& platformName);

}  // namespace tamsel::ads
