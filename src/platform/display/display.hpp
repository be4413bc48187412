#pragma once
// The screen: the stage with its scene layer, the content area and its scaling, and the
// builders of images from files.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/image.hpp"
#include "platform/display/object.hpp"
#include "platform/files.hpp"

namespace platform {

// Safe-area insets of a device in pixels (status bar, notch, home indicator).
struct PixelInsets {
  float top = 0, left = 0, bottom = 0, right = 0;
};

class DecodePool;

class Display {
 public:
  Display(const Files& files, int pixelWidth, int pixelHeight, PixelInsets safe = {});
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  // While a batch is open, PNG and JPEG files loaded for the first time decode side by side on
  // worker threads: their textures have their size at once and their pixels at the first
  // Texture::ready() or, at the latest, when the outermost batch closes (a scene builds its
  // pictures inside one). A picture whose pixels then cannot be decoded is reported, shown
  // transparent and forgotten by the cache. Outside a batch every load decodes at once.
  class DecodeBatch {
   public:
    explicit DecodeBatch(Display& display) : display_(display) { ++display_.batchDepth_; }
    ~DecodeBatch() {
      if (--display_.batchDepth_ == 0) display_.settleDecoding();
    }
    DecodeBatch(const DecodeBatch&) = delete;
    DecodeBatch& operator=(const DecodeBatch&) = delete;

   private:
    Display& display_;
  };
  // Where a picture that could not be decoded is reported (standard error until set).
  void setProblemReporter(std::function<void(const std::string&)> report) { report_ = std::move(report); }

  // The content area in units (letterbox, centred) and the high-resolution variant rule.
  void configure(float contentWidth, float contentHeight, float hiResScale = 1.3f, std::string suffix = "@2x");
  // A new screen size in pixels (window resize); the content area stays.
  void setPixelSize(int pixelWidth, int pixelHeight);

  // Whether what is drawn may have changed since the last frame was drawn. The run marks it
  // on every step in which something ran; a change made outside those (a texture written from
  // a service) marks it itself.
  void markDirty() { dirty_ = true; }
  bool dirty() const { return dirty_; }
  void clearDirty() { dirty_ = false; }

  int pixelWidth() const { return pw_; }
  int pixelHeight() const { return ph_; }
  float contentWidth() const { return cw_; }
  float contentHeight() const { return ch_; }
  float scale() const { return s_; }  // pixels per content unit
  float offsetX() const { return ox_; }
  float offsetY() const { return oy_; }
  // The visible area in content units: it may be larger than the content area.
  float actualContentWidth() const { return pw_ / s_; }
  float actualContentHeight() const { return ph_ / s_; }
  float screenOriginX() const { return -ox_ / s_; }
  float screenOriginY() const { return -oy_ / s_; }
  // Safe-area insets in content units, measured from the screen edges.
  float safeInsetTop() const { return safe_.top / s_; }
  float safeInsetLeft() const { return safe_.left / s_; }
  float safeInsetBottom() const { return safe_.bottom / s_; }
  float safeInsetRight() const { return safe_.right / s_; }
  float safeScreenOriginX() const { return screenOriginX() + safeInsetLeft(); }
  float safeScreenOriginY() const { return screenOriginY() + safeInsetTop(); }
  float safeActualContentWidth() const { return actualContentWidth() - safeInsetLeft() - safeInsetRight(); }
  float safeActualContentHeight() const { return actualContentHeight() - safeInsetTop() - safeInsetBottom(); }
  // Content units -> pixels and back.
  Point toPixels(float x, float y) const { return {x * s_ + ox_, y * s_ + oy_}; }
  Point toContent(float px, float py) const { return {(px - ox_) / s_, (py - oy_) / s_}; }

  Group& stage() { return *stage_; }
  GroupPtr stagePtr() { return stage_; }
  // The bottom layer of the stage, holding the scenes' groups.
  Group& sceneLayer() { return *scenes_; }
  GroupPtr sceneLayerPtr() { return scenes_; }
  bool inSceneLayer(const DisplayObject* o) const;

  // A texture from a file of a folder, the "@2x" file when the screen is dense enough.
  // `hiRes` tells which was taken. nullptr when no file could be read (logged by the caller).
  TexturePtr loadTexture(const std::string& name, Folder folder, bool* hiRes = nullptr);
  // A mask's texture: exactly the named file, never its "@2x" twin (a mask is scaled into its
  // object's units, so a twin would double it). nullptr when the file cannot be read.
  TexturePtr loadMaskTexture(const std::string& name, Folder folder);
  // An image at its natural size (in units), or nullptr when the file cannot be loaded.
  std::shared_ptr<Image> newImage(Group* parent, const std::string& name, Folder folder = Folder::Resource);
  // An image sized to a box, or nullptr when the file cannot be loaded.
  std::shared_ptr<Image> newImageRect(Group* parent, const std::string& name, float w, float h,
                                      Folder folder = Folder::Resource);
  const std::string& hiResSuffix() const { return suffix_; }
  bool usesHiRes() const { return s_ >= hiRes_; }
  // Forgets the cached textures (tests that rewrite image files).
  void clearTextureCache() { cache_.clear(); }
  const Files& files() const { return files_; }

 private:
  void recompute();
  TexturePtr cachedTexture(const std::string& path);
  TexturePtr decodeBeside(const std::string& path);
  void settleDecoding();
  const Files& files_;
  int pw_, ph_;
  bool dirty_ = true;
  PixelInsets safe_;
  float cw_ = 320, ch_ = 480, s_ = 1, ox_ = 0, oy_ = 0, hiRes_ = 1.3f;
  std::string suffix_ = "@2x";
  GroupPtr stage_, scenes_;
  std::map<std::string, std::weak_ptr<Texture>> cache_;
  int batchDepth_ = 0;
  std::vector<TexturePtr> decoding_;  // handed out in the open batch
  std::unique_ptr<DecodePool> pool_;  // started by the first batch that decodes
  std::function<void(const std::string&)> report_;
};

}  // namespace platform
