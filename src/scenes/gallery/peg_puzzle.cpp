// Gallery host "peg_puzzle": the peg puzzle of a level chosen from the row of the peg levels
// below it, in a box filling the upper 75 % of the screen under the title bar. The first level
// opens at once; its callbacks are shown in the status line.
#include <algorithm>

#include "engines/peg/PegPuzzleEngine.hpp"
#include "platform/display/shapes.hpp"
#include "scenes/gallery/host.hpp"
#include "tamsel/components/LevelManager.hpp"

namespace scenes::gallery {

namespace {

// Lays out a row of level buttons under a puzzle box and runs one puzzle at a time in that box.
// build() collects the level names and makes the buttons, start() opens the first name, and a tap
// opens its own. Both go through open(), which destroys the running engine before it creates the
// next. The engine is created, sized by its own create() and then started, in that order.
class PegPuzzleHost : public Host {
 public:
  using Host::Host;

 protected:
  void build(platform::Group& view, const platform::Bounds& area) override {
    view_ = std::static_pointer_cast<platform::Group>(view.shared_from_this());
    float height = area.yMax - area.yMin;
    box_ = {area.xMin, area.yMin, area.xMax, area.yMin + 0.75f * height};
    const auto& levels = run_.use<tamsel::components::LevelManager>().getLevels();
    // The host's list is emptied first, so a second build() doesn't hold names twice.
    names_.clear();
    for (auto& level : levels)
      if (level.is_object() && level.value("name", "") != "") names_.push_back(level["name"]);
    // Without names the row can't be laid out: names_.size() - 1 below is unsigned and would wrap
    // round. start() makes the same test before it takes front().
    if (names_.empty()) return;
    float rowY = (box_.yMax + area.yMax) / 2;
    // The step is the smaller of an equal share of the width and the height of the lower quarter
    // less 8. With five names, a width of 320 and a height of 480 it is min(62.4, 112) = 62.4, so
    // a button measures 56.4 and the centres run from 124.8 left of the middle to 124.8 right of
    // it.
    float step = std::min((area.xMax - area.xMin - 8) / names_.size(), 0.25f * height - 8);
    float size = step - 6, x0 = (area.xMin + area.xMax) / 2 - step * (names_.size() - 1) / 2;
    auto& display = run_.runtime().display();
    for (size_t i = 0; i < names_.size(); ++i) {
      auto button = platform::newGroup(&view);
      button->name = "peg_level_" + names_[i];
      button->x = x0 + step * i;
      button->y = rowY;
      auto plate = platform::newRoundedRect(button.get(), 0, 0, size, size, size / 6);
      plate->fill = platform::paintFromHex("#FFFFFF");
      plate->setStrokeColor(0.55f, 0.5f, 0.6f);
      plate->strokeWidth = 2;
      display.newImageRect(button.get(), levels[i].value("thumb", ""), size * 0.9f, size * 0.9f);
      // Each listener holds its own copy of the name, so it doesn't depend on names_ staying
      // unchanged.
      std::string name = names_[i];
      button->addEventListener(platform::EventType::Tap, [this, name](platform::Event&) {
        open(name);
        return true;
      });
    }
  }

  void start() override {
    // A puzzle that is already open is kept if start() runs again.
    if (!engine_ && !names_.empty()) open(names_.front());
  }

  void cleanUp() override {
    if (engine_) engine_->destroy();
    engine_.reset();
  }

 private:
  void open(const std::string& name) {
    cleanUp();
    auto group = view_.lock();
    if (!group) return;
    engines::peg::PegCallbacks callbacks;
    callbacks.onAllPiecesTouched = [this] { note("all pieces touched"); };
    callbacks.onPuzzleCompleted = [this] { note("puzzle completed"); };
    engine_ = engines::peg::PegPuzzleEngine::create(run_, name, std::move(callbacks), group);
    engine_->create(box_.xMax - box_.xMin, box_.yMax - box_.yMin, (box_.xMin + box_.xMax) / 2,
                    (box_.yMin + box_.yMax) / 2);
    // Counted between create() and start(), so the status line describes the puzzle as it was laid
    // out, whatever start() does to the lists.
    size_t pieces = engine_->pieces.size(), spots = engine_->spawnPositions->size();
    engine_->start();
    note(name + ": " + std::to_string(pieces) + " pieces, " + std::to_string(spots) + " spots");
  }

  // Weak, so the host doesn't keep the view alive; open() gives up when the view is gone.
  std::weak_ptr<platform::Group> view_;
  platform::Bounds box_;
  std::vector<std::string> names_;
  std::shared_ptr<engines::peg::PegPuzzleEngine> engine_;
};

}  // namespace

GALLERY_DEFINE_HOST(peg_puzzle, PegPuzzleHost)

}  // namespace scenes::gallery
