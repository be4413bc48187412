// Gallery host "glitter": a tap anywhere below the title bar bursts glitter at that point.
#include <cmath>
#include <sstream>

#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"
#include "scenes/gallery/host.hpp"
#include "tamsel/fonts/fonts.hpp"
#include "tamsel/particles/explosion.hpp"

namespace scenes::gallery {

namespace {

class GlitterHost : public Host {
 public:
  using Host::Host;

 protected:
  // The pad covers the whole area, so it is what receives the taps; the bursts go into a separate
  // group created after it.
  void build(platform::Group& view, const platform::Bounds& area) override {
    auto pad = platform::newRect(&view, (area.xMin + area.xMax) / 2, (area.yMin + area.yMax) / 2, area.width(),
                                 area.height());
    pad->name = "glitter_pad";
    pad->fill = platform::paintFromHex("#1E2240");
    auto hint = platform::newText(&view, "tap anywhere", pad->x, area.yMin + 24,
                                  run_.use<tamsel::fonts::Fonts>().defaultFont, 16);
    hint->setFillColor(0.8f, 0.82f, 0.95f);
    auto group = platform::newGroup(&view);
    group->name = "glitter_group";
    // The listener holds the group weakly, so it does not keep the group alive. If the group is
    // gone when a tap arrives, the handler returns false and draws nothing.
    std::weak_ptr<platform::Group> weak = group;
    pad->addEventListener(platform::EventType::Tap, [this, weak](platform::Event& e) {
      auto g = weak.lock();
      if (!g) return false;
      // The event gives content coordinates, while the burst is placed inside the group, so the
      // point is converted first. The note reports the converted point, rounded: 119.6 prints as
      // 120.
      platform::Point at = g->contentToLocal(e.x, e.y);
      run_.use<tamsel::particles::Explosion>().newExplosion(g, at.x, at.y);
      std::ostringstream line;
      line << "burst at " << std::lround(at.x) << ", " << std::lround(at.y);
      note(line.str());
      return true;
    });
  }
};

}  // namespace

GALLERY_DEFINE_HOST(glitter, GlitterHost)

}  // namespace scenes::gallery
