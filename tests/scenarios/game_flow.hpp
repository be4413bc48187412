#pragma once
// The scratch game's way through the program, for scenario scripts: the menu's way into the game,
// a picture of the chooser, and strokes over the picture's 10 x 10 progress cells.
#include <string>
#include <utility>
#include <vector>

#include "scenario.hpp"

namespace scenario {

// When the menu's play button is tapped and when the first picture of the chooser is.
constexpr double kTapPlay = 3000, kTapPicture = 3600, kInGame = 3700;

// The way into the scratch game (after the menu's slide) and picture 1 of the chooser, on the
// phone profile.
inline Script& enterGame(Script& s, float pictureX = 80, float pictureY = 140) {
  s.tapPlay(kTapPlay);
  s.tap(kTapPicture, pictureX, pictureY);
  return s;
}

// The shown picture's box, from a dump of the game scene (before a win tilts it).
struct PictureBox {
  float left = 0, top = 0, right = 0, bottom = 0;
  std::pair<float, float> cell(int row, int column) const {
    float cw = (right - left) / 10, ch = (bottom - top) / 10;
    return {left + (column + 0.5f) * cw, top + (row + 0.5f) * ch};
  }
};

inline PictureBox pictureIn(const Json& dump) {
  std::vector<const Json*> hits;
  collect(dump, [](const Json& n) {
    std::string image = n.value("image", "");
    return image.size() > 10 && image.compare(image.size() - 10, 10, "/level.png") == 0;
  }, hits);
  PictureBox box;
  if (hits.empty()) return box;
  auto& b = hits.front()->at("bounds");
  box = {b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()};
  return box;
}

// The cells in the order of a stroke that sweeps row by row, turning at each end.
inline std::vector<std::pair<int, int>> serpentine() {
  std::vector<std::pair<int, int>> cells;
  for (int r = 0; r < 10; ++r)
    for (int i = 0; i < 10; ++i) cells.emplace_back(r, r % 2 == 0 ? i : 9 - i);
  return cells;
}

// A finger put down on the first cell and moved over the next ones, one move per frame;
// `cells` cells in all. Answers the time of the last move (the finger is not lifted).
inline double rub(Script& s, const PictureBox& box, double start, int cells, int id = 7) {
  auto order = serpentine();
  auto [x0, y0] = box.cell(order[0].first, order[0].second);
  s.touch(start, "began", x0, y0, id);
  double t = start;
  for (int i = 1; i < cells && i < 100; ++i) {
    t += 17;
    auto [x, y] = box.cell(order[i].first, order[i].second);
    s.touch(t, "moved", x, y, id);
  }
  return t;
}

// The box of picture 1 as the game scene shows it, from a start of its own.
inline PictureBox firstPictureBox(Scenario& s) {
  Script probe;
  enterGame(probe).dump(kInGame + 100, "probe.json").quit(kInGame + 200);
  s.play(probe.text);
  return pictureIn(s.dump("probe.json"));
}

// The alpha of a dumped node by name (-1 when there is none).
inline float alphaOf(const Json& dump, const std::string& name) {
  auto* n = find(dump, name);
  return n ? n->at("alpha").get<float>() : -1;
}

}  // namespace scenario
