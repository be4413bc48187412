// Gallery host "multi_scroll": a page of titled rows that each scroll sideways while the page
// scrolls up and down. Leaving the host keeps the positions; coming back restores them.
#include "platform/display/display.hpp"
#include "scenes/gallery/host.hpp"
#include "tamsel/scroll_manager.hpp"

namespace scenes::gallery {

namespace {

// One titled row: the heading shown, the key that groups its pictures, and their file paths.
struct RowContent {
  const char* title;
  const char* row;
  std::vector<std::string> images;
};

std::vector<RowContent> rows() {
  // Turns short names into thumbnail paths: "cat" becomes "assets/game/levels/cat/thumb.png".
  auto pictures = [](std::initializer_list<const char*> names) {
    std::vector<std::string> out;
    for (auto* n : names) out.push_back(std::string("assets/game/levels/") + n + "/thumb.png");
    return out;
  };
  std::vector<std::string> packs, rewards;
  for (auto* p : {"animals", "vehicles", "fruits", "music", "space", "sea", "shapes"})
    packs.push_back(std::string("Resource/packs/") + p + "/icon.png");
  for (auto* r : {"balloon_red", "balloon_blue", "star", "heart", "gift", "candy"})
    rewards.push_back(std::string("assets/game/rewards/") + r + ".png");
  return {
      {"On the farm", "farm", pictures({"cat", "dog", "cow", "pig", "duck", "sheep", "horse"})},
      {"Wild and near", "wild", pictures({"lion", "frog", "car", "train"})},
      {"To eat", "food", pictures({"apple", "banana", "strawberry"})},
      {"Packs", "packs", packs},
      {"Rewards", "rewards", rewards},
  };
}

class MultiScrollHost : public Host {
 public:
  using Host::Host;

 protected:
  // Adds each title followed by its pictures, and restores the scroll position only when all rows
  // are in place.
  void build(platform::Group& view, const platform::Bounds&) override {
    page_ = run_.use<tamsel::ScrollManager>().newMultiScrollView(&view);
    auto& display = run_.runtime().display();
    for (auto& content : rows()) {
      page_->addTitle(content.title, 18);
      for (auto& file : content.images) {
        // The image is created without a parent and then handed to the page under its row key. A
        // picture that cannot be loaded is skipped, and the rest of the row still appears.
        auto image = display.newImageRect(nullptr, file, 90, 90);
        if (!image) continue;
        // The name is what a tap reports. It is normally the file name, such as "star.png", but
        // every level thumbnail is called "thumb.png", so those take their folder's name:
        // ".../cat/thumb.png" gives "cat".
        image->name = file.substr(file.find_last_of('/') + 1);
        if (image->name == "thumb.png") {
          std::string folder = file.substr(0, file.find_last_of('/'));
          image->name = folder.substr(folder.find_last_of('/') + 1);
        }
        page_->addObjectFor(content.row, image, [this](const platform::ObjectPtr& o) { note("tapped " + o->name); });
      }
    }
    page_->loadScrollPosition();
  }
  void cleanUp() override {
    // The position has to be stored before the pointer is released, as it is read from the page.
    // The check covers a host whose page was never made.
    if (page_) page_->storeScrollPosition();
    page_.reset();
  }

 private:
  std::shared_ptr<tamsel::MultiScrollView> page_;
};

}  // namespace

GALLERY_DEFINE_HOST(multi_scroll, MultiScrollHost)

}  // namespace scenes::gallery
