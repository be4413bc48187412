#pragma once
// tamsel.scroll_manager: a full-screen page that scrolls vertically and holds, one under the
// other, upper-case titles and named rows that each scroll sideways (a chooser with a row of
// pictures per category). A touch on an object of a row is a tap on release; once the finger
// moves more than 10 units the touch goes to the row (sideways) or to the page (up or down).
// Positions can be remembered and restored; they are kept per row name for the whole run and
// shared by every page. Log tag "SCROLL MANAGER".
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/shapes.hpp"
#include "platform/run.hpp"
#include "platform/widgets/scroll_view.hpp"

namespace tamsel {

using RowObjectCallback = std::function<void(const platform::ObjectPtr& object)>;

class ScrollManager;

class MultiScrollView {
 public:
  struct Row {
    std::string name;
    std::shared_ptr<platform::widgets::ScrollView> view;
    std::shared_ptr<platform::Rect> overlay;  // the touch catcher, behind the row's objects
  };
  struct ObjectOptions {
    std::optional<float> height;  // the row's height, used when the row is made
  };

  MultiScrollView(platform::Run& run, ScrollManager& manager, platform::Group* parent);

  // A title line in capitals at the cursor; the cursor moves down by its height.
  void addTitle(const std::string& title, float fontSize);
  // Adds obj to the row `name`, making the row under the items so far when it is new. Objects
  // go row by row: the cursor's x is shared by all rows. onEvent runs with obj on a tap.
  void addObjectFor(const std::string& name, const platform::ObjectPtr& obj, RowObjectCallback onEvent,
                    const ObjectOptions& options = {});
  // Remembers the page's and every row's content position, replacing what was kept under
  // those names.
  void storeScrollPosition();
  // Scrolls the page and every row with a remembered position there at once.
  void loadScrollPosition();

  // Touch listeners of row objects and of touch catchers; every phase is handled. The
  // listeners hold the views weakly, so touches work for as long as the page is on the screen,
  // whether or not its builder is kept.
  static bool onObjectTouch(platform::Run& run, platform::Event& event,
                            const std::weak_ptr<platform::widgets::ScrollView>& row,
                            const std::weak_ptr<platform::widgets::ScrollView>& page, const RowObjectCallback& onEvent);
  static bool overlayListener(platform::Run& run, platform::Event& event,
                              const std::weak_ptr<platform::widgets::ScrollView>& row,
                              const std::weak_ptr<platform::widgets::ScrollView>& page);

  std::shared_ptr<platform::widgets::ScrollView> page;
  std::map<std::string, Row> rows;
  float cursorX = 0, cursorY = 0;

 private:
  static bool touch(platform::Run& run, platform::Event& event, const std::weak_ptr<platform::widgets::ScrollView>& row,
                    const std::weak_ptr<platform::widgets::ScrollView>& page, const RowObjectCallback* onEvent);
  Row& makeRow(const std::string& name, const platform::DisplayObject& first, const ObjectOptions& options);
  float startX_ = 0;
  platform::Run& run_;
  ScrollManager& manager_;
};

class ScrollManager {
 public:
  static constexpr const char* kTag = "SCROLL MANAGER";
  explicit ScrollManager(platform::Run& run);

  // A new page, inserted into parent when given. The page lives as long as that group.
  std::shared_ptr<MultiScrollView> newMultiScrollView(platform::Group* parent);

  // The remembered positions (none at start).
  std::optional<platform::Point> pagePosition;
  std::map<std::string, platform::Point> rowPositions;

 private:
  platform::Run& run_;
};

}  // namespace tamsel
