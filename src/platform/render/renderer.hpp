#pragma once
// Draws the display tree: on a GPU through SDL_Renderer, and on the CPU (off-screen frames of
// headless runs and tests, windows without a GPU) into pixels of our own, where textures take
// the software frame's copy, cache and resample paths and only plain fills go through SDL's
// software renderer.
#include <map>
#include <memory>
#include <vector>

#include "platform/display/display.hpp"
#include "platform/render/software_frame.hpp"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Window;

namespace platform {

class Renderer : public DrawContext {
 public:
  // Off-screen software renderer of the display's pixel size (following it when it changes).
  explicit Renderer(Display& display);
  // A window's renderer: the GPU where there is one, else the CPU with the frame shown in the
  // window through SDL's software renderer.
  Renderer(Display& display, SDL_Window* window);
  // Off-screen software renderer of pixelWidth x pixelHeight showing the content units from
  // (originX, originY) on, at `scale` pixels per unit (captures of one object).
  Renderer(Display& display, int pixelWidth, int pixelHeight, float originX, float originY, float scale);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws the whole stage and presents it (window) or keeps it (off-screen).
  void renderFrame();
  // Clears to transparent and draws one object with a transform (content units).
  void renderObject(DisplayObject& object, const Affine& transform);
  // The last frame's pixels (the surface's size). The stage's frames read back opaque unless
  // `opaque` is false; a region capture keeps its alpha.
  TexturePtr readPixels(bool opaque = true);
  bool ok() const { return renderer_ != nullptr; }
  SDL_Renderer* sdl() const { return renderer_; }
  // True when frames are drawn on the CPU.
  bool software() const { return software_; }

  void fillPolygon(const std::vector<Point>& pts, Color c, BlendMode mode) override;
  void fillPolygonColors(const std::vector<Point>& pts, const std::vector<Color>& colors, BlendMode mode) override;
  void drawTexture(const TexturePtr& tex, const PixelRect& src, const Point corners[4], Color tint,
                   BlendMode mode) override;
  void drawTextureQuads(const TexturePtr& tex, const PixelRect& src, const std::vector<TextureQuad>& quads,
                        BlendMode mode, QuadQuality quality = QuadQuality::Exact) override;
  void fillQuads(const std::vector<FillQuad>& quads, BlendMode mode) override;
  void pushClip(const Bounds& b) override;
  void popClip() override;
  float pixelScale() const override { return region_ ? scale_ : display_.scale(); }

  // Number of textures resident on the GPU side (for memory checks).
  size_t residentTextures() const { return textures_.size(); }
  // The pixels the last frame drawn on the CPU drew again (the rest it kept from the frame
  // before).
  const std::vector<pixels::Rect>& redrawnArea() const { return soft_.redrawn(); }
  // Pictures the CPU path holds at the size they are drawn (for memory checks).
  size_t cachedPictures() const { return soft_.cachedPictures(); }
  // How many helper threads draw a large CPU frame's bands beside the loop's thread.
  void setHelperThreads(unsigned helpers) { soft_.setHelperThreads(helpers); }

 private:
  struct Resident {
    std::weak_ptr<Texture> owner;
    SDL_Texture* tex = nullptr;
    std::uint64_t version = 0;
    int w = 0, h = 0;
  };
  bool makeSurface(int w, int h);
  void freeSurface();
  void beginSoftware(bool opaqueBlack);
  void presentSoftware();
  SDL_Texture* upload(const TexturePtr& tex);
  void sweep();
  void applyClip();
  Point toPixels(Point p) const;
  Display& display_;
  bool region_ = false;  // drawing a region of its own rather than the screen
  float originX_ = 0, originY_ = 0, scale_ = 1;
  bool software_ = true;
  SDL_Surface* surface_ = nullptr;
  bool freshSurface_ = true;  // nothing drawn into surface_ yet
  SDL_Renderer* renderer_ = nullptr;
  bool window_ = false;
  // A window without a GPU: its own software renderer shows the CPU frame through a texture.
  SDL_Renderer* windowRenderer_ = nullptr;
  SDL_Texture* windowTexture_ = nullptr;
  std::map<const Texture*, Resident> textures_;
  std::vector<Bounds> clips_;
  pixels::Rect clipPixels_;
  SoftwareFrame soft_;
  // A batch of quads in frame pixels, kept for the next batch.
  std::vector<FillQuad> pixelQuads_;
  std::vector<TextureQuad> pixelTextureQuads_;
};

}  // namespace platform
