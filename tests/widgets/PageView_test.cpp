// The pack picker: two rows of tiles, taps that choose and moves that scroll.
#include <gtest/gtest.h>

#include "tamsel/globals.hpp"
#include "tamsel/ui/ui_fixture.hpp"
#include "widgets/PageView.hpp"

using platform::Json;
using ui_testing::UiFixture;

namespace {

struct PackPicker : ::testing::Test {
  UiFixture fx;
  std::vector<int> chosen;
  widgets::PageView& picker() { return fx.f.run().use<widgets::PageView>(); }
  void open(int packs) {
    const char* folders[] = {"animals", "vehicles", "fruits", "music", "space", "sea", "shapes"};
    Json list = Json::array();
    // Folder names repeat after seven packs; the tiles are told apart by their id, not by their
    // folder.
    for (int i = 0; i < packs; ++i) list.push_back({{"folder", std::string("packs/") + folders[i % 7]}});
    auto& g = fx.globals();
    // The picker takes its packs and icon size from the globals, so both must be in place before
    // create().
    g.extra["packs"] = list;
    g.extra["iconImage"] = {{"name", "icon.png"}, {"width", 100}, {"height", 100}};
    // Records the ids in the order of the choices, so a tile chosen twice by one touch would show
    // up as well.
    picker().create(fx.stage(), [this](const std::shared_ptr<platform::Image>& tile) {
      chosen.push_back(tile->fields["id"].get<int>());
    });
  }
  // Pack ids of a row by their left edges, and the first left edge.
  std::pair<std::vector<int>, float> row(bool top) {
    std::vector<std::pair<float, int>> tiles;
    float mid = fx.globals().h / 2;
    // A tile belongs to the top row when its y lies above the middle of the screen. Sorting by x
    // then gives the visible order, whatever order tiles() has.
    for (auto& t : picker().tiles())
      if ((t->y < mid) == top) tiles.emplace_back(t->x, t->fields["id"].get<int>());
    std::sort(tiles.begin(), tiles.end());
    std::vector<int> ids;
    for (auto& [x, id] : tiles) ids.push_back(id);
    return {ids, tiles.empty() ? 0 : tiles.front().first};
  }
  platform::Point centre(int id) {
    for (auto& t : picker().tiles())
      if (t->fields["id"] == id) {
        // Uses the bounds on the screen, since a tile's x is its left edge within the strip and
        // ignores scrolling. An unknown id gives the point (0, 0).
        platform::Bounds b = t->contentBounds();
        return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
      }
    return {};
  }
};

}  // namespace

TEST_F(PackPicker, PacksAlternateBetweenTheRowsAndAnOddLastOneEndsTheTopRow) {
  open(6);
  EXPECT_EQ(row(true), (std::pair<std::vector<int>, float>{{1, 3, 5}, 50}));
  EXPECT_EQ(row(false), (std::pair<std::vector<int>, float>{{2, 4, 6}, 50}));
  // The picker is shared within the run, so the old tiles must be gone before it is filled a
  // second time.
  picker().remove();
  EXPECT_TRUE(picker().tiles().empty());

  open(7);
  EXPECT_EQ(row(true), (std::pair<std::vector<int>, float>{{1, 3, 5, 7}, 50}));
  // Centred under the top row: half a tile and a gap further in.
  EXPECT_EQ(row(false), (std::pair<std::vector<int>, float>{{2, 4, 6}, 50 + 60}));
  auto& g = fx.globals();
  for (auto& t : picker().tiles()) {
    platform::Bounds b = t->contentBounds();
    // The rows keep 10 units from the middle line on both sides, which leaves a gap of 20 between
    // them.
    EXPECT_TRUE(b.yMax == g.h / 2 - 10 || b.yMin == g.h / 2 + 10) << t->name;
  }
}

TEST_F(PackPicker, SmallMovesChooseAndLargerOnesScroll) {
  open(7);
  struct Case {
    float dx, dy;
    bool chooses;
  } cases[] = {{6, 0, false}, {0, 40, true}, {0, 51, false}, {5, 0, true}};
  auto view = picker().scrollView();
  for (auto& c : cases) {
    chosen.clear();
    // Puts the strip back to the same place for each case, as an earlier case may have scrolled
    // it. The tile's centre is read afterwards because it moves with the strip.
    view->scrollToPosition(-30, 0, 0);
    platform::Point p = centre(3);
    fx.touch(platform::TouchPhase::Began, p.x, p.y);
    fx.touch(platform::TouchPhase::Moved, p.x + c.dx, p.y + c.dy);
    // Handed over, the strip follows the finger from here on.
    EXPECT_EQ(view->isDragging(), !c.chooses) << c.dx << "," << c.dy;
    fx.touch(platform::TouchPhase::Ended, p.x + c.dx, p.y + c.dy);
    EXPECT_EQ(chosen, c.chooses ? std::vector<int>{3} : std::vector<int>{}) << c.dx << "," << c.dy;
    // Gives the strip a second to come to rest, so no leftover motion reaches the next case.
    fx.rt().advance(1000);
  }
}

TEST_F(PackPicker, AContentPositionGivenBackRestoresTheStripAtOnce) {
  open(7);
  picker().scrollView()->scrollToPosition(-120, 0, 0);
  // The position must be read before remove() and given back after create(). No time is advanced
  // before the check, so the strip has to jump there, not glide.
  platform::Point kept = picker().getContentPosition();
  picker().remove();
  open(7);
  picker().setContentPosition(kept.x, kept.y);
  EXPECT_FLOAT_EQ(picker().getContentPosition().x, -120);
}
