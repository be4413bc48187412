#pragma once
// Textures drawn into a software renderer's pixels on the CPU, near the memory-bandwidth floor:
// - a picture drawn at its own size is composed straight from the texture (copied without
//   blending when it is opaque);
// - one drawn scaled or turned the same way in two frames running is resampled once into a
//   cached picture of exactly the size it is drawn at, and composed from there for as long as
//   it stays put; one seen for the first time, or moving through sizes or angles (a tween), is
//   resampled straight into the frame, so no cache is built only to be thrown away;
// - the drawings of a frame are queued and run in order when the frame ends (or before a fill
//   that SDL draws), each leaving out the pixels that an opaque picture drawn later covers
//   wholly: the floor beneath a picture, the shadow beneath it, the background beneath the floor;
// - a frame drawn over the last one (`retained`) redraws only where its drawings differ from the
//   last frame's (a drawing moved, changed its picture or its colour, came or went): a still
//   screen costs a walk through the tree.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/display/object.hpp"
#include "platform/pixels/resample.hpp"
#include "platform/render/band_workers.hpp"
#include "platform/render/sprite_cache.hpp"

namespace platform {

// Whether a quad's edges run along the pixel grid, unflipped: it is drawn as a (scaled) copy.
bool quadIsAxisAligned(const Point corners[4]);

class SoftwareFrame {
 public:
  // Starts a frame drawn into `target`, which is filled with `background` beneath everything.
  // `retained`: the target still holds exactly the last frame this object ended.
  void begin(const pixels::View& target, pixels::Rgba background, bool retained = false);
  // Runs what is queued, so the target holds everything drawn so far (before its pixels are
  // read).
  void flush();
  // Runs what is queued in full before something else (SDL) draws into the target: this frame
  // and the next are drawn whole.
  void flushForeign();
  // The part of the target the last ended frame drew again (all of it unless it was retained).
  const std::vector<pixels::Rect>& redrawn() const { return damage_; }
  // Ends the frame: runs what is queued; cached pictures not drawn in this frame are let go.
  void end();

  // One textured quad, corners in frame pixels, clipped to `clip`.
  void drawTexture(const TexturePtr& tex, const PixelRect& src, const Point corners[4], Color tint, BlendMode mode,
                   const pixels::Rect& clip);
  // Many quads of one texture (particles), corners in frame pixels: turned ones resampled
  // straight into the frame, unturned ones copied at whole pixels (from one scaled picture per
  // size that they keep). With `quality` Sprite, turned ones (Normal or Add) are placed as
  // pixels/sprite.hpp says and drawn from the sprites kept for their placements.
  void drawQuads(const TexturePtr& tex, const PixelRect& src, const std::vector<TextureQuad>& quads, BlendMode mode,
                 const pixels::Rect& clip, QuadQuality quality = QuadQuality::Exact);

  // A convex polygon in one colour, corners in frame pixels, clipped to `clip`.
  void fillPolygon(const std::vector<Point>& corners, Color colour, BlendMode mode, const pixels::Rect& clip);
  // Many convex quads, each in its colour, corners in frame pixels, clipped to `clip`: one
  // drawing, whose quads are told apart from the last frame's one by one (a grid's cell that
  // changed colour redraws that cell).
  void fillQuads(const std::vector<FillQuad>& quads, BlendMode mode, const pixels::Rect& clip);

  // Pictures held for scaled or turned draws, and premultiplied copies held for direct ones.
  size_t cachedPictures() const { return slots_.size(); }
  size_t preparedTextures() const { return prepared_.size(); }
  // The turned sprites kept for particles.
  SpriteCache& spriteCache() { return spriteCache_; }
  // How many helper threads draw a large frame's bands beside this one (by default
  // BandWorkers::suggested()); 0 draws every frame on this thread alone.
  void setHelperThreads(unsigned helpers);

 private:
  // The place a picture is drawn at, relative to whole pixels: for a scaled picture its size,
  // for a turned one its corners measured from the top-left pixel of its bounding box.
  struct Shape {
    bool turned = false;
    int x = 0, y = 0, w = 0, h = 0;
    float corners[8] = {};
  };
  struct SlotKey {
    const Texture* tex;
    int sx, sy, sw, sh;
    int occurrence;  // the n-th scaled or turned draw of this texture in the frame
    bool operator==(const SlotKey&) const = default;
  };
  struct SlotHash {
    size_t operator()(const SlotKey& k) const;
  };
  struct Slot {
    std::weak_ptr<Texture> owner;
    std::uint64_t version = 0;
    Shape shape;
    pixels::Bitmap pixels;
    bool built = false;
    std::uint64_t generation = 0;  // a fresh number each time the picture is made
    std::uint64_t frame = 0;
  };
  struct PreparedKey {
    const Texture* tex;
    int sx, sy, sw, sh;
    bool clamp;
    bool operator==(const PreparedKey&) const = default;
  };
  struct PreparedHash {
    size_t operator()(const PreparedKey& k) const;
  };
  struct Prepared {
    std::weak_ptr<Texture> owner;
    std::uint64_t version = 0;
    int sx = 0, sy = 0;  // where the prepared part starts in the texture
    pixels::PaddedPremul pixels;
    std::uint64_t generation = 0;
    std::uint64_t frame = 0;
  };
  struct SpriteKey {
    const Texture* tex;
    int sx, sy, sw, sh;
    int w, h;
    bool operator==(const SpriteKey&) const = default;
  };
  struct SpriteHash {
    size_t operator()(const SpriteKey& k) const;
  };
  struct Sprite {
    std::weak_ptr<Texture> owner;
    std::uint64_t version = 0;
    pixels::Bitmap pixels;
    bool built = false;
    std::uint64_t generation = 0;
    std::uint64_t firstFrame = 0, frame = 0;
  };
  // The largest opaque rectangle of a texture, looked at once per version.
  struct Core {
    std::weak_ptr<Texture> owner;
    std::uint64_t version = 0;
    pixels::Rect rect;
    std::uint64_t frame = 0;
  };
  // One quad of a batch of fills, with the pixels it may touch.
  struct QuadFill {
    double xs[4], ys[4];
    pixels::Rgba fill;
    pixels::Rect bounds;
    bool operator==(const QuadFill&) const = default;
  };
  // One queued drawing.
  struct Op {
    // What drawing a queued sprite reads comes first, in the op's first two cache lines: a frame
    // of sparks goes through a thousand ops.
    enum class Kind : std::uint8_t { Fill, Compose, Transform, Polygon, Quads, Sprite } kind = Kind::Fill;
    bool direct = false;  // see `sx`
    // A turned picture drawn opaque: every pixel whose centre lies inside its geometry's quad
    // (frame pixels) gets an opaque pixel from it, so what is drawn there before it need not be.
    // A sprite hides the pixels its opaque runs cover.
    bool hides = false;
    pixels::Rect bounds;  // the pixels it may touch, inside its clip and the frame
    pixels::Rect opaque;  // the pixels it surely covers with opaque ones (empty: none)
    int x = 0, y = 0;
    pixels::Blend blend = pixels::Blend::Over;
    pixels::Store store = pixels::Store::Over;
    pixels::Modulate m;
    pixels::Rgba fill;  // Fill and Polygon
    int sx = 0, sy = 0;
    pixels::SpriteView sprite;  // Sprite: centred at (x, y)
    // The texture whose pixels it reads (held in held_ until it has run) and its id, which is
    // what a later frame compares.
    const Texture* tex = nullptr;
    std::uint64_t texId = 0;
    // What it reads, to tell it from another frame's drawing: the texture's version, or the
    // generation of the picture made from it here; `sx`, `sy` where `src` starts in the
    // texture when it reads the texture's own pixels (direct).
    std::uint64_t content = 0;
    std::uint64_t version = 0;  // of the texture whose pixels it shows (direct or prepared)
    pixels::ConstView src;
    // What few drawings need, kept apart so that a sprite's op stays small (a frame of sparks
    // makes a thousand): a polygon's corners, a batch's fills, a turned picture's source and
    // map and the quad it hides.
    struct Geometry {
      std::vector<double> xs, ys;   // Polygon
      std::vector<QuadFill> quads;  // Quads
      const pixels::PaddedPremul* padded = nullptr;  // Transform
      pixels::PixelMap map;
      double hx[4] = {}, hy[4] = {};
    };
    std::unique_ptr<Geometry> geometry;
    Geometry& shaped() {
      if (!geometry) geometry = std::make_unique<Geometry>();
      return *geometry;
    }
  };
  // Whether `last` (an op of the last frame, its texture let go) draws what `op`
  // draws, pixel for pixel.
  static bool same(const Op& last, const Op& op);
  // Whether `op` draws what `last` drew from the same pixels in the same place, brought up to
  // date in place where its texture changed since; those parts (in frame pixels) become damage.
  bool sameButChanged(const Op& last, const Op& op);
  // Whether `last` and `op` are batches of fills, which then stand for each other: the quads
  // that differ are added to the damage.
  bool matchQuads(const Op& last, const Op& op);
  void addDamage(const pixels::Rect& r);
  // Gathers the frame's damage; returns how many of the first drawings are drawn as in the
  // last frame, up to the first sprite or turned picture.
  size_t findDamage();

  // An unturned quad of a batch at whole pixels.
  void drawUpright(const TexturePtr& tex, const PixelRect& s, int x, int y, int w, int h, pixels::Blend blend,
                   pixels::Modulate m, const pixels::Rect& clip);
  void drawResampled(const TexturePtr& tex, const PixelRect& s, const pixels::PixelMap& map, const Shape& shape,
                     pixels::Blend blend, pixels::Modulate m, bool opaque, const pixels::Rect& cover,
                     const pixels::Rect& clip);
  const Prepared& prepared(const TexturePtr& tex, const PixelRect& src, pixels::Edge edge);
  // The opaque part of the texture's source rectangle `s`, in the texture's pixels.
  pixels::Rect core(const TexturePtr& tex, const PixelRect& s);
  // What a draw of `s` at (x, y), w x h, or mapped by `map`, surely covers with opaque pixels.
  pixels::Rect opaqueUpright(const TexturePtr& tex, const PixelRect& s, int x, int y, int w, int h);
  pixels::Rect opaqueMapped(const TexturePtr& tex, const PixelRect& s, const pixels::PixelMap& map);
  // Sets op.hides and its quad where the draw of `s` mapped by `map` covers pixels opaquely.
  void hiddenBeneath(Op& op, const TexturePtr& tex, const PixelRect& s, const pixels::PixelMap& map);
  // Whether some drawing of the queue hides what lies beneath it (and depth_ is ready for
  // markHidden).
  bool anyHides();
  // Marks in depth_, inside `area` (which lies in the rows of `band`), the pixels each hiding
  // drawing of `list` (queue places, in order) covers with its place in the queue (from 1).
  void markHidden(const std::vector<pixels::Rect>& area, const pixels::Rect& band,
                  const std::vector<std::uint32_t>& list);
  // Whether enough of the drawings of `list` (queue places, in order) lie beneath later ones
  // that hide what they cover, in `area` (which lies in the rows of `band`), that marking what
  // is hidden (to leave those pixels undrawn) pays for itself. The frame is the same either way.
  bool hidesHere(const std::vector<std::uint32_t>& list, const std::vector<pixels::Rect>& area,
                 const pixels::Rect& band) const;

  // `generation`: that of the cached picture `src` lies in; 0 when `src` is the texture's own
  // pixels from (sx, sy) on.
  void queueCompose(const TexturePtr& keep, const pixels::ConstView& src, int x, int y, const pixels::Rect& clip,
                    pixels::Blend blend, pixels::Modulate m, const pixels::Rect& opaque, std::uint64_t generation = 0,
                    int sx = 0, int sy = 0);
  // A sprite centred at (cx, cy); `covering`: drawn at full opacity, Over.
  void queueSprite(const TexturePtr& keep, const SpriteCache::Found& found, int cx, int cy, const pixels::Rect& clip,
                   pixels::Store store, pixels::Modulate m, bool covering);
  // The drawing queued, or nullptr when it shows nothing; valid until the next is queued.
  Op* queueTransform(const TexturePtr& keep, const Prepared& src, const pixels::PixelMap& map,
                     const pixels::Rect& clip, pixels::Store store, pixels::Modulate m, const pixels::Rect& opaque);
  // `hidden`: depth_ marks what later drawings hide; `index` is op's place in the queue.
  void run(const Op& op, const pixels::Rect& clip, bool hidden = false, size_t index = 0);
  // Runs what is queued inside the rectangles of `area`, leaving out what later opaque
  // drawings cover.
  void runQueued(const std::vector<pixels::Rect>& area);

  pixels::View target_;
  std::uint64_t frame_ = 0;
  std::vector<Op> ops_;
  // The textures the queued drawings read, each held once for a run of drawings of it (a
  // thousand sparks share one), until they have run.
  std::vector<TexturePtr> held_;
  void hold(Op& op, const TexturePtr& tex) {
    op.tex = tex.get();
    op.texId = tex ? tex->id() : 0;
    if (tex && (held_.empty() || held_.back() != tex)) held_.push_back(tex);
  }
  // Empties the queue, letting go of the textures it held.
  void clearQueue() {
    ops_.clear();
    held_.clear();
  }
  std::vector<Op> last_;                 // the last ended frame's drawings
  bool lastValid_ = false;               // whether last_ is what the target shows
  bool retained_ = false, foreign_ = false;
  std::vector<pixels::Rect> damage_;     // disjoint rectangles this frame draws again
  std::vector<pixels::Rect> manyDamaged_;  // damage gathered uncut, once it is in many places
  bool uncut_ = false;                     // whether this frame's damage goes there
  // From now on this frame's damage is gathered uncut into manyDamaged_.
  void gatherUncut();
  std::vector<pixels::Rect> damagePieces_;  // scratch for addDamage
  std::uint64_t generations_ = 0;        // the last number given to a picture made here
  std::unordered_map<SlotKey, Slot, SlotHash> slots_;
  std::unordered_map<PreparedKey, Prepared, PreparedHash> prepared_;
  std::unordered_map<SpriteKey, Sprite, SpriteHash> sprites_;
  std::unordered_map<const Texture*, Core> cores_;
  std::unordered_map<const Texture*, int> occurrences_;
  SpriteCache spriteCache_;
  std::vector<PixelRect> changes_;    // scratch for a texture's change history
  std::vector<std::uint16_t> depth_;  // one per target pixel, see markHidden
  // A picture of the frame's first drawings while they stay as they were (the floor and a still
  // picture beneath moving sparks or figures): a damaged place is copied from it, not drawn
  // through each of them again. `underOps_` of the queue's first drawings are in it (0: none).
  pixels::Bitmap under_;
  size_t underOps_ = 0;
  // The leading drawings that were drawn as in the frame before, last frame, and for how many
  // frames running that count has been the same.
  size_t lastStill_ = 0;
  int stillFrames_ = 0;
  // Decides, once the damage is known, whether this frame copies its first `still` drawings
  // (those drawn as in the last frame) from `under_`, making the picture when they have stayed
  // as they are for a few frames.
  void updateUnder(size_t still);

  // Scratch for runQueued: the drawings with an opaque part, and per band of rows the drawings
  // and the damage that touch it.
  std::vector<size_t> occluders_;
  std::vector<std::vector<std::uint32_t>> bandOps_;
  std::vector<std::vector<pixels::Rect>> bandArea_;
  // Per worker (0: this thread), scratch for the pieces of a drawing left to draw.
  std::vector<std::vector<pixels::Rect>> pieces_;
  std::unique_ptr<BandWorkers> workers_;
  // The helpers (made when first wanted), or nullptr when this frame draws on one thread.
  BandWorkers* workers();
  int helpers_ = -1;  // -1: BandWorkers::suggested()
  bool helped_ = false;  // whether this frame has asked the helpers for work
  bool roused_ = false;  // whether the helpers were woken as this frame began
  struct Placed {
    pixels::SpritePlacement place;
    pixels::Modulate m;
    bool ok = false;  // a sprite's placement, of a quad that shows
  };
  std::vector<Placed> placed_;  // a batch of quads placed before they are queued
  std::vector<SpriteCache::Batch::Missing> missing_;  // the sprites they need made
  std::vector<pixels::TurnedSprite> made_;
  std::vector<std::uint32_t> bandsToDraw_;
  // Draws band b of `rows` rows, its copy from under_ first (when `under` drawings are in it).
  void drawBand(size_t b, size_t under, bool hidden, std::vector<pixels::Rect>& pieces);
};

}  // namespace platform
