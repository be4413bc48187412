#include "platform/render/sprite_cache.hpp"

#include "platform/display/pixel_bridge.hpp"

#include <algorithm>
#include <cstring>
#include <functional>
#include <numbers>
#include <vector>

namespace platform {

namespace {

size_t mix(size_t h, size_t v) { return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2)); }

// Whether the pixels at (x0, y0) and (x1, y1) look alike once premultiplied (every transparent
// pixel looks alike).
bool alike(const Texture& t, int x0, int y0, int x1, int y1) {
  const std::uint8_t* a = t.pixel(x0, y0);
  const std::uint8_t* b = t.pixel(x1, y1);
  if (a[3] == 0 && b[3] == 0) return true;
  return std::memcmp(a, b, 4) == 0;
}

// Whether the rectangle equals its mirror image, left to right.
bool equalsMirrored(const Texture& t, const PixelRect& s) {
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w / 2; ++x)
      if (!alike(t, s.x + x, s.y + y, s.x + s.w - 1 - x, s.y + y)) return false;
  return true;
}

// Whether the rectangle equals itself turned by a quarter (quarter) or a half (else) turn.
bool equalsTurned(const Texture& t, const PixelRect& s, bool quarter) {
  if (quarter && s.w != s.h) return false;
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x) {
      const int tx = quarter ? s.w - 1 - y : s.w - 1 - x, ty = quarter ? x : s.h - 1 - y;
      if (!alike(t, s.x + x, s.y + y, s.x + tx, s.y + ty)) return false;
    }
  return true;
}

// The largest difference of a channel between two pictures of one size.
int worstDifference(const pixels::Bitmap& a, const pixels::Bitmap& b) {
  int worst = 0;
  for (int y = 0; y < a.height(); ++y) {
    const std::uint8_t *p = a.row(y), *q = b.row(y);
    for (int x = 0; x < 4 * a.width(); ++x) worst = std::max(worst, std::abs(p[x] - q[x]));
  }
  return worst;
}

// Whether the rectangle, drawn n x n pixels about a centre, looks the same turned by any angle:
// turned by each sixteenth of a turn (and by a thirty-second) it differs from itself upright by
// no more than it differs from itself drawn half a pixel off, the least a sprite's placement may
// move it. Then a sprite of it drawn upright at every angle shows it as well as a turned one.
bool looksRound(const pixels::PaddedPremul& src, int n) {
  const int side = n + 4;
  const double c = side / 2.0;
  auto draw = [&](double turns, double dx) {
    pixels::Bitmap out(side, side);
    const double phi = 2 * std::numbers::pi * turns, co = std::cos(phi), si = std::sin(phi);
    const double sx = static_cast<double>(n) / src.width(), sy = static_cast<double>(n) / src.height();
    pixels::PixelMap m{sx * co, sx * si, -sy * si, sy * co, 0, 0};
    m.tx = c + dx - (m.a * src.width() + m.c * src.height()) / 2;
    m.ty = c + dx - (m.b * src.width() + m.d * src.height()) / 2;
    pixels::transformInto(pixels::viewOf(out), src, m, out.bounds(), pixels::Store::Over);
    return out;
  };
  const pixels::Bitmap upright = draw(0, 0);
  const int allowed = worstDifference(upright, draw(0, 0.5));
  if (worstDifference(upright, draw(1.0 / 32, 0)) > allowed) return false;
  for (int k = 1; k < 16; ++k)
    if (worstDifference(upright, draw(k / 16.0, 0)) > allowed) return false;
  return true;
}

}  // namespace

size_t SpriteCache::KeyHash::operator()(const Key& k) const {
  size_t h = 0;
  for (int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h, k.step, k.steps}) h = mix(h, static_cast<size_t>(v));
  return h;
}

SpriteCache::Batch SpriteCache::batch(const TexturePtr& tex, const PixelRect& s) {
  Group& g = groups_[tex.get()];
  if (g.owner.lock() != tex || g.version != tex->version) {
    if (!g.entries.empty()) {
      clearIndex();
      retired_.push_back(std::move(g.entries));
    }
    g.number = ++groupNumbers_;
    g.entries.clear();
    g.symmetries.clear();
    g.owner = tex;
    g.version = tex->version;
  }
  Batch b;
  b.cache_ = this;
  b.group_ = &g;
  b.src_ = s;
  auto sym = std::find_if(g.symmetries.begin(), g.symmetries.end(), [&](const Symmetry& m) {
    return m.src.x == s.x && m.src.y == s.y && m.src.w == s.w && m.src.h == s.h;
  });
  if (sym == g.symmetries.end()) {
    Symmetry m{s, equalsTurned(*tex, s, true), false, equalsMirrored(*tex, s)};
    m.half = m.quarter || equalsTurned(*tex, s, false);
    // A round picture (a spark) is drawn upright at any angle, up to the largest size it was
    // seen to look round at (its own, twice and three times its own): enlarged further, what
    // its pixels' grid does to a turned one may show more than half a pixel's move.
    if (s.w == s.h && s.w <= kRoundCheckSide) {
      const pixels::PaddedPremul src(viewOf(*tex), {s.x, s.y, s.w, s.h});
      for (int times = 1; times <= 3 && looksRound(src, times * s.w); ++times) m.roundUpTo = times * s.w;
    }
    g.symmetries.push_back(m);
    sym = std::prev(g.symmetries.end());
  }
  b.tag_ = static_cast<std::uint64_t>(g.number) << 32 | static_cast<std::uint64_t>(sym - g.symmetries.begin() + 1);
  b.roundUpTo_ = sym->roundUpTo;
  b.quarter_ = sym->quarter;
  b.half_ = sym->half;
  b.mirror_ = sym->mirror;
  return b;
}

SpriteCache::Key SpriteCache::Batch::keyOf(int w, int h, int step, int steps) const {
  return {src_.x, src_.y, src_.w, src_.h, w, h, step, steps};
}

const SpriteCache::Entry* SpriteCache::Batch::opposite(const pixels::SpritePlacement& p, const Key& key) const {
  if (!mirror_) return nullptr;
  Key other = key;
  other.step = folded((p.steps - p.step) % p.steps, p.w, p.h, p.steps);
  auto found = group_->entries.find(other);
  return found != group_->entries.end() && found->second.built && other.step != key.step ? &found->second : nullptr;
}

void SpriteCache::Batch::build(Entry& e, bool fresh, pixels::TurnedSprite&& sprite) {
  if (!fresh) cache_->bytes_ -= e.bytes();
  e.sprite = std::move(sprite);
  e.built = true;
  e.generation = ++cache_->generations_;
  cache_->bytes_ += e.bytes();
}

void SpriteCache::Batch::collectMissing(const pixels::SpritePlacement& p, std::vector<Missing>& out) const {
  if (static_cast<long>(p.w) * p.h > kMadeAtOnce) return;
  const int step = folded(p.step, p.w, p.h, p.steps);
  if (cache_->indexed(tag_, placementOf(p.w, p.h, step, p.steps))) return;
  const Key key = keyOf(p.w, p.h, step, p.steps);
  auto it = group_->entries.find(key);
  if ((it != group_->entries.end() && it->second.built) || opposite(p, key)) return;
  out.push_back({p.w, p.h, step, p.steps});
}

void SpriteCache::Batch::keep(const Missing& m, pixels::TurnedSprite&& sprite) {
  auto [it, fresh] = group_->entries.try_emplace(keyOf(m.w, m.h, m.step, m.steps));
  if (!it->second.built) build(it->second, fresh, std::move(sprite));
}

size_t SpriteCache::slotOf(std::uint64_t tag, std::uint64_t placement) const {
  std::uint64_t h = tag * 0x9e3779b97f4a7c15ull ^ placement;
  h ^= h >> 31;
  h *= 0xbf58476d1ce4e5b9ull;
  h ^= h >> 29;
  return static_cast<size_t>(h) & (index_.size() - 1);
}

SpriteCache::Indexed* SpriteCache::indexed(std::uint64_t tag, std::uint64_t placement) {
  if (indexedCount_ == 0) return nullptr;
  for (size_t i = slotOf(tag, placement);; i = (i + 1) & (index_.size() - 1)) {
    Indexed& slot = index_[i];
    if (slot.tag == 0) return nullptr;
    if (slot.tag == tag && slot.placement == placement) return &slot;
  }
}

const SpriteCache::Found& SpriteCache::addIndexed(std::uint64_t tag, std::uint64_t placement, Entry& e) {
  // Kept at most half full, so that a lookup mostly ends at its first slot.
  if (2 * (indexedCount_ + 1) > index_.size()) {
    std::vector<Indexed> old(std::max<size_t>(1024, 2 * index_.size()));
    old.swap(index_);
    indexedCount_ = 0;
    for (const Indexed& slot : old)
      if (slot.tag != 0) {
        Indexed* to = &index_[slotOf(slot.tag, slot.placement)];
        while (to->tag != 0) to = &index_[(to - index_.data() + 1) & (index_.size() - 1)];
        *to = slot;
        ++indexedCount_;
      }
  }
  size_t i = slotOf(tag, placement);
  while (index_[i].tag != 0 && !(index_[i].tag == tag && index_[i].placement == placement))
    i = (i + 1) & (index_.size() - 1);
  Indexed& slot = index_[i];
  if (slot.tag == 0) ++indexedCount_;
  slot.tag = tag;
  slot.placement = placement;
  slot.entry = &e;
  slot.used = e.used;
  slot.found = {&e.sprite, e.generation, e.sprite.view(), e.sprite.corePixels()};
  return slot.found;
}

void SpriteCache::clearIndex() {
  if (indexedCount_ == 0) return;
  for (Indexed& slot : index_) {
    if (slot.tag != 0) slot.entry->used = std::max(slot.entry->used, slot.used);
    slot = Indexed{};
  }
  indexedCount_ = 0;
}

void SpriteCache::drop(Group& g) {
  for (auto& [key, e] : g.entries) bytes_ -= e.bytes();
  g.entries.clear();
  g.symmetries.clear();
}

size_t SpriteCache::sprites() const {
  size_t n = 0;
  for (auto& [tex, g] : groups_) n += g.entries.size();
  return n;
}

void SpriteCache::endFrame() {
  for (auto& entries : retired_)
    for (auto& [key, e] : entries) bytes_ -= e.bytes();
  retired_.clear();
  for (auto it = groups_.begin(); it != groups_.end();) {
    if (it->second.owner.expired()) {
      clearIndex();
      drop(it->second);
      it = groups_.erase(it);
    } else {
      ++it;
    }
  }
  if (bytes_ <= limit_) return;
  clearIndex();
  // Down to three quarters of the limit, so that a cache running full sorts its sprites seldom.
  struct Aged {
    std::uint64_t used;
    Group* group;
    Key key;
  };
  std::vector<Aged> all;
  for (auto& [tex, g] : groups_)
    for (auto& [key, e] : g.entries) all.push_back({e.used, &g, key});
  std::sort(all.begin(), all.end(), [](const Aged& a, const Aged& b) { return a.used < b.used; });
  const size_t target = limit_ / 4 * 3;
  for (const Aged& a : all) {
    if (bytes_ <= target) break;
    auto it = a.group->entries.find(a.key);
    bytes_ -= it->second.bytes();
    a.group->entries.erase(it);
  }
}

}  // namespace platform
