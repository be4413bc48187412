#pragma once
// tamsel.components.Page: the base of one page of the paged grid menu (tamsel.components.Pages):
// its grid of rows x columns cells over the menu's box, its display group (made by the
// subclass's show) and its sideways slides of 300 ms, reported to the menu through the shared
// callbacks so the menu blocks navigation while one runs.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/display/object.hpp"
#include "platform/json.hpp"
#include "platform/run.hpp"
#include "platform/tweens.hpp"
#include "tamsel/GridManager.hpp"

namespace tamsel::components {

// One page: its records in order and the shape of its grid.
struct PageSetup {
  platform::Json objects = platform::Json::array();
  int rows = 1, columns = 1;
};

// The menu's box as every page gets it; navWidth (both arrow columns) when the grid keeps clear of them.
struct PageSettings {
  float width = 0, height = 0, centerX = 0, centerY = 0;
  std::optional<float> navWidth;
};

// The caller's record of callbacks, shared by the menu and all its pages; the menu fills in
// startTransition and endTransition.
struct MenuCallbacks {
  std::function<void(const platform::Json& level)> onLevelSelected;
  std::function<void(const platform::Json& category)> openLevelsForCategory;
  std::function<void(std::uint64_t id)> startTransition, endTransition;
};
using MenuCallbacksPtr = std::shared_ptr<MenuCallbacks>;

class Page {
 public:
  static constexpr double kSlideTime = 300;  // ms
  // The tag of every page slide.
  static constexpr const char* kTweenTag = "tamsel.components.Pages";

  Page(platform::Run& run, PageSetup setup, int pageNum, PageSettings settings, platform::GroupPtr group,
       MenuCallbacksPtr callbacks, float shapeRatio, std::optional<float> cellWidth, std::optional<float> cellHeight);
  virtual ~Page();
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;

  MenuCallbacksPtr callbacks;
  platform::GroupPtr group;  // the menu's group
  PageSetup pageSetup;
  platform::Json data;       // the setup's objects
  int pageNum;
  PageSettings pagesSettings;
  // The box a card drawn from a sheet layout would fill.
  struct {
    float targetWidth = 0, targetHeight = 0, centerPosX = 0, centerPosY = 0;
  } objectSettings;
  double animationTime = kSlideTime;
  std::vector<platform::ObjectPtr> layers;  // what the subclass adds; removed by destroy
  std::unique_ptr<GridManager> gridManager;
  platform::GroupPtr page;                  // made by the subclass's show
  std::uint64_t transitionId = 0;
  std::optional<bool> disableTouch;         // absent before the first slide

  std::pair<float, float> getMaxCellSize() const;
  void setPosition();
  // Builds the page group on the first showing, puts it into the menu's group and places it.
  virtual void show() = 0;
  // out: slides the page out of the box; else shows it and slides it in.
  void slideLeft(bool out);
  void slideRight(bool out);
  void startTransition(std::optional<std::uint64_t> id = std::nullopt);
  void endTransition(std::optional<std::uint64_t> id = std::nullopt);
  // Stops the page's slide and removes every object of `layers` and the page group.
  virtual void destroy();

 protected:
  // A random backing colour: each channel a whole number from 1 to 255, divided by 255.
  platform::Color randomColor();
  platform::Run& run_;

 private:
  void slide(bool out, float direction);
  platform::TaggedTweens tweens_;
};

}  // namespace tamsel::components
