#pragma once
// The run's particle system: stepped in the frame's particle phase with the run's random
// generator, drawn in a layer at the top level of the stage (above every scene), and touched
// through that layer. Emitters built from a description live here too: stepped in the same
// phase, drawn in the same layer above the kit's particles, and dropped once they have finished.
#include <map>
#include <string_view>
#include <memory>
#include <vector>

#include "platform/display/object.hpp"
#include "platform/particles/described_emitter.hpp"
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
  TexturePtr texture(std::string_view image);

  // Puts a described emitter on screen from the next particle phase on; the service keeps it
  // until it has finished (stopped, or its duration over, and its last particle gone) or is
  // removed. The caller's handle stays valid either way.
  void addEmitter(const std::shared_ptr<DescribedEmitter>& emitter);
  // Takes an emitter off the screen at once, particles and all; false when it was not there.
  bool removeEmitter(const DescribedEmitter* emitter);
  const std::vector<std::shared_ptr<DescribedEmitter>>& emitters() const { return emitters_; }
  // Live particles of the kit and of every described emitter.
  std::size_t liveCount() const;

 private:
  Runtime& rt_;
  ParticleSystem system_;
  std::shared_ptr<DisplayObject> layer_;
  std::map<std::string, TexturePtr, std::less<>> textures_;
  std::vector<std::shared_ptr<DescribedEmitter>> emitters_;
  std::uint64_t hook_;
};

}  // namespace platform::particles
