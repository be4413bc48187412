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

std::vector<std::string> Display::candidatePaths(const std::string& name, Folder folder) const {
  // The "@2x" file first (when the screen is dense enough), then the named one; an empty path
  // for a candidate that does not exist, so that the first still marks the "@2x" file.
  std::vector<std::string> out;
  if (usesHiRes()) {
    auto dot = name.find_last_of('.');
    auto slash = name.find_last_of('/');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
      out.push_back(files_.pathForFile(name.substr(0, dot) + suffix_ + name.substr(dot), folder).value_or(""));
  }
  out.push_back(files_.pathForFile(name, folder).value_or(""));
  return out;
}

TexturePtr Display::loadTexture(const std::string& name, Folder folder, bool* hiRes) {
  if (hiRes) *hiRes = false;
  const auto paths = candidatePaths(name, folder);
  for (size_t i = 0; i < paths.size(); ++i) {
    if (paths[i].empty()) continue;
    TexturePtr t = cachedTexture(paths[i]);
    if (!t) continue;
    if (hiRes) *hiRes = (paths.size() == 2 && i == 0);
    return t;
  }
  return nullptr;
}

void Display::decodeAhead(const std::string& name, Folder folder) {
  for (const std::string& path : candidatePaths(name, folder)) {
    if (path.empty()) continue;
    // The first file that exists is the one the load tries first.
    auto it = cache_.find(path);
    const bool known = (it != cache_.end() && !it->second.expired()) || ahead_.count(path);
    if (!known)
      if (TexturePtr t = decodeBeside(path)) ahead_[path] = t;
    return;
  }
}

TexturePtr Display::loadMaskTexture(const std::string& name, Folder folder) {
  auto path = files_.pathForFile(name, folder);
  return path ? cachedTexture(*path) : nullptr;
}

TexturePtr Display::cachedTexture(const std::string& path) {
  auto it = cache_.find(path);
  TexturePtr t = it != cache_.end() ? it->second.lock() : nullptr;
  if (!t) {
    if (auto ahead = ahead_.find(path); ahead != ahead_.end()) {
      t = std::move(ahead->second);
      ahead_.erase(ahead);
      if (batchDepth_ == 0 && !settled(t)) t = nullptr;
    } else if (batchDepth_ > 0) {
      t = decodeBeside(path);
    }
    if (t && batchDepth_ > 0) decoding_.push_back(t);
    if (!t) t = loadTextureFile(path);
    if (t) cache_[path] = t;
  }
  return t;
}

TexturePtr Display::decodeBeside(const std::string& path) {
  // Only a file whose header gives a size within the limits: any other is loaded at once, so
  // that it is refused (or read by the general loader) exactly as outside a batch.
  const auto header = pixels::readImageHeader(path);
  if (!header || !pixels::withinImageLimits(header->width, header->height)) return nullptr;
  if (!pool_) pool_ = std::make_unique<DecodePool>(DecodePool::defaultThreads());
  auto t = std::make_shared<Texture>();
  t->width = header->width;
  t->height = header->height;
  t->source = path;
  t->pending_ = pool_->submit(path);
  return t;
}

bool Display::settled(const TexturePtr& t) {
  t->ready();
  if (t->decodeProblem().empty()) return true;
  const std::string line = "cannot decode " + t->source + ": " + t->decodeProblem();
  if (report_) report_(line);
  else std::fprintf(stderr, "%s\n", line.c_str());
  return false;
}

void Display::settleDecoding() {
  // Settling may load (the general loader) but never opens a batch, so the list stays put.
  std::vector<TexturePtr> done;
  done.swap(decoding_);
  for (const TexturePtr& t : done) {
    if (settled(t)) continue;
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
