// Gallery host "emitter": the particle registry set up with the framework's registry file; a
// tap shows the "pieceCompleted" emitter at that point, as the jigsaw does where a piece lands.
#include <cmath>
#include <sstream>
#include <vector>

#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"
#include "platform/particles/particles_service.hpp"
#include "scenes/gallery/host.hpp"
#include "tamsel/fonts/fonts.hpp"
#include "tamsel/particles/particles.hpp"

namespace scenes::gallery {

namespace {

constexpr const char* kRegistry = "tamsel/particles/registry.json";
constexpr const char* kEvent = "pieceCompleted";

class EmitterHost : public Host {
 public:
  using Host::Host;

 protected:
  void build(platform::Group& view, const platform::Bounds& area) override {
    auto pad = platform::newRect(&view, (area.xMin + area.xMax) / 2, (area.yMin + area.yMax) / 2, area.width(),
                                 area.height());
    pad->name = "emitter_pad";
    pad->fill = platform::paintFromHex("#14182E");
    auto hint = platform::newText(&view, "tap to place a piece", pad->x, area.yMin + 24,
                                  run_.use<tamsel::fonts::Fonts>().defaultFont, 16);
    hint->setFillColor(0.8f, 0.82f, 0.95f);
    auto config = run_.runtime().files().loadTable(kRegistry, platform::Folder::Resource);
    if (config) run_.use<tamsel::particles::Particles>().init(*config);
    else note(std::string("cannot read ") + kRegistry);
    pad->addEventListener(platform::EventType::Tap, [this](platform::Event& e) {
      auto emitter = run_.use<tamsel::particles::Particles>().newEmitter(kEvent);
      if (!emitter) {
        note(std::string("no emitter for ") + kEvent);
        return true;
      }
      emitter->moveTo(e.x, e.y);
      emitters_.push_back(emitter);
      std::ostringstream line;
      line << kEvent << " at " << std::lround(e.x) << ", " << std::lround(e.y);
      note(line.str());
      return true;
    });
  }

  // The emitters live in the particle layer, outside the scene: they leave with the host.
  void cleanUp() override {
    if (auto* service = run_.runtime().findService<platform::particles::ParticlesService>())
      for (auto& e : emitters_) service->removeEmitter(e.get());
    emitters_.clear();
  }

 private:
  std::vector<std::shared_ptr<platform::particles::DescribedEmitter>> emitters_;
};

}  // namespace

GALLERY_DEFINE_HOST(emitter, EmitterHost)

}  // namespace scenes::gallery
