// Gallery host "jigsaw": the bundled package's levels, each with its saved progress, and the nine
// piece counts; a tap on a level opens its board with the chosen count. The host keeps the
// board's contract: a current package, the level lists set up for it with the level to play as
// the current one, and the particle registry's "pieceCompleted" entry. On the board, the
// settings button cycles the guides, the reset button starts the level afresh and the list
// button goes back to the levels. The level lists are written when the host hides and on
// suspend and exit, so the guide setting survives a restart.
#include <sstream>

#include "engines/jigsaw_puzzle_engine/puzzle_engine.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"
#include "scenes/gallery/host.hpp"
#include "tamsel/PackageHandler.hpp"
#include "tamsel/fonts/fonts.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/levels/LevelsForPackages.hpp"
#include "tamsel/levels/levels.hpp"
#include "tamsel/particles/particles.hpp"

namespace scenes::gallery {

namespace {

using engines::jigsaw_puzzle_engine::PuzzleEngine;
using platform::Json;

constexpr const char* kRegistry = "tamsel/particles/registry.json";
constexpr float kGap = 8, kButton = 40;

class JigsawHost : public Host {
 public:
  using Host::Host;

 protected:
  void build(platform::Group& view, const platform::Bounds& area) override {
    view_ = &view;
    area_ = area;
    auto& packages = run_.use<tamsel::PackageHandler>();
    const Json* pkg = packages.getCurrentPackage();
    if (!pkg) {
      note("no current package");
      return;
    }
    pkg_ = pkg->value("id", "");
    auto& levels = run_.use<tamsel::levels::Levels>();
    if (!levels.getLevels(pkg_)) {
      const Json* list = run_.use<tamsel::levels::LevelsForPackages>().getLevels(pkg_);
      Json config = {{"levels", list ? *list : Json::array()}};
      levels.init(config, *pkg);
    }
    if (auto registry = run_.runtime().files().loadTable(kRegistry, platform::Folder::Resource))
      run_.use<tamsel::particles::Particles>().init(*registry);
    else note(std::string("cannot read ") + kRegistry);
    showList();
  }

  void start() override {
    system_ = run_.runtime().listeners().add(platform::EventType::System, [this](platform::Event& e) {
      if (e.type == platform::SystemEvent::ApplicationSuspend || e.type == platform::SystemEvent::ApplicationExit)
        run_.use<tamsel::levels::Levels>().persist();
      return false;
    });
  }

  void cleanUp() override {
    run_.runtime().listeners().remove(system_);
    system_ = 0;
    closeBoard();
    if (!pkg_.empty()) run_.use<tamsel::levels::Levels>().persist();
    page_.reset();
  }

 private:
  tamsel::levels::Levels& levels() { return run_.use<tamsel::levels::Levels>(); }
  const std::string& font() { return run_.use<tamsel::fonts::Fonts>().defaultFont; }

  // Runs an action that rebuilds the page after the tap that asked for it has been delivered.
  void later(std::function<void()> action) {
    run_.runtime().timers().performWithDelay(1, [this, action = std::move(action)](platform::TimerEvent&) {
      if (run_.runtime().scenes().currentName() == sceneName) action();
    });
  }

  void newPage() {
    if (page_) page_->removeSelf();
    page_ = platform::newGroup(view_);
  }

  // A labelled plate centred at (x, y) that runs `action` when tapped.
  platform::GroupPtr button(platform::Group& parent, const std::string& name, const std::string& label, float x,
                            float y, float w, float h, const char* colour, std::function<void()> action,
                            float fontSize = 15) {
    auto group = platform::newGroup(&parent);
    group->name = name;
    group->x = x;
    group->y = y;
    platform::newRoundedRect(group.get(), 0, 0, w, h, 8)->fill = platform::paintFromHex(colour);
    platform::newText(group.get(), label, 0, 0, font(), fontSize)->setFillColor(1, 1, 1);
    group->addEventListener(platform::EventType::Tap, [this, action = std::move(action)](platform::Event&) {
      later(action);
      return true;
    });
    return group;
  }

  void showList() {
    closeBoard();
    newPage();
    const float width = area_.width();
    // The piece counts, the current one highlighted.
    Json rows = levels().getDifficulties(pkg_);
    const Json current = levels().getCurrentDifficultyValue(pkg_);
    const int perRow = width >= 9 * 70 ? 9 : 5;
    const float bw = (width - kGap * (perRow + 1)) / perRow, bh = 32;
    float y = area_.yMin + kGap + bh / 2;
    platform::newText(page_.get(), "Pieces", area_.xMin + width / 2, y, font(), 16)->setFillColor(0.2f, 0.2f, 0.25f);
    y += bh;
    for (size_t i = 0; i < rows.size(); ++i) {
      const int pieces = rows[i].value("pieces", 0);
      const int col = static_cast<int>(i) % perRow, row = static_cast<int>(i) / perRow;
      button(*page_, "jigsaw_pieces_" + std::to_string(pieces), rows[i].value("name", ""),
             area_.xMin + kGap + bw / 2 + col * (bw + kGap), y + row * (bh + kGap), bw, bh,
             current == pieces ? "#E8833A" : "#4A7FC1", [this, pieces] {
               levels().setCurrentDifficulty(pieces, pkg_);
               note(std::to_string(pieces) + " pieces");
               showList();
             });
    }
    y += ((static_cast<int>(rows.size()) + perRow - 1) / perRow) * (bh + kGap) + kGap;

    // The levels, each with its thumbnail and what its saved record says.
    const Json* list = levels().getLevels(pkg_);
    if (!list || list->empty()) {
      note("the package has no levels");
      return;
    }
    const int cols = width >= 600 ? 4 : 2;
    const float cw = std::min(200.0f, (width - kGap * (cols + 1)) / cols), ch = cw * 2 / 3;
    const float left = area_.xMin + (width - cols * cw - (cols - 1) * kGap) / 2;
    auto& display = run_.runtime().display();
    auto& engine = run_.use<PuzzleEngine>();
    for (size_t i = 0; i < list->size(); ++i) {
      const Json& level = (*list)[i];
      const Json id = level.value("id", Json());
      const int col = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
      const float x = left + cw / 2 + col * (cw + kGap), top = y + row * (ch + 28 + kGap);
      auto folder = tamsel::levels::folderOf(level);
      std::shared_ptr<platform::DisplayObject> card;
      if (auto* thumb = platform::member(level, "thumbnailPath"); thumb && thumb->is_string() && folder)
        card = display.newImageRect(page_.get(), thumb->get<std::string>(), cw, ch, *folder);
      if (!card) card = platform::newRoundedRect(page_.get(), 0, 0, cw, ch, 10);
      card->name = "jigsaw_level_" + platform::textOf(id);
      card->x = x;
      card->y = top + ch / 2;
      card->addEventListener(platform::EventType::Tap, [this, id](platform::Event&) {
        later([this, id] { openBoard(id, false); });
        return true;
      });
      std::string progress = "new";
      if (auto p = engine.getProgress(id, pkg_)) progress = std::to_string(p->first) + "% of " + std::to_string(p->second);
      auto label = platform::newText(page_.get(), level.value("name", "level " + platform::textOf(id)) + ": " + progress, x,
                                     top + ch + 14, font(), 14);
      label->name = "jigsaw_progress_" + platform::textOf(id);
      label->setFillColor(0.2f, 0.2f, 0.25f);
    }
  }

  void openBoard(const Json& id, bool reset) {
    auto& g = run_.use<tamsel::Globals>();
    const Json* level = levels().getLevel(id, pkg_);
    auto folder = level ? tamsel::levels::folderOf(*level) : std::nullopt;
    const Json* image = level ? platform::member(*level, "imagePath") : nullptr;
    if (!image || !image->is_string() || !folder) {
      note("level " + platform::textOf(id) + " has no picture");
      return;
    }
    closeBoard();
    newPage();
    levels().setCurrentLevel(id, pkg_);
    Json pieces = levels().getCurrentDifficultyValue(pkg_);
    auto& engine = run_.use<PuzzleEngine>();
    engine.setCallbacks({[this] { noteLanded(); }, [this] { note("puzzle complete"); }});
    // The board fills the screen between the title bar and the piece bar (the bottom seventh).
    const float x = g.leftSide + kGap, y = area_.yMin + kGap;
    const float w = g.rightSide - g.leftSide - 2 * kGap, h = g.h - g.h / 7 - kGap - y;
    board_ = true;
    auto group = engine.init(*page_, image->get<std::string>(), *folder, pieces.is_number() ? pieces.get<int>() : 6, w,
                             h, x, y, id, reset);
    inPlay_ = group->fields.value("numberPieces", 0);
    levelId_ = id;
    std::ostringstream line;
    line << "level " << platform::textOf(id) << ", " << inPlay_ << " pieces";
    note(line.str());

    // The board's buttons sit in the title bar: the list beside the back button, the others at
    // its right end.
    // Narrow enough to leave the title free on a 320-unit wide phone.
    const float bw = 48, bh = kButton - 8, by = g.topSide + kBarHeight / 2, size = 13;
    buttons_.push_back(button(*view_, "jigsaw_list", "levels", g.leftSide + kGap + kButton + kGap + bw / 2, by, bw, bh,
                              "#4A7FC1", [this] { showList(); }, size));
    float bx = g.rightSide - kGap - bw / 2;
    buttons_.push_back(button(*view_, "jigsaw_settings", "guides", bx, by, bw, bh, "#5DA271", [this] {
      run_.use<PuzzleEngine>().toggleSettings();
      note("guides: " + platform::textOf(levels().getSettings(pkg_)));
    }, size));
    bx -= bw + kGap;
    buttons_.push_back(button(*view_, "jigsaw_reset", "reset", bx, by, bw, bh, "#C8553D",
                              [this] { openBoard(levelId_, true); }, size));
  }

  void noteLanded() {
    int done = 0;
    for (auto& p : run_.use<PuzzleEngine>().getAllPieces()) done += p.image->fields.value("isCompleted", false);
    note("piece landed, " + std::to_string(done) + " of " + std::to_string(inPlay_));
  }

  void closeBoard() {
    for (auto& b : buttons_) b->removeSelf();
    buttons_.clear();
    if (!board_) return;
    board_ = false;
    run_.use<PuzzleEngine>().cleanup();
  }

  platform::Group* view_ = nullptr;
  platform::Bounds area_;
  platform::GroupPtr page_;
  std::vector<platform::ObjectPtr> buttons_;
  std::string pkg_;
  bool board_ = false;
  int inPlay_ = 0;
  Json levelId_;
  platform::ListenerId system_ = 0;
};

}  // namespace

GALLERY_DEFINE_HOST(jigsaw, JigsawHost)

}  // namespace scenes::gallery
