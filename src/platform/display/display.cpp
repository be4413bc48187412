#include "platform/display/display.hpp"

#include <algorithm>
#include <cstdio>

#include "platform/display/decode_pool.hpp"
#include "platform/pixels/image_header.hpp"

namespace platform {

Display::Display(const Files& files, int pixelWidth, int pixelHeight, PixelInsets safe)
    : files_(files), pw_(pixelWidth), ph_(pixelHeight), safe_(safe) {
  stage_ = std::make_shared<Group>("stage");
  scenes_ = std::make_shared<Group>("sceneLayer");
  stage_->insert(scenes_);
  recompute();
}

Display::~Display() = default;

void Display::configure(float contentWidth, float contentHeight, float hiResScale, std::string suffix) {
  cw_ = contentWidth;
  ch_ = contentHeight;
  hiRes_ = hiResScale;
  suffix_ = std::move(suffix);
  recompute();
}

void Display::setPixelSize(int pixelWidth, int pixelHeight) {
  pw_ = pixelWidth;
  ph_ = pixelHeight;
  recompute();
}

void Display::recompute() {
  s_ = std::min(pw_ / cw_, ph_ / ch_);
  ox_ = (pw_ - cw_ * s_) / 2;
  oy_ = (ph_ - ch_ * s_) / 2;
}

bool Display::inSceneLayer(const DisplayObject* o) const {
  for (const DisplayObject* p = o; p; p = p->parent())
    if (p == scenes_.get()) return true;
  return false;
}

TexturePtr Display::loadTexture(const std::string& name, Folder folder, bool* hiRes) {
  if (hiRes) *hiRes = false;
  std::string candidates[2];
  int n = 0;
  if (usesHiRes()) {
    auto dot = name.find_last_of('.');
    auto slash = name.find_last_of('/');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
      candidates[n++] = name.substr(0, dot) + suffix_ + name.substr(dot);
  }
  candidates[n++] = name;
  for (int i = 0; i < n; ++i) {
    auto path = files_.pathForFile(candidates[i], folder);
    if (!path) continue;
    TexturePtr t = cachedTexture(*path);
    if (!t) continue;
    if (hiRes) *hiRes = (n == 2 && i == 0);
    return t;
  }
  return nullptr;
}

TexturePtr Display::loadMaskTexture(const std::string& name, Folder folder) {
  auto path = files_.pathForFile(name, folder);
  return path ? cachedTexture(*path) : nullptr;
}

TexturePtr Display::cachedTexture(const std::string& path) {
  auto it = cache_.find(path);
  TexturePtr t = it != cache_.end() ? it->second.lock() : nullptr;
  if (!t) {
    t = batchDepth_ > 0 ? decodeBeside(path) : nullptr;
    if (!t) t = loadTextureFile(path);
    if (t) cache_[path] = t;
  }
  return t;
}

TexturePtr Display::decodeBeside(const std::string& path) {
  // Only a file whose header gives a size within the limits: any other is loaded at once, so
  // that it is refused (or read by the general loader) exactly as outside a batch.
  const auto header = pixels::readImageHeader(path);
  if (!header || header->width > pixels::kMaxImageSide || header->height > pixels::kMaxImageSide ||
      std::int64_t{header->width} * header->height > pixels::kMaxImagePixels)
    return nullptr;
  if (!pool_) pool_ = std::make_unique<DecodePool>(DecodePool::defaultThreads());
  auto t = std::make_shared<Texture>();
  t->width = header->width;
  t->height = header->height;
  t->source = path;
  t->pending_ = pool_->submit(path);
  decoding_.push_back(t);
  return t;
}

void Display::settleDecoding() {
  // Settling may load (the general loader) but never opens a batch, so the list stays put.
  std::vector<TexturePtr> done;
  done.swap(decoding_);
  for (const TexturePtr& t : done) {
    t->ready();
    if (t->decodeProblem().empty()) continue;
    const std::string line = "cannot decode " + t->source + ": " + t->decodeProblem();
    if (report_) report_(line);
    else std::fprintf(stderr, "%s\n", line.c_str());
    auto it = cache_.find(t->source);
    if (it != cache_.end() && it->second.lock() == t) cache_.erase(it);
  }
}

std::shared_ptr<Image> Display::newImage(Group* parent, const std::string& name, Folder folder) {
  bool hi = false;
  auto tex = loadTexture(name, folder, &hi);
  if (!tex) return nullptr;
  float div = hi ? 2.0f : 1.0f;
  auto img = std::make_shared<Image>(tex, tex->width / div, tex->height / div);
  img->file = name;
  if (parent) parent->insert(img);
  return img;
}

std::shared_ptr<Image> Display::newImageRect(Group* parent, const std::string& name, float w, float h, Folder folder) {
  auto tex = loadTexture(name, folder);
  if (!tex) return nullptr;
  auto img = std::make_shared<Image>(tex, w, h);
  img->file = name;
  if (parent) parent->insert(img);
  return img;
}

}  // namespace platform
