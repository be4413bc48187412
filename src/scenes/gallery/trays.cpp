// Gallery host "trays": a horizontal tray of eight squares along the bottom and a vertical tray
// of eight squares at the right. A move along a tray scrolls it; a move across pulls the square
// out onto the board, where it follows the finger and can be dragged again later.
#include <cmath>
#include <sstream>

#include "platform/display/shapes.hpp"
#include "scenes/gallery/host.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/widgets/HorizontalBar.hpp"
#include "tamsel/widgets/VerticalBar.hpp"

namespace scenes::gallery {

namespace {

constexpr int kItems = 8;
constexpr const char* kColours[] = {"#E8833A", "#4A7FC1", "#5DA271", "#C8553D",
                                    "#9B5DE5", "#F2C14E", "#2EC4B6", "#FF6B9A"};

class TraysHost : public Host {
 public:
  using Host::Host;

 protected:
  void build(platform::Group& view, const platform::Bounds& area) override {
    auto& g = run_.use<tamsel::Globals>();
    board_ = platform::newGroup(&view);
    board_->name = "tray_board";
    float side = g.h / 6 + 10, low = g.h / 7;

    tamsel::widgets::TrayOptions v;
    v.top = area.yMin;
    v.right = area.xMax;
    v.width = side;
    v.height = area.height() - low - 5;
    vertical_ = run_.use<tamsel::widgets::VerticalBar>().create(v);
    vertical_->name = "vertical_tray";
    view.insert(vertical_);

    tamsel::widgets::TrayOptions hz;
    hz.bottom = area.yMax;
    hz.left = area.xMin;
    hz.width = area.width() + 1;
    hz.height = low;
    horizontal_ = run_.use<tamsel::widgets::HorizontalBar>().create(hz);
    horizontal_->name = "horizontal_tray";
    view.insert(horizontal_);

    for (int i = 0; i < kItems; ++i) {
      // Squares of a few sizes: the horizontal tray scales each to its own height.
      float size = 44 + 8 * static_cast<float>(i % 3);
      fill(horizontal_, "htray_item_" + std::to_string(i + 1), size, kColours[i]);
      fill(vertical_, "vtray_item_" + std::to_string(i + 1), side - 30, kColours[kItems - 1 - i]);
    }
  }

  void cleanUp() override {
    horizontal_.reset();
    vertical_.reset();
    board_.reset();
  }

 private:
  void fill(const std::shared_ptr<tamsel::widgets::Tray>& tray, const std::string& name, float size,
            const char* colour) {
    auto item = platform::newRoundedRect(nullptr, 0, 0, size, size, 8);
    item->name = name;
    item->fill = platform::paintFromHex(colour);
    std::weak_ptr<platform::DisplayObject> weakItem = item;
    std::weak_ptr<tamsel::widgets::Tray> weakTray = tray;
    tray->add(item, [this, weakItem, weakTray](platform::Event& e) { onItem(weakItem.lock(), weakTray.lock(), e); });
  }

  // The handler a puzzle gives its pieces: focus on touch-down; on a drag out of the tray the
  // piece goes onto the board at the same screen position and follows the finger.
  void onItem(const platform::ObjectPtr& item, const std::shared_ptr<tamsel::widgets::Tray>& tray, platform::Event& e) {
    if (!item || !tray || !board_) return;
    auto& input = run_.runtime().input();
    if (e.phase == platform::TouchPhase::Began) {
      input.setFocus(item, e.id);
      item->fields["isFocus"] = true;
    } else if (e.phase == platform::TouchPhase::Moved && item->fields.value("_isDragging", false) && tray->isInBar(*item)) {
      platform::Point at = tray->purge(item);
      platform::Point local = board_->contentToLocal(at.x, at.y);
      board_->insert(item);
      item->x = local.x;
      item->y = local.y;
      std::ostringstream line;
      line << item->name << " out at " << std::lround(at.x) << ", " << std::lround(at.y);
      note(line.str());
      follow(item, e.x - at.x, e.y - at.y);
    } else if (e.phase == platform::TouchPhase::Ended || e.phase == platform::TouchPhase::Cancelled) {
      input.setFocus(nullptr, e.id);
      item->fields["isFocus"] = false;
      item->fields["_isDragging"] = false;
    }
  }

  void follow(const platform::ObjectPtr& item, float offX, float offY) {
    std::weak_ptr<platform::DisplayObject> weak = item;
    auto* input = &run_.runtime().input();
    item->addEventListener(platform::EventType::Touch, [weak, input, offX, offY](platform::Event& e) mutable {
      auto o = weak.lock();
      if (!o) return false;
      if (e.phase == platform::TouchPhase::Began) {
        input->setFocus(o, e.id);
        offX = e.x - o->localToContent(0, 0).x;
        offY = e.y - o->localToContent(0, 0).y;
      } else if (e.phase == platform::TouchPhase::Moved) {
        platform::Point local = o->parent() ? o->parent()->contentToLocal(e.x - offX, e.y - offY)
                                            : platform::Point{e.x - offX, e.y - offY};
        o->x = local.x;
        o->y = local.y;
      } else {
        input->setFocus(nullptr, e.id);
        o->fields["isFocus"] = false;
        o->fields["_isDragging"] = false;
      }
      return true;
    });
  }

  platform::GroupPtr board_;
  std::shared_ptr<tamsel::widgets::Tray> horizontal_, vertical_;
};

}  // namespace

GALLERY_DEFINE_HOST(trays, TraysHost)

}  // namespace scenes::gallery
