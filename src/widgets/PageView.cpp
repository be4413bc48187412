/*
 * Lays out the pack picker: two rows of tiles in one horizontally scrolling view as large as the
 * screen. create reads the packs and the icon size from the globals, makes the view first and then
 * has MenuItem put each tile into it. tiles_ and scroll_ keep what was made, for remove and the
 * position methods.
 */
#include "widgets/PageView.hpp"

#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"

namespace widgets {

using platform::Json;

namespace {

constexpr const char* kTag = "PAGE VIEW";

// A missing key or a value of another type counts as 0.
float number(const Json& record, const char* key) {
  const Json* v = platform::member(record, key);
  return v && v->is_number() ? v->get<float>() : 0;
}

std::string text(const Json& record, const char* key) {
  const Json* v = platform::member(record, key);
  return v && v->is_string() ? v->get<std::string>() : std::string();
}

float rowWidth(size_t tiles, float tileW) {
  // The zero case comes first because tiles - 1 is unsigned and would wrap around. Three tiles
  // have two gaps between them.
  return tiles == 0 ? 0 : static_cast<float>(tiles) * tileW + static_cast<float>(tiles - 1) * PageView::kGap;
}

}  // namespace

PageView::PageView(platform::Run& run) : run_(run) {}

void PageView::create(platform::Group& parentGroup, TileCallback callback) {
  auto& g = run_.use<tamsel::Globals>();
  auto& logger = run_.use<tamsel::Logger>();
  const Json& packs = g.extra["packs"];
  const Json& icon = g.extra["iconImage"];
  if (!packs.is_array() || !icon.is_object()) logger.error(kTag, "the globals packs and iconImage are not set");
  // Without a usable icon the sizes are 0 and the name is empty; without a packs array both rows
  // stay empty.
  float tileW = icon.is_object() ? number(icon, "width") : 0, tileH = icon.is_object() ? number(icon, "height") : 0;
  std::string iconName = icon.is_object() ? text(icon, "name") : std::string();

  // Pack 2k - 1 on top, 2k below; an odd last pack ends the top row, so every pack has a tile.
  std::vector<int> top, bottom;
  size_t n = packs.is_array() ? packs.size() : 0;
  // Numbers count from 1: five packs give 1, 3, 5 on top and 2, 4 below.
  for (size_t i = 1; i <= n; ++i) (i % 2 == 1 ? top : bottom).push_back(static_cast<int>(i));
  float topW = rowWidth(top.size(), tileW), bottomW = rowWidth(bottom.size(), tileW);

  platform::widgets::ScrollViewOptions o;
  o.left = 0;
  o.top = 0;
  o.width = g.w;
  o.height = g.h;
  o.verticalScrollDisabled = true;
  // The top row has as many tiles as the bottom one or one more, so its width covers both.
  o.scrollWidth = topW;
  o.rightPadding = kRightPadding;
  scroll_ = platform::widgets::newScrollView(run_.runtime(), o);
  scroll_->name = "packPicker";

  auto& items = run_.use<MenuItem>();
  auto lay = [&](const std::vector<int>& row, float startX, float y, const char* refPoint) {
    for (size_t i = 0; i < row.size(); ++i) {
      // Pack numbers start at 1, array positions at 0.
      const Json& pack = packs[static_cast<size_t>(row[i] - 1)];
      TileDesc d;
      d.image = "Resource/" + text(pack, "folder") + "/" + iconName;
      d.width = tileW;
      d.height = tileH;
      d.id = row[i];
      d.x = startX + (tileW + kGap) * static_cast<float>(i);
      d.y = y;
      d.refPoint = refPoint;
      // A tile whose picture fails is left out, but its place stays empty, as x follows from the
      // index in the row.
      if (auto tile = items.create(scroll_, d, callback)) tiles_.push_back(tile);
    }
  };
  lay(top, kLeftPadding, g.h / 2 - 10, "BL");
  // Centres the bottom row under the top one: with an odd number of packs it starts half a tile
  // and half a gap further right. The rows stand 10 above and 10 below the middle, 20 apart.
  lay(bottom, kLeftPadding + (topW - bottomW) / 2, g.h / 2 + 10, "TL");
  parentGroup.insert(scroll_);
}

// Both members are emptied, so a second call finds nothing to remove.
void PageView::remove() {
  for (auto& tile : tiles_) tile->removeSelf();
  tiles_.clear();
  if (scroll_) scroll_->removeSelf();
  scroll_.reset();
}

// Without a view the answer is a default Point.
platform::Point PageView::getContentPosition() const { return scroll_ ? scroll_->contentPosition() : platform::Point{}; }

void PageView::setContentPosition(float x, float y) {
  if (scroll_) scroll_->scrollToPosition(x, y, 0);
}

}  // namespace widgets
