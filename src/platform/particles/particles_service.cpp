#include "platform/particles/particles_service.hpp"

#include <algorithm>
#include <limits>

#include "platform/display/sheet.hpp"
#include "platform/pixels/cpu.hpp"

namespace platform::particles {

namespace {

// Draws the live particles; a touch over the layer goes to the particles' own handlers.
class ParticleLayer : public DisplayObject {
 public:
  explicit ParticleLayer(ParticlesService& s) : DisplayObject("particles"), s_(s) { isHitTestable = true; }
  bool hitTestLocal(float, float) const override { return s_.system().liveCount() > 0; }
  platform::Bounds localBounds() const override { return {}; }
  // Runs of particles that share an image and a blend mode go to the renderer as one batch;
  // the order of drawing stays that of the particles.
  void draw(DrawContext& dc, const Affine& t, float parentAlpha) override {
    Batch batch{dc, quads_};
    s_.system().forEachLive([&](const ParticleView& p) { addParticle(batch, t, parentAlpha, p); });
    for (auto& e : s_.emitters())
      for (auto& p : e->liveParticles()) addParticle(batch, t, parentAlpha, p);
    batch.flush();
    image_ = {};  // the particles' names are valid until their next step
  }
  void describe(Json& out) const override {
    DisplayObject::describe(out);
    out["live"] = s_.liveCount();
  }

 private:
  // A run of quads that share a texture, a source rectangle and a blend mode. Particles are
  // drawn as sprites: a software renderer places each at whole pixels and a few angles.
  struct Batch {
    DrawContext& dc;
    std::vector<TextureQuad>& quads;
    TexturePtr texture{};
    PixelRect src{};
    platform::BlendMode mode = platform::BlendMode::Normal;
    void flush() {
      if (texture && !quads.empty()) dc.drawTextureQuads(texture, src, quads, mode, QuadQuality::Sprite);
      quads.clear();
    }
  };

  void addParticle(Batch& batch, const Affine& t, float parentAlpha, const ParticleView& p) {
    // A sheet particle shows its frame of the sheet's texture; any other its whole image.
    const TexturePtr& tex = p.sheet ? p.sheet->texture() : imageTexture(p.image);
    if (!tex) return;
    PixelRect src = p.sheet ? p.sheet->texturePixels(p.frame) : PixelRect{0, 0, tex->width, tex->height};
    if (src.empty()) return;
    auto mode = p.blend == particles::BlendMode::add ? platform::BlendMode::Add : platform::BlendMode::Normal;
    if (tex != batch.texture || mode != batch.mode || src.x != batch.src.x || src.y != batch.src.y ||
        src.w != batch.src.w || src.h != batch.src.h) {
      batch.flush();
      batch.texture = tex;
      batch.src = src;
      batch.mode = mode;
    }
    float hw = static_cast<float>(p.width * p.scale / 2), hh = static_cast<float>(p.height * p.scale / 2);
    Affine pt = t * Affine::translate(static_cast<float>(p.x), static_cast<float>(p.y)) *
                Affine::rotateDegrees(static_cast<float>(p.rotation));
    // The helpers read the quads in the frame before: their memory is asked for ahead.
    constexpr size_t kAhead = 16;
    if (batch.quads.size() + kAhead < batch.quads.capacity())
      pixels::prefetchForWriting(batch.quads.data() + batch.quads.size() + kAhead);
    batch.quads.push_back({{pt.apply(-hw, -hh), pt.apply(hw, -hh), pt.apply(hw, hh), pt.apply(-hw, hh)},
                           {static_cast<float>(p.color.r), static_cast<float>(p.color.g), static_cast<float>(p.color.b),
                            static_cast<float>(p.alpha) * parentAlpha}});
  }

  // The texture of a particle's image; particles of one type come one after another and share
  // their name's storage, so most need no look-up.
  const TexturePtr& imageTexture(std::string_view image) {
    if (image.data() != image_.data() || image.size() != image_.size()) {
      image_ = image;
      imageTexture_ = s_.texture(image);
    }
    return imageTexture_;
  }

  ParticlesService& s_;
  std::vector<TextureQuad> quads_;  // kept from frame to frame
  std::string_view image_;
  TexturePtr imageTexture_;
};

}  // namespace

ParticlesService::ParticlesService(Runtime& rt) : rt_(rt) {
  system_.setLogHook([&rt](const std::string& line) { rt.console("particles: " + line); });
  layer_ = std::make_shared<ParticleLayer>(*this);
  layer_->name = "particles";
  layer_->addEventListener(EventType::Touch, [this](Event& e) { return system_.touch(e.x, e.y, e.phase); });
  rt.display().stage().insert(layer_);
  hook_ = rt.addFrameHook(Runtime::Phase::Particles, [this](double, double dt) {
    auto& d = rt_.display();
    system_.setScreenBounds(d.screenOriginX(), d.screenOriginY(), d.screenOriginX() + d.actualContentWidth(),
                            d.screenOriginY() + d.actualContentHeight());
    if (!system_.busy() && emitters_.empty()) return;
    if (system_.busy()) system_.step(dt, rt_.random());
    // A copy: an emitter may be added or removed while another steps (none does today, but the
    // list must not change under the loop).
    auto stepping = emitters_;
    for (auto& e : stepping) e->step(dt, rt_.random());
    std::erase_if(emitters_, [](const std::shared_ptr<DescribedEmitter>& e) { return e->finished(); });
    rt_.display().markDirty();
  }, [this](double now) {
    return system_.busy() || !emitters_.empty() ? now : std::numeric_limits<double>::infinity();
  });
}

ParticlesService::~ParticlesService() {
  rt_.removeFrameHook(hook_);
  layer_->removeSelf();
}

void ParticlesService::addEmitter(const std::shared_ptr<DescribedEmitter>& emitter) {
  if (!emitter) return;
  if (std::find(emitters_.begin(), emitters_.end(), emitter) == emitters_.end()) emitters_.push_back(emitter);
}

bool ParticlesService::removeEmitter(const DescribedEmitter* emitter) {
  return std::erase_if(emitters_, [emitter](const std::shared_ptr<DescribedEmitter>& e) { return e.get() == emitter; }) > 0;
}

std::size_t ParticlesService::liveCount() const {
  std::size_t n = system_.liveCount();
  for (auto& e : emitters_) n += e->liveCount();
  return n;
}

TexturePtr ParticlesService::texture(std::string_view image) {
  auto it = textures_.find(image);
  if (it != textures_.end()) return it->second;
  std::string name(image);
  auto t = rt_.display().loadTexture(name, Folder::Resource);
  if (!t) rt_.console("particles: cannot load image " + name);
  textures_[name] = t;
  return t;
}

}  // namespace platform::particles
