#pragma once
// The scratch surface on a phone screen, inside a game layer of the scene layer, with helpers
// that touch the centres of its progress cells.
#include <memory>

#include "engines/scratch/Manager.hpp"
#include "platform/particles/particles_service.hpp"
#include "scratch_fixture.hpp"

namespace scratch_testing {

inline Json gamePictures() {
  return Json::array({record("cat", "Cat", "bees"), record("dog", "Dog"), record("car", nullptr, "snow"),
                      record("cow")});
}

struct Surface {
  explicit Surface(Json levels = gamePictures(), std::string device = "phone")
      : r(appWith({scratchEntry(std::move(levels))}), std::move(device)),
        layer(platform::newGroup(&r.rt().display().sceneLayer())),
        manager(r.run().use<engines::scratch::Manager>()) {}

  // Builds the picture at a 1-based position in the game's play area (w - 112 by 0.8 h).
  engines::scratch::ShownSize show(int scratchId, float areaWidth = 0, float areaHeight = 0) {
    auto pack = r.run().use<engines::scratch::Engine>().level(scratchId);
    float aw = areaWidth > 0 ? areaWidth : r.globals().w - 112, ah = areaHeight > 0 ? areaHeight : 0.8f * r.globals().h;
    return manager.initWithScratchPack(layer, *pack, aw, ah);
  }
  // The centre of cell (row, column), both from 1.
  platform::Point cellCentre(int row, int column) const {
    auto& c = manager.cells().at(static_cast<size_t>((row - 1) * 10 + column - 1));
    return {c->x, c->y};
  }
  // The nth cell of a stroke that sweeps row by row, turning at each end, so that one cell
  // follows its neighbour and the path between them crosses no other cell.
  platform::Point nthCell(int n) const {
    int row = (n - 1) / 10, i = (n - 1) % 10;
    return cellCentre(row + 1, (row % 2 == 0 ? i : 9 - i) + 1);
  }
  void touchCell(platform::TouchPhase phase, int n) {
    auto p = nthCell(n);
    r.touch(phase, p.x, p.y);
  }
  platform::particles::ParticleSystem& particles() {
    return r.rt().service<platform::particles::ParticlesService>().system();
  }
  int soundStarts(const std::string& file) {
    int n = 0;
    for (auto& s : r.soundsStarted()) n += s == file;
    return n;
  }

  ScratchRun r;
  platform::GroupPtr layer;
  engines::scratch::Manager& manager;
};

}  // namespace scratch_testing
