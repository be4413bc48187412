#pragma once
// The gallery's tile puzzle hosts "Tiles: drag", "Tiles: swap" and "Tiles: rotate": each sets
// `currentGameType` to its variant, builds the puzzle with engines.tile_puzzle.Engine and
// offers previous, next, size - and +, help, and its own win banner. The callbacks it hands the
// engine hold only a weak reference to the host's life token, so a call after the host has
// left does nothing.
#include <memory>

#include "engines/tile_puzzle/Engine.hpp"
#include "platform/display/shapes.hpp"
#include "scenes/gallery/host.hpp"

namespace scenes::gallery {

class TilesHost : public Host {
 public:
  TilesHost(platform::Run& run, int gameType) : Host(run), gameType_(gameType) {}

  static constexpr const char* kCategory = "animals";

 protected:
  void build(platform::Group& view, const platform::Bounds& area) override;
  void start() override;
  void cleanUp() override;

 private:
  void controls(platform::Group& view, const platform::Bounds& area);
  platform::GroupPtr button(platform::Group& view, const std::string& name, const std::string& text,
                            std::function<void()> action);
  void showSize();
  void showWin();
  void hideWin();

  int gameType_;
  std::shared_ptr<int> alive_;
  platform::GroupPtr layer_, controls_, win_;
  std::shared_ptr<platform::Text> sizeText_;
  int wins_ = 0;
};

}  // namespace scenes::gallery
