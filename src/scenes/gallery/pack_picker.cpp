// Gallery host "pack_picker": the pack picker over seven packs, two rows that scroll sideways.
// A tap chooses a pack; leaving the host keeps the strip's place, coming back restores it.
#include "scenes/gallery/host.hpp"
#include "tamsel/globals.hpp"
#include "widgets/PageView.hpp"

namespace scenes::gallery {

namespace {

constexpr const char* kKeptPosition = "gallery_pack_picker_position";

class PackPickerHost : public Host {
 public:
  using Host::Host;

 protected:
  void build(platform::Group& view, const platform::Bounds&) override {
    auto& g = run_.use<tamsel::Globals>();
    platform::Json packs = platform::Json::array();
    for (const char* pack : {"animals", "vehicles", "fruits", "music", "space", "sea", "shapes"})
      packs.push_back({{"folder", std::string("packs/") + pack}});
    g.extra["packs"] = packs;
    g.extra["iconImage"] = {{"name", "icon.png"}, {"width", 110}, {"height", 110}};
    auto& picker = run_.use<widgets::PageView>();
    picker.create(view, [this](const std::shared_ptr<platform::Image>& tile) {
      note("chose pack " + platform::textOf(tile->fields["id"]));
    });
    const platform::Json& kept = g.extra[kKeptPosition];
    if (kept.is_array()) picker.setContentPosition(kept[0].get<float>(), kept[1].get<float>());
  }
  void cleanUp() override {
    auto& picker = run_.use<widgets::PageView>();
    platform::Point p = picker.getContentPosition();
    run_.use<tamsel::Globals>().extra[kKeptPosition] = {p.x, p.y};
    picker.remove();
  }
};

}  // namespace

GALLERY_DEFINE_HOST(pack_picker, PackPickerHost)

}  // namespace scenes::gallery
