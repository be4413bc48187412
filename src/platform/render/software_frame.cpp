#include "platform/render/software_frame.hpp"

#include "platform/display/pixel_bridge.hpp"
#include "platform/pixels/coverage.hpp"
#include "platform/pixels/cpu.hpp"
#include "platform/pixels/polygon.hpp"
#include "platform/render/damage.hpp"

#include <algorithm>
#include <climits>
#include <cstring>
#include <cmath>
#include <functional>
#include <utility>

namespace platform {

namespace {

size_t mix(size_t h, size_t v) { return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2)); }

uint8_t byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

pixels::Blend blendOf(BlendMode m) {
  switch (m) {
    case BlendMode::Add:
    case BlendMode::Screen: return pixels::Blend::Add;
    case BlendMode::Multiply: return pixels::Blend::Multiply;
    case BlendMode::Normal: break;
  }
  return pixels::Blend::Over;
}

pixels::Store storeOf(pixels::Blend b) {
  switch (b) {
    case pixels::Blend::Add: return pixels::Store::Add;
    case pixels::Blend::Multiply: return pixels::Store::Multiply;
    default: return pixels::Store::Over;
  }
}

bool finiteCorners(const Point c[4]) {
  for (int i = 0; i < 4; ++i)
    if (!std::isfinite(c[i].x) || !std::isfinite(c[i].y)) return false;
  return true;
}

// Source-rectangle pixels to frame pixels, from three corners of the quad.
pixels::PixelMap mapOf(const Point c[4], int w, int h) {
  return {(c[1].x - c[0].x) / static_cast<double>(w), (c[1].y - c[0].y) / static_cast<double>(w),
          (c[3].x - c[0].x) / static_cast<double>(h), (c[3].y - c[0].y) / static_cast<double>(h),
          c[0].x, c[0].y};
}

// Whole pixels: a size is rounded on its own, so a picture at its texture's size stays unscaled
// wherever its corner falls.
int snap(float v) { return static_cast<int>(std::lround(std::clamp(v, -1.0e7f, 1.0e7f))); }

pixels::Modulate modulateOf(Color c) { return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}; }

PixelRect clipped(const Texture& t, const PixelRect& r) {
  int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
  int x1 = std::min(t.width, r.x + r.w), y1 = std::min(t.height, r.y + r.h);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}


// Rectangles a frame's damage may be cut into once it is gathered from many places.
constexpr size_t kMaxDamageRects = 96;
// Up to this many rectangles the damage is kept cut apart as it comes in.
constexpr size_t kMaxDamage = 48;

// Covered rectangles smaller than this are not worth cutting out of what lies beneath.
constexpr long kMinCover = 32 * 32;

pixels::Rect worthCutting(const pixels::Rect& r) {
  return static_cast<long>(r.w) * r.h >= kMinCover ? r : pixels::Rect{};
}

// Along one axis of an upright copy of `n` source pixels shown as `size` pixels from `at`: the
// pixels whose both samples fall in the opaque source run [c0, c1] (inclusive); a run that
// reaches the source's edge covers the edge pixels too, since the edge is clamped.
bool coveredRun(int n, int size, int at, int c0, int c1, int& from, int& to) {
  const double step = static_cast<double>(n) / size;
  double lo = (c0 + 0.5) / step - 0.5, hi = (c1 + 0.5) / step - 0.5;
  int i0 = c0 == 0 ? 0 : static_cast<int>(std::ceil(lo));
  int i1 = c1 == n - 1 ? size - 1 : static_cast<int>(std::floor(hi));
  if (i1 < i0) return false;
  from = at + i0;
  to = at + i1 + 1;
  return true;
}

bool placeSprite(const Point c[4], pixels::SpritePlacement& out, int roundUpTo) {
  const double xs[4] = {c[0].x, c[1].x, c[2].x, c[3].x}, ys[4] = {c[0].y, c[1].y, c[2].y, c[3].y};
  return pixels::placeSprite(xs, ys, out, roundUpTo);
}

// The rows the rectangles lie in (all of them from the first to the last), as one rectangle.
pixels::Rect rowsOf(const std::vector<pixels::Rect>& rects) {
  int y0 = INT_MAX, y1 = INT_MIN;
  for (const pixels::Rect& r : rects) y0 = std::min(y0, r.y), y1 = std::max(y1, r.y + r.h);
  return y1 > y0 ? pixels::Rect{0, y0, 1, y1 - y0} : pixels::Rect{};
}

// How many places ahead a queue's memory is asked for before it is written.
constexpr size_t kWrittenAhead = 8;

// Whether two rectangles share a pixel: a quick test before working out which.
inline bool overlap(const pixels::Rect& a, const pixels::Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h && !a.empty() && !b.empty();
}

}  // namespace

bool quadIsAxisAligned(const Point c[4]) {
  constexpr float e = 1e-3f;
  return std::fabs(c[0].y - c[1].y) < e && std::fabs(c[2].y - c[3].y) < e && std::fabs(c[0].x - c[3].x) < e &&
         std::fabs(c[1].x - c[2].x) < e && c[1].x > c[0].x && c[3].y > c[0].y;
}

size_t SoftwareFrame::SlotHash::operator()(const SlotKey& k) const {
  size_t h = std::hash<const void*>()(k.tex);
  for (int v : {k.sx, k.sy, k.sw, k.sh, k.occurrence}) h = mix(h, static_cast<size_t>(v));
  return h;
}

size_t SoftwareFrame::SpriteHash::operator()(const SpriteKey& k) const {
  size_t h = std::hash<const void*>()(k.tex);
  for (int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h}) h = mix(h, static_cast<size_t>(v));
  return h;
}

size_t SoftwareFrame::PreparedHash::operator()(const PreparedKey& k) const {
  size_t h = std::hash<const void*>()(k.tex);
  for (int v : {k.sx, k.sy, k.sw, k.sh, k.clamp ? 1 : 0}) h = mix(h, static_cast<size_t>(v));
  return h;
}

void SoftwareFrame::begin(const pixels::View& target, pixels::Rgba background, bool retained) {
  const bool sameTarget = target.data == target_.data && target.width == target_.width &&
                          target.height == target_.height && target.pitch == target_.pitch;
  retained_ = retained && sameTarget && lastValid_;
  foreign_ = false;
  target_ = target;
  ++frame_;
  // A frame that follows one drawn with helpers likely needs them too: they are woken now, while
  // this thread walks the tree, so that they are awake when its bands are drawn.
  roused_ = helped_ && workers_;
  if (roused_) workers_->rouse();
  helped_ = false;
  spriteCache_.beginFrame(frame_);
  // Sprites grow with the pixels a content unit takes, so their room grows with the frame's.
  spriteCache_.setLimit(std::max(SpriteCache::kDefaultLimit, 16 * static_cast<size_t>(target.width) *
                                                                 static_cast<size_t>(std::max(0, target.height))));
  occurrences_.clear();
  clearQueue();
  Op fill;
  fill.kind = Op::Kind::Fill;
  fill.bounds = target.bounds();
  fill.fill = background;
  ops_.push_back(std::move(fill));
}

void SoftwareFrame::run(const Op& op, const pixels::Rect& clip, bool hidden, size_t index) {
  switch (op.kind) {
    case Op::Kind::Fill: {
      uint32_t word;
      std::memcpy(&word, &op.fill, 4);
      for (int y = clip.y; y < clip.y + clip.h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(target_.row(y)) + clip.x;
        if (word == 0) std::memset(row, 0, 4 * static_cast<size_t>(clip.w));
        else std::fill_n(row, clip.w, word);
      }
      return;
    }
    case Op::Kind::Compose: pixels::compose(target_, op.src, op.x, op.y, clip, op.blend, op.m); return;
    case Op::Kind::Transform: {
      const pixels::Occlusion occlusion{depth_.data(), static_cast<size_t>(target_.width),
                                        static_cast<std::uint16_t>(index + 1)};
      const Op::Geometry& g = *op.geometry;
      pixels::transformInto(target_, *g.padded, g.map, clip, op.store, op.m, pixels::TransformKernel::Best,
                            hidden ? &occlusion : nullptr);
      return;
    }
    case Op::Kind::Sprite: {
      const pixels::Occlusion occlusion{depth_.data(), static_cast<size_t>(target_.width),
                                        static_cast<std::uint16_t>(index + 1)};
      op.sprite.draw(target_, op.x, op.y, clip, op.store, op.m, hidden ? &occlusion : nullptr);
      return;
    }
    case Op::Kind::Polygon: {
      const Op::Geometry& g = *op.geometry;
      pixels::fillConvex(target_, g.xs.data(), g.ys.data(), static_cast<int>(g.xs.size()), op.fill, clip, op.blend);
      return;
    }
    case Op::Kind::Quads:
      for (const QuadFill& q : op.geometry->quads)
        if (!q.bounds.intersected(clip).empty()) pixels::fillConvex(target_, q.xs, q.ys, 4, q.fill, clip, op.blend);
      return;
  }
}

void SoftwareFrame::runQueued(const std::vector<pixels::Rect>& area) {
  const bool hidden = anyHides();
  occluders_.clear();
  for (size_t i = 0; i < ops_.size(); ++i)
    if (!ops_[i].opaque.empty()) occluders_.push_back(i);
  if (area.empty() || target_.empty()) return;
  // The frame is drawn band by band, each band's drawings in queue order: a pixel still sees
  // every drawing in order, but what a band's drawings read and write (a thousand sparks blended
  // into the same rows) stays in the processor's cache instead of coming from memory each time.
  // A large frame's bands are drawn side by side by helper threads, in smaller bands so that
  // the work (a thousand sparks around one place) is shared out evenly.
  constexpr size_t kBandBytes = 256 * 1024, kSharedBandBytes = 64 * 1024;
  long damaged = 0;
  for (const pixels::Rect& a : area) damaged += static_cast<long>(a.w) * a.h;
  constexpr long kSharedFrom = 256 * 256;  // pixels: a smaller frame is drawn on one thread
  // A band's pieces of damage are drawn as the rectangle around them up to this much larger.
  constexpr long kMergedUpTo = 5, kMergedOf = 4;
  const bool sharable = damaged >= kSharedFrom && workers();
  const size_t bandBytes = sharable ? kSharedBandBytes : kBandBytes;
  const int rows = std::clamp(static_cast<int>(bandBytes / (4 * static_cast<size_t>(target_.width))), 8, 1024);
  const size_t bands = static_cast<size_t>((target_.height + rows - 1) / rows);
  if (bandOps_.size() < bands) bandOps_.resize(bands), bandArea_.resize(bands);
  for (size_t b = 0; b < bands; ++b) bandOps_[b].clear(), bandArea_[b].clear();
  const auto bandsOf = [&](const pixels::Rect& r, size_t& b0, size_t& b1) {
    const int y0 = std::max(0, r.y), y1 = std::min(target_.height, r.y + r.h);
    if (r.empty() || y1 <= y0) return false;
    b0 = static_cast<size_t>(y0 / rows), b1 = static_cast<size_t>((y1 - 1) / rows);
    return true;
  };
  size_t b0 = 0, b1 = 0;
  for (const pixels::Rect& a : area) {
    if (!bandsOf(a, b0, b1)) continue;
    for (size_t b = b0; b <= b1; ++b) {
      const pixels::Rect band{target_.bounds().x, static_cast<int>(b) * rows, target_.width, rows};
      bandArea_[b].push_back(a.intersected(band));
    }
  }
  // A band's damage in a few pieces side by side (a cloud of sparks cut into rectangles) is
  // drawn as the one rectangle around them when that is not much larger: every drawing there is
  // then drawn once instead of once a piece, and the pixels drawn in between come out as they
  // were.
  for (size_t b = 0; b < bands; ++b) {
    std::vector<pixels::Rect>& pieces = bandArea_[b];
    if (pieces.size() < 2) continue;
    pixels::Rect around = pieces[0];
    long inside = 0;
    for (const pixels::Rect& p : pieces) around = around.united(p), inside += static_cast<long>(p.w) * p.h;
    if (static_cast<long>(around.w) * around.h * kMergedOf <= inside * kMergedUpTo) pieces.assign(1, around);
  }
  const size_t under = std::min(underOps_, ops_.size());
  for (size_t i = under; i < ops_.size(); ++i) {
    if (!bandsOf(ops_[i].bounds, b0, b1)) continue;
    for (size_t b = b0; b <= b1; ++b)
      if (!bandArea_[b].empty()) bandOps_[b].push_back(static_cast<std::uint32_t>(i));
  }
  // Bands touch disjoint rows: a large frame's are drawn side by side by helper threads. The
  // pictures' tables of clear and opaque blocks are made first, as drawing reads them.
  bandsToDraw_.clear();
  for (size_t b = 0; b < bands; ++b)
    if (!bandArea_[b].empty()) bandsToDraw_.push_back(static_cast<std::uint32_t>(b));
  const bool shared = sharable && bandsToDraw_.size() > 1;
  const size_t threads = shared ? workers_->helpers() + 1 : 1;
  if (pieces_.size() < threads) pieces_.resize(threads);
  if (!shared) {
    for (std::uint32_t b : bandsToDraw_) drawBand(b, under, hidden, pieces_[0]);
    return;
  }
  for (const Op& op : ops_)
    if (op.kind == Op::Kind::Transform) op.geometry->padded->blockCounts();
  helped_ = true;
  workers_->run(bandsToDraw_.size(), [&](size_t k, unsigned worker) {
    drawBand(bandsToDraw_[k], under, hidden, pieces_[worker]);
  });
}

void SoftwareFrame::drawBand(size_t b, size_t under, bool hidden, std::vector<pixels::Rect>& pieces) {
  // The pieces of `r` that no opaque drawing from the `from`th on covers, in pieces.
  const auto uncovered = [&](const pixels::Rect& r, size_t from) {
    pieces.assign(1, r);
    for (auto j = std::lower_bound(occluders_.begin(), occluders_.end(), from);
         j != occluders_.end() && !pieces.empty(); ++j)
      pixels::cutOut(pieces, ops_[*j].opaque);
  };
  if (under > 0) {
    // What the first drawings show there, less what a later opaque drawing covers anyway.
    for (const pixels::Rect& a : bandArea_[b]) {
      uncovered(a, under);
      for (const pixels::Rect& p : pieces)
        for (int y = p.y; y < p.y + p.h; ++y)
          std::memcpy(target_.row(y) + 4 * static_cast<size_t>(p.x), under_.row(y) + 4 * static_cast<size_t>(p.x),
                      4 * static_cast<size_t>(p.w));
    }
  }
  const std::vector<std::uint32_t>& list = bandOps_[b];
  const pixels::Rect band = rowsOf(bandArea_[b]);
  // What later drawings hide: only the drawings drawn here can hide or be hidden (those copied
  // from under_ come before them all), and a band's marks are only read in the band. A band
  // where little lies beneath a later hiding drawing (show figures over the copied floor, a
  // burst over one of them) is drawn without them.
  if (hidden) hidden = hidesHere(list, bandArea_[b], band);
  if (hidden) markHidden(bandArea_[b], band, list);
  for (size_t k = 0; k < list.size(); ++k) {
    const size_t i = list[k];
    const Op& op = ops_[i];
    // Sprites' rows and pixels lie all over memory: those of a coming one are asked for ahead,
    // and the op after it, which says where they are.
    if (k + 4 < list.size()) {
      const char* next = reinterpret_cast<const char*>(&ops_[list[k + 4]]);
      __builtin_prefetch(next);
      __builtin_prefetch(next + 64);
    }
    if (k + 2 < list.size() && ops_[list[k + 2]].kind == Op::Kind::Sprite) {
      const Op& next = ops_[list[k + 2]];
      next.sprite.prefetch(next.y, band.y, band.y + band.h);
    }
    for (const pixels::Rect& a : bandArea_[b]) {
      if (!overlap(op.bounds, a)) continue;
      uncovered(op.bounds.intersected(a), i + 1);
      for (const pixels::Rect& p : pieces) run(op, p, hidden, i);
    }
  }
}

bool SoftwareFrame::hidesHere(const std::vector<std::uint32_t>& list, const std::vector<pixels::Rect>& area,
                              const pixels::Rect& band) const {
  // Past this many drawings a band is simply marked.
  constexpr size_t kMostCompared = 64;
  if (list.size() > kMostCompared) return true;
  // Marking costs a clear and a mark for every pixel of the band; it pays where the drawings
  // beneath hiding ones (at most the overlaps of their bounds) make up an eighth of the band.
  constexpr long kWorthOf = 8;
  long areaPixels = 0;
  for (const pixels::Rect& a : area) areaPixels += static_cast<long>(a.w) * a.h;
  long beneath = 0;
  for (size_t k = 1; k < list.size(); ++k) {
    const Op& hider = ops_[list[k]];
    if (!hider.hides) continue;
    const pixels::Rect h = hider.bounds.intersected(band);
    for (size_t j = 0; j < k; ++j) {
      const pixels::Rect o = ops_[list[j]].bounds.intersected(h);
      beneath += static_cast<long>(o.w) * o.h;
    }
    if (beneath * kWorthOf >= areaPixels) return true;
  }
  return false;
}

BandWorkers* SoftwareFrame::workers() {
  if (helpers_ < 0) helpers_ = static_cast<int>(BandWorkers::suggested());
  if (helpers_ == 0) return nullptr;
  if (!workers_) workers_ = std::make_unique<BandWorkers>(static_cast<unsigned>(helpers_));
  return workers_.get();
}

void SoftwareFrame::setHelperThreads(unsigned helpers) {
  helpers_ = static_cast<int>(helpers);
  workers_.reset();
}

bool SoftwareFrame::anyHides() {
  // Depths are 16-bit and start from 1.
  if (ops_.size() >= 32767 || target_.empty()) return false;
  bool any = false;
  for (const Op& op : ops_) any = any || op.hides;
  if (any) depth_.resize(static_cast<size_t>(target_.width) * static_cast<size_t>(target_.height));
  return any;
}

void SoftwareFrame::markHidden(const std::vector<pixels::Rect>& area, const pixels::Rect& band,
                               const std::vector<std::uint32_t>& list) {
  const size_t pitch = static_cast<size_t>(target_.width);
  for (const pixels::Rect& a : area)
    for (int y = a.y; y < a.y + a.h; ++y) std::fill_n(depth_.data() + pitch * y + a.x, a.w, std::uint16_t{0});
  // In queue order, so a later drawing's depth, always the larger, simply replaces an earlier one.
  for (size_t n = 0; n < list.size(); ++n) {
    const size_t i = list[n];
    const Op& op = ops_[i];
    // Sprites' rows lie all over memory: those of a coming one are asked for ahead.
    if (n + 3 < list.size() && ops_[list[n + 3]].hides && ops_[list[n + 3]].kind == Op::Kind::Sprite)
      ops_[list[n + 3]].sprite.prefetch(ops_[list[n + 3]].y, band.y, band.y + band.h, false);
    if (!op.hides) continue;
    for (const pixels::Rect& a : area) {
      if (!overlap(op.bounds, a)) continue;
      const pixels::Rect r = op.bounds.intersected(a);
      if (op.kind == Op::Kind::Sprite) {
        if (!r.empty()) op.sprite.markCore(depth_.data(), pitch, op.x, op.y, r, static_cast<std::uint16_t>(i + 1));
        continue;
      }
      for (int y = r.y; y < r.y + r.h; ++y) {
        // The pixel centres of this row inside the convex quad.
        const double yc = y + 0.5;
        double left = 1e300, right = -1e300;
        for (int k = 0; k < 4; ++k) {
          const int j = (k + 1) % 4;
          const double y0 = op.geometry->hy[k], y1 = op.geometry->hy[j];
          if ((yc < y0 && yc < y1) || (yc > y0 && yc > y1) || y0 == y1) continue;
          const double x = op.geometry->hx[k] + (yc - y0) * (op.geometry->hx[j] - op.geometry->hx[k]) / (y1 - y0);
          left = std::min(left, x), right = std::max(right, x);
        }
        if (!(right >= left)) continue;
        const int x0 = std::max(r.x, static_cast<int>(std::ceil(std::max(left - 0.5, -1.0e7))));
        const int x1 = std::min(r.x + r.w, static_cast<int>(std::floor(std::min(right - 0.5, 1.0e7))) + 1);
        if (x1 > x0) std::fill_n(depth_.data() + pitch * y + x0, x1 - x0, static_cast<std::uint16_t>(i + 1));
      }
    }
  }
}

void SoftwareFrame::flush() {
  if (!ops_.empty()) flushForeign();
}

void SoftwareFrame::flushForeign() {
  foreign_ = true;
  underOps_ = 0;
  damage_.assign(1, target_.bounds());
  runQueued(damage_);
  clearQueue();
}

bool SoftwareFrame::same(const Op& t, const Op& op) {
  if (t.kind != op.kind || !(t.bounds == op.bounds) || t.blend != op.blend || t.store != op.store || !(t.m == op.m))
    return false;
  const bool sameOwner = t.texId == op.texId;
  switch (op.kind) {
    case Op::Kind::Fill: return t.fill == op.fill;
    case Op::Kind::Polygon:
      return t.fill == op.fill && t.geometry->xs == op.geometry->xs && t.geometry->ys == op.geometry->ys;
    case Op::Kind::Quads: return t.geometry->quads == op.geometry->quads;
    case Op::Kind::Transform: {
      const auto& a = t.geometry->map;
      const auto& b = op.geometry->map;
      return sameOwner && t.content == op.content && t.geometry->padded == op.geometry->padded && a.a == b.a &&
             a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
    }
    case Op::Kind::Sprite:
      return sameOwner && t.content == op.content && t.sprite.pixels == op.sprite.pixels && t.x == op.x && t.y == op.y;
    case Op::Kind::Compose:
      return sameOwner && t.direct == op.direct && t.x == op.x && t.y == op.y && t.src.width == op.src.width &&
             t.src.height == op.src.height && t.sx == op.sx && t.sy == op.sy && t.content == op.content &&
             t.src.data == op.src.data;
  }
  return false;
}

bool SoftwareFrame::sameButChanged(const Op& t, const Op& op) {
  if (t.kind != op.kind || !(t.bounds == op.bounds) || t.blend != op.blend || t.store != op.store || !(t.m == op.m) ||
      !op.tex || t.texId != op.texId || t.sx != op.sx || t.sy != op.sy)
    return false;
  if (op.kind == Op::Kind::Compose) {
    if (!t.direct || !op.direct || t.x != op.x || t.y != op.y || t.src.width != op.src.width ||
        t.src.height != op.src.height || t.src.data != op.src.data)
      return false;
  } else if (op.kind == Op::Kind::Transform) {
    const auto& a = t.geometry->map;
    const auto& b = op.geometry->map;
    if (t.geometry->padded != op.geometry->padded || a.a != b.a || a.b != b.b || a.c != b.c || a.d != b.d ||
        a.tx != b.tx || a.ty != b.ty)
      return false;
  } else {
    return false;
  }
  changes_.clear();
  if (!op.tex->changesSince(t.version, changes_)) return false;
  for (const PixelRect& c : changes_) {
    const int u = c.x - op.sx, v = c.y - op.sy;
    if (op.kind == Op::Kind::Compose) {
      addDamage(pixels::Rect{op.x + u, op.y + v, c.w, c.h}.intersected(op.bounds));
      continue;
    }
    // The changed texels mapped into the frame, with the pixels whose samples reach them.
    pixels::PixelMap m = op.geometry->map;
    m.tx += m.a * u + m.c * v;
    m.ty += m.b * u + m.d * v;
    const pixels::Rect r = pixels::mappedBounds(c.w, c.h, m);
    addDamage(pixels::Rect{r.x - 1, r.y - 1, r.w + 2, r.h + 2}.intersected(op.bounds));
  }
  return true;
}

void SoftwareFrame::addDamage(const pixels::Rect& r0) {
  const pixels::Rect r = r0.intersected(target_.bounds());
  if (r.empty()) return;
  if (uncut_) {
    manyDamaged_.push_back(r);
    return;
  }
  std::vector<pixels::Rect>& pieces = damagePieces_;
  pieces.assign(1, r);
  for (const pixels::Rect& d : damage_) {
    if (!overlap(d, r)) continue;
    pixels::cutOut(pieces, d, SIZE_MAX);
    if (pieces.empty()) return;
  }
  damage_.insert(damage_.end(), pieces.begin(), pieces.end());
  // Too many to keep cut apart one by one: gathered, and joined once the frame's are all in.
  if (damage_.size() > kMaxDamage) gatherUncut();
}

void SoftwareFrame::gatherUncut() {
  manyDamaged_.insert(manyDamaged_.end(), damage_.begin(), damage_.end());
  damage_.clear();
  uncut_ = true;
}

bool SoftwareFrame::matchQuads(const Op& last, const Op& op) {
  if (last.kind != Op::Kind::Quads || op.kind != Op::Kind::Quads || last.blend != op.blend) return false;
  // Past this many changed quads the whole of both batches is redrawn.
  constexpr size_t kMaxChanged = 48;
  const std::vector<QuadFill>&a = last.geometry->quads, &b = op.geometry->quads;
  std::vector<const QuadFill*> changed;
  if (a.size() == b.size()) {
    // Quads that changed in place (a cell that took another colour).
    for (size_t i = 0; i < a.size() && changed.size() <= kMaxChanged; ++i) {
      if (a[i] == b[i]) continue;
      changed.push_back(&a[i]);
      changed.push_back(&b[i]);
    }
  } else {
    // Quads that came or went in between ones that stayed.
    const size_t n = a.size(), m = b.size();
    size_t front = 0, back = 0;
    while (front < n && front < m && a[front] == b[front]) ++front;
    while (back < n - front && back < m - front && a[n - 1 - back] == b[m - 1 - back]) ++back;
    for (size_t i = front; i < n - back && changed.size() <= kMaxChanged; ++i) changed.push_back(&a[i]);
    for (size_t i = front; i < m - back && changed.size() <= kMaxChanged; ++i) changed.push_back(&b[i]);
  }
  if (changed.size() > kMaxChanged) {
    addDamage(last.bounds);
    addDamage(op.bounds);
    return true;
  }
  for (const QuadFill* q : changed) addDamage(q->bounds);
  return true;
}

void SoftwareFrame::updateUnder(size_t still) {
  // Frames the first drawings stay as they are before a picture of them is made, and how many
  // (with the background fill) are worth one.
  constexpr int kSettle = 3;
  constexpr size_t kWorth = 3;
  if (!retained_) {
    underOps_ = 0;
    lastStill_ = 0;
    stillFrames_ = 0;
    return;
  }
  stillFrames_ = still == lastStill_ ? stillFrames_ + 1 : 0;
  lastStill_ = still;
  if (underOps_ > 0 && still >= underOps_) return;
  underOps_ = 0;
  if (still < kWorth || stillFrames_ < kSettle || damage_.empty()) return;
  // Drawn whole into a picture of its own, in queue order, as the frame itself would draw them.
  if (under_.width() != target_.width || under_.height() != target_.height)
    under_ = pixels::Bitmap(target_.width, target_.height);
  const pixels::View frame = target_;
  target_ = pixels::viewOf(under_);
  for (size_t i = 0; i < still; ++i) {
    const pixels::Rect r = ops_[i].bounds.intersected(target_.bounds());
    if (!r.empty()) run(ops_[i], r);
  }
  target_ = frame;
  underOps_ = still;
}

size_t SoftwareFrame::findDamage() {
  damage_.clear();
  if (!retained_) {
    damage_.push_back(target_.bounds());
    return 0;
  }
  // Drawings are matched from the front and from the back: one that came, went or changed in
  // between leaves the rest matched.
  const size_t n = ops_.size(), m = last_.size();
  // A picture changed in part (a canvas stamped) stays matched, its changed parts damaged.
  auto match = [&](const Op& last, const Op& op) {
    return same(last, op) || sameButChanged(last, op) || matchQuads(last, op);
  };
  // The first drawings drawn exactly as before, up to the first sprite or turned picture (those
  // move), may be held in a picture of their own (see updateUnder).
  size_t front = 0, still = 0;
  for (; front < n && front < m; ++front) {
    const bool unchanged = same(last_[front], ops_[front]);
    if (!unchanged && !sameButChanged(last_[front], ops_[front]) && !matchQuads(last_[front], ops_[front])) break;
    const Op::Kind kind = ops_[front].kind;
    if (still == front && unchanged && kind != Op::Kind::Sprite && kind != Op::Kind::Transform) ++still;
  }
  size_t back = 0;
  while (back < n - front && back < m - front && match(last_[m - 1 - back], ops_[n - 1 - back])) ++back;
  // Many drawings changed (a frame of sparks): their places are gathered uncut at once.
  if ((n - back - front) + (m - back - front) > kMaxDamage) gatherUncut();
  for (size_t i = front; i < n - back; ++i) addDamage(ops_[i].bounds);
  for (size_t i = front; i < m - back; ++i) addDamage(last_[i].bounds);
  if (uncut_) {
    disjointUnion(manyDamaged_, target_.bounds(), kMaxDamageRects, damage_);
    manyDamaged_.clear();
    uncut_ = false;
  }
  return still;
}

void SoftwareFrame::end() {
  if (foreign_) {
    // Something else drew into this frame: what it shows is not what the drawings say.
    runQueued(damage_);
    lastValid_ = false;
    last_.clear();
  } else {
    updateUnder(findDamage());
    runQueued(damage_);
    // Kept for the next frame to compare with, without holding on to their textures.
    last_.swap(ops_);
    lastValid_ = true;
  }
  // The helpers sleep until the next frame that needs them.
  if (roused_ && workers_) workers_->rest();
  clearQueue();
  std::erase_if(slots_, [&](const auto& e) { return e.second.frame != frame_; });
  std::erase_if(prepared_, [&](const auto& e) { return e.second.frame != frame_; });
  std::erase_if(sprites_, [&](const auto& e) { return e.second.frame != frame_; });
  // A texture's opaque core costs a look at all its pixels: kept while the texture lives, also
  // through frames that draw it from sprites alone (a show's figures), for a few seconds.
  std::erase_if(cores_, [&](const auto& e) { return e.second.owner.expired() || frame_ - e.second.frame > 300; });
  occurrences_.clear();
  spriteCache_.endFrame();
}

void SoftwareFrame::queueCompose(const TexturePtr& keep, const pixels::ConstView& src, int x, int y,
                                 const pixels::Rect& clip, pixels::Blend blend, pixels::Modulate m,
                                 const pixels::Rect& opaque, std::uint64_t generation, int sx, int sy) {
  Op op;
  op.kind = Op::Kind::Compose;
  op.bounds = pixels::Rect{x, y, src.width, src.height}.intersected(clip).intersected(target_.bounds());
  if (op.bounds.empty()) return;
  op.opaque = opaque.intersected(op.bounds);
  op.src = src;
  op.x = x;
  op.y = y;
  op.blend = blend;
  op.m = m;
  hold(op, keep);
  op.direct = generation == 0;
  op.content = op.direct && keep ? keep->version : generation;
  op.version = op.direct && keep ? keep->version : 0;
  op.sx = sx;
  op.sy = sy;
  ops_.push_back(std::move(op));
}

void SoftwareFrame::queueSprite(const TexturePtr& keep, const SpriteCache::Found& found, int cx, int cy,
                                const pixels::Rect& clip, pixels::Store store, pixels::Modulate m, bool covering) {
  if (found.view.empty()) return;
  const pixels::Rect bounds = found.view.bounds(cx, cy).intersected(clip).intersected(target_.bounds());
  if (bounds.empty()) return;
  // Made in place: a frame of sparks queues a thousand, into memory the helpers read in the frame
  // before last, which is asked for ahead.
  if (ops_.size() + kWrittenAhead < ops_.capacity()) {
    const char* ahead = reinterpret_cast<const char*>(ops_.data() + ops_.size() + kWrittenAhead);
    for (size_t at = 0; at < sizeof(Op); at += 64) pixels::prefetchForWriting(ahead + at);
  }
  Op& op = ops_.emplace_back();
  op.kind = Op::Kind::Sprite;
  op.bounds = bounds;
  op.sprite = found.view;
  op.x = cx;
  op.y = cy;
  op.store = store;
  op.m = m;
  hold(op, keep);
  op.content = found.generation;
  // Hiding is paid for by every drawing of the frame (a depth a pixel to clear, mark and test),
  // so only a large opaque core earns it: sparks, with a few opaque pixels each, are simply
  // drawn over one another.
  op.hides = covering && found.corePixels >= kMinCover;
}

SoftwareFrame::Op* SoftwareFrame::queueTransform(const TexturePtr& keep, const Prepared& prep,
                                                 const pixels::PixelMap& map, const pixels::Rect& clip,
                                                 pixels::Store store, pixels::Modulate m, const pixels::Rect& opaque) {
  const pixels::PaddedPremul& src = prep.pixels;
  Op op;
  op.kind = Op::Kind::Transform;
  op.bounds = pixels::mappedBounds(src.width(), src.height(), map).intersected(clip).intersected(target_.bounds());
  if (op.bounds.empty()) return nullptr;
  op.opaque = opaque.intersected(op.bounds);
  op.shaped().padded = &src;
  op.content = prep.generation;
  op.version = prep.version;
  op.sx = prep.sx;
  op.sy = prep.sy;
  op.geometry->map = map;
  op.store = store;
  op.m = m;
  hold(op, keep);
  ops_.push_back(std::move(op));
  return &ops_.back();
}

void SoftwareFrame::fillPolygon(const std::vector<Point>& corners, Color colour, BlendMode mode,
                                const pixels::Rect& clip) {
  if (target_.empty() || corners.size() < 3) return;
  Op op;
  op.kind = Op::Kind::Polygon;
  Op::Geometry& o = op.shaped();
  for (const Point& p : corners) {
    o.xs.push_back(p.x);
    o.ys.push_back(p.y);
  }
  const int n = static_cast<int>(corners.size());
  op.bounds = pixels::convexBounds(o.xs.data(), o.ys.data(), n).intersected(clip).intersected(target_.bounds());
  if (op.bounds.empty()) return;
  const pixels::Modulate c = modulateOf(colour);
  op.fill = {c.r, c.g, c.b, c.a};
  op.blend = blendOf(mode);
  if (op.fill.a == 0 && op.blend != pixels::Blend::Copy) return;
  if (n == 4 && op.fill.a == 255 && op.blend == pixels::Blend::Over)
    op.opaque = worthCutting(pixels::rectInsideQuad(o.xs.data(), o.ys.data())).intersected(op.bounds);
  ops_.push_back(std::move(op));
}

void SoftwareFrame::fillQuads(const std::vector<FillQuad>& quads, BlendMode mode, const pixels::Rect& clip) {
  if (target_.empty() || quads.empty()) return;
  Op op;
  op.kind = Op::Kind::Quads;
  op.blend = blendOf(mode);
  const pixels::Rect area = clip.intersected(target_.bounds());
  std::vector<QuadFill>& fills = op.shaped().quads;
  fills.reserve(quads.size());
  for (const FillQuad& q : quads) {
    if (!finiteCorners(q.corners)) continue;
    const pixels::Modulate c = modulateOf(q.color);
    if (c.a == 0) continue;
    QuadFill f;
    for (int k = 0; k < 4; ++k) {
      f.xs[k] = q.corners[k].x;
      f.ys[k] = q.corners[k].y;
    }
    f.bounds = pixels::convexBounds(f.xs, f.ys, 4).intersected(area);
    if (f.bounds.empty()) continue;
    f.fill = {c.r, c.g, c.b, c.a};
    op.bounds = op.bounds.united(f.bounds);
    fills.push_back(f);
  }
  if (fills.empty()) return;
  ops_.push_back(std::move(op));
}

const SoftwareFrame::Prepared& SoftwareFrame::prepared(const TexturePtr& tex, const PixelRect& src, pixels::Edge edge) {
  Prepared& p = prepared_[{tex.get(), src.x, src.y, src.w, src.h, edge == pixels::Edge::Clamp}];
  if (p.owner.lock() != tex || p.pixels.empty()) {
    p.owner = tex;
    p.version = 0;
  }
  if (p.version != tex->version) {
    changes_.clear();
    const pixels::Rect from{src.x, src.y, src.w, src.h};
    if (p.version != 0 && tex->changesSince(p.version, changes_)) {
      // Only the parts changed since it was prepared are prepared again.
      for (const PixelRect& c : changes_) p.pixels.update(viewOf(*tex), from, {c.x, c.y, c.w, c.h}, edge);
    } else {
      p.pixels = pixels::PaddedPremul(viewOf(*tex), from, edge);
    }
    p.version = tex->version;
    p.sx = src.x;
    p.sy = src.y;
    p.generation = ++generations_;
  }
  p.frame = frame_;
  return p;
}

pixels::Rect SoftwareFrame::core(const TexturePtr& tex, const PixelRect& s) {
  if (!tex->scanOpacity) return {};
  Core& c = cores_[tex.get()];
  if (c.owner.lock() != tex || c.version != tex->version) {
    c.owner = tex;
    c.version = tex->version;
    c.rect = tex->opaque() ? pixels::Rect{0, 0, tex->width, tex->height} : pixels::largestOpaqueRect(viewOf(*tex));
  }
  c.frame = frame_;
  return c.rect.intersected({s.x, s.y, s.w, s.h});
}


pixels::Rect SoftwareFrame::opaqueUpright(const TexturePtr& tex, const PixelRect& s, int x, int y, int w, int h) {
  const pixels::Rect c = core(tex, s);
  if (c.empty()) return {};
  if (w == s.w && h == s.h) return worthCutting({x + c.x - s.x, y + c.y - s.y, c.w, c.h});
  int x0, x1, y0, y1;
  if (!coveredRun(s.w, w, x, c.x - s.x, c.x - s.x + c.w - 1, x0, x1) ||
      !coveredRun(s.h, h, y, c.y - s.y, c.y - s.y + c.h - 1, y0, y1))
    return {};
  return worthCutting({x0, y0, x1 - x0, y1 - y0});
}

pixels::Rect SoftwareFrame::opaqueMapped(const TexturePtr& tex, const PixelRect& s, const pixels::PixelMap& map) {
  const pixels::Rect c = core(tex, s);
  if (c.empty()) return {};
  // Where both samples of each axis fall on opaque texels: from the centre of the core's first
  // texel to the centre of its last, in the picture's own coordinates.
  const double u0 = c.x - s.x + 0.5, u1 = c.x - s.x + c.w - 0.5;
  const double v0 = c.y - s.y + 0.5, v1 = c.y - s.y + c.h - 0.5;
  if (u1 <= u0 || v1 <= v0) return {};
  const double us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
  double xs[4], ys[4];
  for (int i = 0; i < 4; ++i) {
    xs[i] = map.a * us[i] + map.c * vs[i] + map.tx;
    ys[i] = map.b * us[i] + map.d * vs[i] + map.ty;
  }
  return worthCutting(pixels::rectInsideQuad(xs, ys));
}

void SoftwareFrame::hiddenBeneath(Op& op, const TexturePtr& tex, const PixelRect& s, const pixels::PixelMap& map) {
  const pixels::Rect c = core(tex, s);
  if (c.empty()) return;
  // Where all four texels of a sample are opaque: from the centre of the core's first texel to
  // that of its last, less a margin for the rounding of the sampler's fixed-point steps.
  constexpr double kMargin = 1.0 / 64;
  const double u0 = c.x - s.x + 0.5 + kMargin, u1 = c.x - s.x + c.w - 0.5 - kMargin;
  const double v0 = c.y - s.y + 0.5 + kMargin, v1 = c.y - s.y + c.h - 0.5 - kMargin;
  if (u1 <= u0 || v1 <= v0) return;
  const double us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
  Op::Geometry& o = op.shaped();
  for (int i = 0; i < 4; ++i) {
    o.hx[i] = map.a * us[i] + map.c * vs[i] + map.tx;
    o.hy[i] = map.b * us[i] + map.d * vs[i] + map.ty;
  }
  op.hides = true;
}

void SoftwareFrame::drawTexture(const TexturePtr& tex, const PixelRect& src, const Point c[4], Color tint,
                                BlendMode mode, const pixels::Rect& clip) {
  if (!tex || target_.empty() || !finiteCorners(c)) return;
  tex->ready();
  const PixelRect s = clipped(*tex, src);
  if (s.empty() || tex->rgba.size() < static_cast<size_t>(tex->width) * tex->height * 4) return;
  const pixels::Modulate m = modulateOf(tint);
  if (m.a == 0) return;
  const pixels::Blend blend = blendOf(mode);
  const bool covering = blend == pixels::Blend::Over && m.a == 255;
  const bool opaque = covering && tex->opaque();
  if (quadIsAxisAligned(c)) {
    const int x0 = snap(c[0].x), y0 = snap(c[0].y), w = snap(c[1].x - c[0].x), h = snap(c[3].y - c[0].y);
    if (w <= 0 || h <= 0) return;
    // Wholly clipped away (a piece scrolled out of its bar): neither its opaque core nor its
    // prepared pixels are needed.
    if (pixels::Rect{x0, y0, w, h}.intersected(clip).intersected(target_.bounds()).empty()) return;
    const pixels::Rect cover = covering ? opaqueUpright(tex, s, x0, y0, w, h).intersected(clip) : pixels::Rect{};
    if (w == s.w && h == s.h) {
      queueCompose(tex, viewOf(*tex).sub({s.x, s.y, s.w, s.h}), x0, y0, clip, opaque ? pixels::Blend::Copy : blend,
                   m, cover, 0, s.x, s.y);
      return;
    }
    Shape shape;
    shape.x = x0, shape.y = y0, shape.w = w, shape.h = h;
    const pixels::PixelMap map{static_cast<double>(w) / s.w, 0, 0, static_cast<double>(h) / s.h, double(x0), double(y0)};
    drawResampled(tex, s, map, shape, blend, m, opaque, cover, clip);
    return;
  }
  const pixels::PixelMap map = mapOf(c, s.w, s.h);
  const pixels::Rect box = pixels::mappedBounds(s.w, s.h, map);
  if (box.empty() || box.intersected(clip).intersected(target_.bounds()).empty()) return;
  Shape shape;
  shape.turned = true;
  shape.x = box.x, shape.y = box.y, shape.w = box.w, shape.h = box.h;
  for (int i = 0; i < 4; ++i) {
    shape.corners[2 * i] = c[i].x - static_cast<float>(box.x);
    shape.corners[2 * i + 1] = c[i].y - static_cast<float>(box.y);
  }
  const pixels::Rect cover = covering ? opaqueMapped(tex, s, map).intersected(clip) : pixels::Rect{};
  drawResampled(tex, s, map, shape, blend, m, false, cover, clip);
}

void SoftwareFrame::drawResampled(const TexturePtr& tex, const PixelRect& s, const pixels::PixelMap& map,
                                  const Shape& shape, pixels::Blend blend, pixels::Modulate m, bool opaque,
                                  const pixels::Rect& cover, const pixels::Rect& clip) {
  const SlotKey key{tex.get(), s.x, s.y, s.w, s.h, occurrences_[tex.get()]++};
  auto found = slots_.find(key);
  const bool fresh = found == slots_.end() || found->second.owner.lock() != tex;
  Slot& slot = slots_[key];
  if (fresh) slot = Slot{};
  slot.owner = tex;
  slot.frame = frame_;
  auto sameShape = [](const Shape& a, const Shape& b) {
    return a.turned == b.turned && a.w == b.w && a.h == b.h && std::equal(a.corners, a.corners + 8, b.corners);
  };
  const bool still = !fresh && slot.version == tex->version && sameShape(slot.shape, shape);
  slot.shape = shape;
  slot.version = tex->version;
  // A picture whose pixels are cells is always scaled through the cache: the straight path
  // samples linearly.
  const bool nearest = tex->nearestSampling && !shape.turned;
  if (!still && nearest) {
    slot.pixels = {};
    slot.built = false;
  } else if (!still) {
    // Seen for the first time, or moving through sizes or angles: resample straight into the
    // frame. A picture that shows the same way in the next frame is cached then.
    slot.pixels = {};
    slot.built = false;
    if (shape.turned) {
      queueTransform(tex, prepared(tex, s, pixels::Edge::Fade), map, clip, storeOf(blend), m, cover);
    } else {
      // A scaled copy keeps its edge pixels whole, as the cached picture does.
      queueTransform(tex, prepared(tex, s, pixels::Edge::Clamp), map,
                     clip.intersected({shape.x, shape.y, shape.w, shape.h}), storeOf(blend), m, cover);
    }
    return;
  }
  if (!slot.built) {
    slot.pixels = pixels::Bitmap(shape.w, shape.h);
    if (shape.turned) {
      pixels::PixelMap local = map;
      local.tx -= shape.x;
      local.ty -= shape.y;
      // A large picture (the won one, tilted) is turned in parts of rows, side by side.
      const pixels::PaddedPremul& padded = prepared(tex, s, pixels::Edge::Fade).pixels;
      const pixels::View view = pixels::viewOf(slot.pixels);
      constexpr int kPartRows = 64;
      const size_t parts = static_cast<size_t>((shape.h + kPartRows - 1) / kPartRows);
      const auto turn = [&](size_t k, unsigned) {
        const int from = static_cast<int>(k) * kPartRows;
        pixels::transformInto(view, padded, local, {0, from, shape.w, std::min(kPartRows, shape.h - from)},
                              pixels::Store::Straight);
      };
      BandWorkers* helpers =
          parts > 1 && static_cast<long>(shape.w) * shape.h >= pixels::TurnedSprite::kMadeInParts ? workers() : nullptr;
      if (helpers) {
        padded.blockCounts();  // read by every part: made once, before they run
        helped_ = true;
        helpers->run(parts, turn);
      } else {
        for (size_t k = 0; k < parts; ++k) turn(k, 0);
      }
    } else if (nearest) {
      pixels::scaleNearestInto(viewOf(*tex), {s.x, s.y, s.w, s.h}, pixels::viewOf(slot.pixels));
    } else {
      pixels::scaleInto(viewOf(*tex), {s.x, s.y, s.w, s.h}, pixels::viewOf(slot.pixels));
    }
    slot.built = true;
    slot.generation = ++generations_;
  }
  const pixels::Blend how = !shape.turned && opaque ? pixels::Blend::Copy : blend;
  queueCompose(tex, pixels::viewOf(std::as_const(slot.pixels)), shape.x, shape.y, clip, how, m, cover,
               slot.generation);
}

void SoftwareFrame::drawQuads(const TexturePtr& tex, const PixelRect& src, const std::vector<TextureQuad>& quads,
                              BlendMode mode, const pixels::Rect& clip, QuadQuality quality) {
  if (!tex || target_.empty() || quads.empty()) return;
  tex->ready();
  const PixelRect s = clipped(*tex, src);
  if (s.empty() || tex->rgba.size() < static_cast<size_t>(tex->width) * tex->height * 4) return;
  const pixels::Blend blend = blendOf(mode);
  const pixels::Store store = storeOf(blend);
  const Prepared* faded = nullptr;
  const bool sprites = quality == QuadQuality::Sprite && (store == pixels::Store::Over || store == pixels::Store::Add);
  SpriteCache::Batch batch;
  bool batched = false;
  // While the helpers are awake for this frame, a thousand sparks are placed side by side (placing
  // is the most of what queueing a spark costs), and the small sprites the quads need that are
  // not kept yet (a show's bursts, in many sizes and angles) are made side by side.
  constexpr size_t kPlacedBeside = 256, kPlacedTogether = 128;
  const bool beside = sprites && roused_ && workers_;
  if (beside) {
    batch = spriteCache_.batch(tex, s), batched = true;
    placed_.resize(quads.size());
    const int roundUpTo = batch.roundUpTo();
    const auto place = [&](size_t from, size_t to) {
      for (size_t i = from; i < to; ++i) {
        if (i + kWrittenAhead < to) pixels::prefetchForWriting(&placed_[i + kWrittenAhead]);
        placed_[i].m = modulateOf(quads[i].tint);
        const Point* c = quads[i].corners;
        placed_[i].ok = placed_[i].m.a != 0 && finiteCorners(c) && !quadIsAxisAligned(c) &&
                        placeSprite(c, placed_[i].place, roundUpTo);
      }
    };
    if (quads.size() >= kPlacedBeside) {
      helped_ = true;
      workers_->run((quads.size() + kPlacedTogether - 1) / kPlacedTogether, [&](size_t c, unsigned) {
        place(c * kPlacedTogether, std::min(quads.size(), (c + 1) * kPlacedTogether));
      });
    } else {
      place(0, quads.size());
    }
    missing_.clear();
    for (size_t i = 0; i < quads.size(); ++i)
      if (placed_[i].ok) batch.collectMissing(placed_[i].place, missing_);
    std::sort(missing_.begin(), missing_.end());
    missing_.erase(std::unique(missing_.begin(), missing_.end()), missing_.end());
    if (missing_.size() > 1) {
      helped_ = true;
      faded = &prepared(tex, s, pixels::Edge::Fade);
      faded->pixels.blockCounts();  // read by every sprite made: made once, before they are
      made_.resize(missing_.size());
      workers_->run(missing_.size(), [&](size_t k, unsigned) {
        const SpriteCache::Batch::Missing& m = missing_[k];
        made_[k] = pixels::TurnedSprite(faded->pixels, m.w, m.h, m.step, m.steps);
      });
      for (size_t k = 0; k < missing_.size(); ++k) batch.keep(missing_[k], std::move(made_[k]));
      made_.clear();
    }
  }
  for (size_t qi = 0; qi < quads.size(); ++qi) {
    const TextureQuad& q = quads[qi];
    if (!finiteCorners(q.corners)) continue;
    const pixels::Modulate m = beside ? placed_[qi].m : modulateOf(q.tint);
    if (m.a == 0) continue;
    if (quadIsAxisAligned(q.corners)) {
      const int x0 = snap(q.corners[0].x), y0 = snap(q.corners[0].y);
      const int w = snap(q.corners[1].x - q.corners[0].x), h = snap(q.corners[3].y - q.corners[0].y);
      if (w > 0 && h > 0) drawUpright(tex, s, x0, y0, w, h, blend, m, clip);
      continue;
    }
    const bool covering = blend == pixels::Blend::Over && m.a == 255;
    pixels::SpritePlacement place;
    Point placed[4];
    const Point* corners = q.corners;
    if (sprites && !batched) batch = spriteCache_.batch(tex, s), batched = true;
    const bool placedSprite = beside ? placed_[qi].ok : sprites && placeSprite(q.corners, place, batch.roundUpTo());
    if (beside) place = placed_[qi].place;
    if (placedSprite) {
      const SpriteCache::Found found = batch.get(place, [&](int step, int steps) {
        if (!faded) faded = &prepared(tex, s, pixels::Edge::Fade);
        // The helpers are only made for a sprite large enough to be made in parts.
        const bool parts = static_cast<long>(place.w) * place.h >= pixels::TurnedSprite::kMadeInParts;
        helped_ = helped_ || parts;
        return pixels::TurnedSprite(faded->pixels, place.w, place.h, step, steps, parts ? workers() : nullptr);
      });
      if (found.sprite) {
        queueSprite(tex, found, place.cx, place.cy, clip, store, m, covering);
        continue;
      }
      // Seen for the first time: drawn exactly where its sprite would be.
      double xs[4], ys[4];
      place.corners(xs, ys);
      for (int k = 0; k < 4; ++k) placed[k] = {static_cast<float>(xs[k]), static_cast<float>(ys[k])};
      corners = placed;
    }
    if (!faded) faded = &prepared(tex, s, pixels::Edge::Fade);
    const pixels::PixelMap map = mapOf(corners, s.w, s.h);
    Op* op = queueTransform(tex, *faded, map, clip, store, m,
                            covering ? opaqueMapped(tex, s, map).intersected(clip) : pixels::Rect{});
    if (op && covering) hiddenBeneath(*op, tex, s, map);
  }
}

void SoftwareFrame::drawUpright(const TexturePtr& tex, const PixelRect& s, int x, int y, int w, int h,
                                pixels::Blend blend, pixels::Modulate m, const pixels::Rect& clip) {
  const pixels::Rect cover = blend == pixels::Blend::Over && m.a == 255
                                 ? opaqueUpright(tex, s, x, y, w, h).intersected(clip)
                                 : pixels::Rect{};
  if (w == s.w && h == s.h) {
    queueCompose(tex, viewOf(*tex).sub({s.x, s.y, s.w, s.h}), x, y, clip, blend, m, cover, 0, s.x, s.y);
    return;
  }
  // Particles of one image at one size share one scaled picture, made once the size has been
  // seen in two frames running (a particle growing in passes through sizes it never keeps).
  Sprite& sp = sprites_[{tex.get(), s.x, s.y, s.w, s.h, w, h}];
  if (sp.owner.lock() != tex || sp.version != tex->version) {
    sp = Sprite{};
    sp.owner = tex;
    sp.version = tex->version;
    sp.firstFrame = frame_;
  }
  sp.frame = frame_;
  if (!sp.built && sp.firstFrame < frame_) {
    sp.pixels = pixels::Bitmap(w, h);
    pixels::scaleInto(viewOf(*tex), {s.x, s.y, s.w, s.h}, pixels::viewOf(sp.pixels));
    sp.built = true;
    sp.generation = ++generations_;
  }
  if (sp.built) {
    queueCompose(tex, pixels::viewOf(std::as_const(sp.pixels)), x, y, clip, blend, m, cover, sp.generation);
    return;
  }
  const pixels::PixelMap map{static_cast<double>(w) / s.w, 0, 0, static_cast<double>(h) / s.h, double(x), double(y)};
  queueTransform(tex, prepared(tex, s, pixels::Edge::Clamp), map, clip.intersected({x, y, w, h}), storeOf(blend), m,
                 cover);
}

}  // namespace platform
