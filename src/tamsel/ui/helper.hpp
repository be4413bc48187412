#pragma once
// tamsel.ui.helper: the menu's game-mode row. One tile per active game mode of the
// configuration: the picture the mode's engine module draws, fitted into a 2.5:1 box, over a
// dark label bar with the mode's type in upper case. A tap on a tile routes to the mode.
//
// The framework knows no game mode itself: the program defines each mode's engine module
// ("engines.<type>.engine") and the router in EngineModules before the menu is built.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/display/object.hpp"
#include "platform/run.hpp"

namespace tamsel::ui {

// The size of a mode's picture as its engine module draws it, and its own y (units).
struct EngineRowIcon {
  float width = 0, height = 0, y = 0;
};

// Where one tile goes, in the row group's units (before the row's own scale).
struct EngineRowTile {
  float scale = 1;                          // the icon group's scale
  float fittedWidth = 0, fittedHeight = 0;  // the icon's size at that scale
  float x = 0, y = 0;                       // the icon's centre
  float labelY = 0;                         // the centre of the label bar and its text
};

struct EngineRowLayout {
  std::vector<EngineRowTile> tiles;
  float barHeight = 0;   // 0.2 H
  float rowWidth = 0;    // from the first icon's left edge to the last one's right edge
  float rowScale = 1;    // the shrink factor of the row group
  float rowX = 0;        // the row group's x inside the returned group
};

// The row's measures for a width constraint W, a height constraint H and the screen width w:
// icon boxes 2H x 0.8H, tiles 30 apart, a row of fewer than 3 tiles wider than W shrunk by
// (W - 20) / width, centred when it fits and otherwise started 10 units from the screen's left.
EngineRowLayout layoutEngineRow(const std::vector<EngineRowIcon>& icons, float widthConstraint,
                                float heightConstraint, float screenWidth);

// The game modes the program offers: for each type, its engine module's createEngineIcon,
// and the router that a tile's tap calls with (type, current scene name).
class EngineModules {
 public:
  using IconFactory = std::function<platform::GroupPtr()>;
  using Router = std::function<void(const std::string& type, const std::string& scene)>;

  explicit EngineModules(platform::Run&) {}

  void define(const std::string& type, IconFactory createEngineIcon) { icons_[type] = std::move(createEngineIcon); }
  bool has(const std::string& type) const { return icons_.count(type) != 0; }
  // A new icon group of the type's engine module; throws std::runtime_error naming the module
  // "engines.<type>.engine" when the program defines none.
  platform::GroupPtr createEngineIcon(const std::string& type) const;
  void setRouter(Router router) { router_ = std::move(router); }
  // Routes through the router; nothing when none is set.
  void select(const std::string& type, const std::string& scene) const;

 private:
  std::map<std::string, IconFactory> icons_;
  Router router_;
};

class Helper {
 public:
  explicit Helper(platform::Run& run) : run_(run) {}

  // The row of the active game modes (configuration order) in a new group centred on its
  // origin when it fits; the caller places it. `allowScroll` has no effect. A type without an
  // engine module throws (the loop's unhandled-error report gets it).
  platform::GroupPtr createEngineSelector(float widthConstraint, float heightConstraint, bool allowScroll = false);

  static constexpr const char* kLabelSample = "MEMORY";

 private:
  platform::Run& run_;
};

}  // namespace tamsel::ui
