#pragma once
// tamsel.components.Pages: a horizontally paged menu. Records split into page setups
// (createPages) are shown one page at a time in the menu's box; a swipe of more than 15 units,
// the left and right arrows or a page change slides the pages sideways (300 ms; nothing acts
// while a slide runs), the menu loops from the last page to the first and back, and a row of
// dots marks the page shown. The page shown is remembered for the run under the state key
// `currentLevelPage`, shared by every paged menu, so a menu opened again starts there (clamped to
// the menu's own pages).
//
// The arrows and dots lie at the top level of the display, the swipe area and the page groups
// in the caller's group; destroy removes them all.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/image.hpp"
#include "platform/display/shapes.hpp"
#include "tamsel/components/Page.hpp"

namespace tamsel::components {

struct PagesSettings {
  float width = 0, height = 0, centerX = 0, centerY = 0;
  bool avoidNav = false;        // the grids keep the arrow columns free
  std::optional<bool> loop;     // absent counts as true
};

// Constructs a page as (setup, page number, page settings, group, callbacks, cell width, cell height).
using PageClass = std::function<std::unique_ptr<Page>(platform::Run&, PageSetup, int, PageSettings, platform::GroupPtr,
                                                      MenuCallbacksPtr, std::optional<float>, std::optional<float>)>;
template <class P>
PageClass pageClass() {
  return [](platform::Run& run, PageSetup s, int n, PageSettings ps, platform::GroupPtr g, MenuCallbacksPtr cb,
            std::optional<float> cw, std::optional<float> ch) -> std::unique_ptr<Page> {
    return std::make_unique<P>(run, std::move(s), n, ps, std::move(g), std::move(cb), cw, ch);
  };
}

enum class SlideDirection { Left, Right };

class Pages : public std::enable_shared_from_this<Pages> {
 public:
  static constexpr const char* kPageKey = "currentLevelPage";
  static constexpr const char* kSound = "assets/sounds/swish2.mp3";
  static constexpr float kSwipeDistance = 15;

  // Builds the menu and shows its starting page in place. `callbacks` must be given: the menu
  // adds startTransition and endTransition to it.
  static std::shared_ptr<Pages> create(platform::Run& run, std::vector<PageSetup> setups, PageClass pageClass,
                                       PagesSettings settings, platform::GroupPtr group, MenuCallbacksPtr callbacks);
  ~Pages();

  int numPages = 0;
  std::vector<std::unique_ptr<Page>> pages;
  PagesSettings settings;
  MenuCallbacksPtr callbacks;
  platform::GroupPtr group;
  std::shared_ptr<platform::Rect> bg;  // the swipe area
  std::map<std::string, std::shared_ptr<platform::Image>> layers;  // leftNavButton, rightNavButton
  platform::GroupPtr navCircles;
  std::vector<platform::GroupPtr> navCircleLayers;  // per page: its inactive and active dot
  std::vector<std::uint64_t> transitions;
  std::optional<int> currentPage;
  std::optional<float> cellSizeWidth, cellSizeHeight;

  void nextPage();
  void prevPage();
  void gotoPage(int numPage, std::optional<SlideDirection> slideDirection = std::nullopt);
  std::optional<int> getNextPage() const;
  std::optional<int> getPrevPage() const;
  bool hasNextPage() const;
  bool hasPrevPage() const;
  void startTransition(std::uint64_t id);
  void endTransition(std::uint64_t id);
  bool HasActiveTransitions() const { return !transitions.empty(); }
  void showPageNavButtons();
  void showPageNavCircles(float size, float y);
  void setActivePageNavCircle();
  void swipeLayer();
  void defaultSettings();
  // Removes the dots, the arrows, every page and the swipe area; the remembered page stays.
  void destroy();

  Pages(platform::Run& run, PagesSettings settings, platform::GroupPtr group, MenuCallbacksPtr callbacks);

 private:
  void build(std::vector<PageSetup> setups, const PageClass& pageClass);
  bool onSwipe(platform::Event& e);
  bool endSwipe(float x);
  bool loops() const { return settings.loop.value_or(true); }
  platform::Run& run_;
  struct {
    bool focused = false;
    float startX = 0, lastX = 0;
    std::optional<int> page;
  } swipe_;
};

// Appends page setups for the records to `pages`: full pages of desiredRows x desiredColumns
// and a short last page of ceil(records / desiredRows) columns (at least 1), so every record
// has a cell. No records append nothing.
void createPages(std::vector<PageSetup>& pages, const platform::Json& objects, int desiredRows, int desiredColumns);

}  // namespace tamsel::components
