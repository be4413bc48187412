#pragma once
// Draws the display tree through SDL_Renderer: a window's renderer or a software renderer on
// an off-screen surface (headless runs and tests).
#include <map>
#include <memory>
#include <vector>

#include "platform/display/display.hpp"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Window;

namespace platform {

class Renderer : public DrawContext {
 public:
  // Off-screen software renderer of the display's pixel size.
  explicit Renderer(Display& display);
  // A window's renderer (accelerated where possible, software otherwise).
  Renderer(Display& display, SDL_Window* window);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws the whole stage and presents it (window) or keeps it (off-screen).
  void renderFrame();
  // The last frame's pixels (display pixel size); `opaque` sets every alpha to 255 (screenshots).
  TexturePtr readPixels(bool opaque = true);
  // Draws one object with a transform onto a cleared transparent frame (off-screen canvases).
  void renderObject(DisplayObject& obj, const Affine& t);
  bool ok() const { return renderer_ != nullptr; }
  SDL_Renderer* sdl() const { return renderer_; }

  void fillPolygon(const std::vector<Point>& pts, Color c, BlendMode mode) override;
  void fillPolygonColors(const std::vector<Point>& pts, const std::vector<Color>& colors, BlendMode mode) override;
  void drawTexture(const TexturePtr& tex, const PixelRect& src, const Point corners[4], Color tint,
                   BlendMode mode) override;
  void pushClip(const Bounds& b) override;
  void popClip() override;
  float pixelScale() const override { return display_.scale(); }

  // Number of textures resident on the GPU side (for memory checks).
  size_t residentTextures() const { return textures_.size(); }

 private:
  struct Resident {
    std::weak_ptr<Texture> owner;
    SDL_Texture* tex = nullptr;
    std::uint64_t version = 0;
    int w = 0, h = 0;
  };
  SDL_Texture* upload(const TexturePtr& tex);
  void sweep();
  void applyClip();
  Display& display_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool window_ = false;
  std::map<const Texture*, Resident> textures_;
  std::vector<Bounds> clips_;
  int frame_ = 0;
};

}  // namespace platform
