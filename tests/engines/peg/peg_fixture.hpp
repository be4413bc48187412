#pragma once
// A peg puzzle of the game's own sheets in a host group on the stage, built as a hosting scene
// builds it (the box is the upper 75 % of the screen), with fingers driven through the real
// dispatcher and the sounds read back from the run's event log.
#include <memory>
#include <string>
#include <vector>

#include "engines/peg/PegPuzzleEngine.hpp"
#include "tamsel/ui/ui_fixture.hpp"

namespace peg_testing {

using engines::peg::PegPuzzleEngine;
using engines::peg::Piece;
using platform::TouchPhase;

// The opaque pixel of the image nearest its centre, in content units: touches land on the shape.
inline platform::Point opaquePoint(const platform::Image& image) {
  auto tex = image.texture();
  auto frame = image.frame();
  if (frame.empty()) frame = {0, 0, tex->width, tex->height};
  float best = 1e30f, bx = frame.w / 2.0f, by = frame.h / 2.0f;
  for (int y = 0; y < frame.h; y += 2)
    for (int x = 0; x < frame.w; x += 2)
      if (tex->pixel(frame.x + x, frame.y + y)[3] > 200) {
        float d = (x - frame.w / 2.0f) * (x - frame.w / 2.0f) + (y - frame.h / 2.0f) * (y - frame.h / 2.0f);
        if (d < best) best = d, bx = x + 0.5f, by = y + 0.5f;
      }
  float lx = (bx / frame.w - image.anchorX) * image.width(), ly = (by / frame.h - image.anchorY) * image.height();
  return image.localToContent(lx, ly);
}

struct PegFixture {
  ui_testing::UiFixture fx;
  platform::GroupPtr host = platform::newGroup(&fx.stage());
  std::shared_ptr<PegPuzzleEngine> engine;
  int allTouched = 0, completed = 0;

  tamsel::Globals& g() { return fx.globals(); }
  void make(const std::string& name) {
    engines::peg::PegCallbacks cb;
    cb.onAllPiecesTouched = [this] { ++allTouched; };
    cb.onPuzzleCompleted = [this] { ++completed; };
    engine = PegPuzzleEngine::create(fx.f.run(), name, cb, host);
    engine->create(g().w, 0.75f * g().h, g().centerX, 0.375f * g().h);
  }
  void advance(double ms) { fx.rt().advance(ms); }
  // The sound files started so far, in order.
  std::vector<std::string> sounds() {
    std::vector<std::string> out;
    for (auto& e : fx.rt().log().of("sound"))
      if (e.value("what", "") == "start") out.push_back(e.value("file", ""));
    return out;
  }
  // Grabs the piece on its shape and drops it with its centre at (toX, toY).
  void drag(Piece& piece, float toX, float toY) {
    auto at = opaquePoint(*piece.image);
    fx.touch(TouchPhase::Began, at.x, at.y);
    float fx0 = at.x + (toX - piece.image->x), fy0 = at.y + (toY - piece.image->y);
    fx.touch(TouchPhase::Moved, fx0, fy0);
    fx.touch(TouchPhase::Ended, fx0, fy0);
  }
  void tapOn(Piece& piece) {
    auto at = opaquePoint(*piece.image);
    fx.touch(TouchPhase::Began, at.x, at.y);
    fx.touch(TouchPhase::Ended, at.x, at.y);
  }
};

}  // namespace peg_testing
