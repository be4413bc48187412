/*
 * Builds the row of engine tiles from which the user picks an engine. The icons are all created
 * first, because layoutEngineRow needs every size before it can place or shrink the row. The
 * layout is plain arithmetic without display objects, and the selector then applies its numbers to
 * icons, bars and labels. A tap goes through EngineModules to the router with the engine type and
 * the current scene.
 */
#include "tamsel/ui/helper.hpp"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"
#include "tamsel/configuration/app.hpp"
#include "tamsel/fonts/fonts.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/ui/ui.hpp"

namespace tamsel::ui {

namespace {

constexpr float kIconBoxWidth = 2.0f;    // times H
constexpr float kIconBoxHeight = 0.8f;   // times H
constexpr float kBarHeight = 0.2f;       // times H
constexpr float kMargin = 10;
constexpr float kGap = 3 * kMargin;
constexpr size_t kShrinkBelow = 3;       // rows of this many tiles or more never shrink

std::string upper(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

EngineRowLayout layoutEngineRow(const std::vector<EngineRowIcon>& icons, float widthConstraint, float heightConstraint,
                                float screenWidth) {
  const float H = heightConstraint, W = widthConstraint;
  const float boxW = kIconBoxWidth * H, boxH = kIconBoxHeight * H;
  EngineRowLayout row;
  row.barHeight = kBarHeight * H;
  float cursor = 0;
  for (auto& icon : icons) {
    EngineRowTile t;
    if (icon.width > 0 && icon.height > 0)
      t.scale = icon.width / icon.height > boxW / boxH ? boxW / icon.width : boxH / icon.height;
    t.fittedWidth = t.scale * icon.width;
    t.fittedHeight = t.scale * icon.height;
    // Tiles are placed by their middle: two icons with a fitted width of 80 get x 40 and 150, with
    // the gap of 30 between them.
    t.x = cursor + t.fittedWidth / 2;
    t.y = icon.y - row.barHeight / 2 - 2.5f;
    // Leaves 5 units between the foot of the icon and the top of the bar. With y -12.5, a height
    // of 80 and a bar of 20 this is -12.5 + 40 + 10 + 5 = 42.5.
    t.labelY = t.y + t.fittedHeight / 2 + row.barHeight / 2 + 5;
    cursor = t.x + t.fittedWidth / 2 + kGap;
    row.tiles.push_back(t);
  }
  // The last tile added a gap with nothing after it, which is taken off: the two tiles above give
  // 220 - 30 = 190.
  row.rowWidth = row.tiles.empty() ? 0 : cursor - kGap;
  // With W 150 the row of 190 gets the scale 130 / 190, which leaves a margin of 10 on each side.
  if (W < row.rowWidth && icons.size() < kShrinkBelow) row.rowScale = (W - 2 * kMargin) / row.rowWidth;
  float shown = row.rowWidth * row.rowScale;
  // A row that fits is centred on 0; a wider one starts kMargin from the left edge of a screen
  // centred on 0.
  row.rowX = shown < W ? -shown / 2 : kMargin - screenWidth / 2;
  return row;
}

platform::GroupPtr EngineModules::createEngineIcon(const std::string& type) const {
  auto it = icons_.find(type);
  // An entry with an empty function counts as missing, since calling it would fail.
  if (it == icons_.end() || !it->second) throw std::runtime_error("module 'engines." + type + ".engine' not found");
  auto icon = it->second();
  if (!icon) throw std::runtime_error("engines." + type + ".engine drew no icon");
  return icon;
}

void EngineModules::select(const std::string& type, const std::string& scene) const {
  // Without a router the choice is dropped silently.
  if (router_) router_(type, scene);
}

platform::GroupPtr Helper::createEngineSelector(float widthConstraint, float heightConstraint, bool) {
  auto& globals = run_.use<Globals>();
  auto& fonts = run_.use<fonts::Fonts>();
  auto& modules = run_.use<EngineModules>();
  auto& ui = run_.use<UI>();
  auto selector = platform::newGroup();
  auto row = platform::newGroup(selector.get());
  row->name = "engineRow";
  const float H = heightConstraint;
  // One size, found from a sample text, serves all labels, so they look alike whatever their
  // length.
  int labelSize = fonts.getOptimalSize(fonts.defaultFont, kLabelSample, kIconBoxWidth * H, 0.8f * kBarHeight * H);
  std::vector<std::string> types = run_.use<configuration::App>().getEngines();

  std::vector<platform::GroupPtr> iconGroups;
  std::vector<EngineRowIcon> sizes;
  for (auto& type : types) {
    auto icon = modules.createEngineIcon(type);
    iconGroups.push_back(icon);
    sizes.push_back({icon->width(), icon->height(), icon->y});
  }
  EngineRowLayout layout = layoutEngineRow(sizes, widthConstraint, heightConstraint, globals.w);
  for (size_t i = 0; i < types.size(); ++i) {
    const std::string type = types[i];
    const EngineRowTile& t = layout.tiles[i];
    auto tile = platform::newGroup(row.get());
    tile->name = "engine_" + type;
    // The type is captured by value because the loop variable is gone when the tap comes. The
    // scene name is read at the tap, not when the row is built, and this helper has to outlive the
    // tile.
    ui.addTapEvent(tile, [this, type](platform::Event&) {
      run_.use<EngineModules>().select(type, run_.runtime().scenes().currentName());
    });
    auto& icon = iconGroups[i];
    icon->xScale = icon->yScale = t.scale;
    icon->x = t.x;
    icon->y = t.y;
    tile->insert(icon);
    // Bar and label share one middle, and the label is added last so that it lies on the bar.
    auto bar = platform::newRect(tile.get(), t.x, t.labelY, t.fittedWidth, layout.barHeight);
    bar->fill = platform::Paint::solid({0, 0, 0, 1});
    bar->alpha = 0.7f;
    auto label = platform::newText(tile.get(), upper(type), t.x, t.labelY, fonts.defaultFont,
                                   static_cast<float>(labelSize), 0, "center");
    label->name = "label";
  }
  // The shrinking applies to the whole row, so gaps, bars and labels shrink with the icons.
  row->xScale = row->yScale = layout.rowScale;
  row->x = layout.rowX;
  return selector;
}

}  // namespace tamsel::ui
