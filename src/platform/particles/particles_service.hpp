#pragma once
// The run's particle system: stepped in the frame's particle phase with the run's random
// generator, drawn in a layer at the top level of the stage (above every scene), and touched
// through that layer.
#include <map>

#include "platform/display/object.hpp"
#include "platform/particles/system.hpp"
#include "platform/runtime.hpp"

namespace platform::particles {

class ParticlesService {
 public:
  explicit ParticlesService(Runtime& rt);
  ~ParticlesService();
  ParticleSystem& system() { return system_; }
  // The layer the particles are drawn in; it is kept on top of the stage when it is created.
  DisplayObject& layer() { return *layer_; }
  // Raises the layer above everything inserted at the top level since.
  void bringToFront() { layer_->toFront(); }
  TexturePtr texture(const std::string& image);

 private:
  Runtime& rt_;
  ParticleSystem system_;
  std::shared_ptr<DisplayObject> layer_;
  std::map<std::string, TexturePtr> textures_;
  std::uint64_t hook_;
};

}  // namespace platform::particles
