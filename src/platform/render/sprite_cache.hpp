#pragma once
// The turned sprites a software frame keeps for particles: per texture, source rectangle, size
// and angle step, made once with the exact resampler and shared by every particle and frame that
// shows that placement. The cache holds at most a set number of bytes, letting go of the sprites
// used least recently, and lets go of a texture's sprites once the texture is gone or changes.
// A texture that equals its own quarter (or half) turn shares its sprites between the angles
// that show the same pixels, and one that equals its mirror image makes the sprite of an angle
// from that of the opposite angle by mirroring it. A large placement is made into a sprite once
// it has been asked for in four frames running (a figure holding its angle and size): a large
// picture turning through angles (a show's figure, a step every frame or two) is drawn straight
// into each frame, not resampled into sprites that are shown once or twice. Small ones (sparks, which
// come by the hundred in a few sizes and angles) are made at once.
#include <cstdint>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/display/object.hpp"
#include "platform/pixels/sprite.hpp"

namespace platform {

class SpriteCache {
  struct Group;
  struct Key;
  struct Entry;

 public:
  // The room a software frame gives its sprites: this, or 16 bytes a pixel of a larger frame.
  static constexpr size_t kDefaultLimit = 16u << 20;
  // Placements of at most this many pixels are made into sprites the first time; larger ones
  // once they are asked for in this many frames running.
  static constexpr long kMadeAtOnce = 128 * 128;
  static constexpr std::uint32_t kFramesBeforeMade = 4;
  explicit SpriteCache(size_t limitBytes = kDefaultLimit) : limit_(limitBytes) {}

  struct Found {
    // Valid until the next endFrame(); nullptr while a large placement is not made yet.
    const pixels::TurnedSprite* sprite = nullptr;
    std::uint64_t generation = 0;  // a fresh number each time a sprite is made
    // The sprite's view and the pixels of its opaque runs, so that queueing it reads nothing more.
    pixels::SpriteView view;
    long corePixels = 0;
  };

  // The sprites of one texture's source rectangle, for a run of quads drawn in this frame.
  class Batch {
   public:
    // The sprite for `place`; `make(step, steps)` makes it when it is not kept yet (a large one
    // once it is asked for in four frames running; the angle may be folded to one showing the
    // same pixels).
    template <class Make>
    Found get(const pixels::SpritePlacement& place, Make&& make);
    // The largest side at which the rectangle looks the same at every angle (0: it does not).
    int roundUpTo() const { return roundUpTo_; }
    // A small sprite that get() would make for a placement, so that a run of quads can have
    // theirs made side by side first: added to `out` when `p` needs one (not kept, nor made
    // from its mirror image); `out` may hold one several times.
    struct Missing {
      int w, h, step, steps;
      bool operator<(const Missing& o) const {
        return std::tie(w, h, step, steps) < std::tie(o.w, o.h, o.step, o.steps);
      }
      bool operator==(const Missing&) const = default;
    };
    void collectMissing(const pixels::SpritePlacement& p, std::vector<Missing>& out) const;
    // Keeps the sprite made for `m` (by then made or not, as get() would have made it).
    void keep(const Missing& m, pixels::TurnedSprite&& sprite);

   private:
    friend class SpriteCache;
    SpriteCache* cache_ = nullptr;
    Group* group_ = nullptr;
    std::uint64_t tag_ = 0;  // the group's number and the rectangle's, for the index
    // Whether the rectangle equals its quarter or half turn, or its mirror image.
    bool quarter_ = false, half_ = false, mirror_ = false;
    int roundUpTo_ = 0;  // the largest side at which it looks round (0: it does not)
    // The step of the same angle as `step` (or the one showing the same pixels).
    int folded(int step, int w, int h, int steps) const {
      if (w == h && w <= roundUpTo_) return 0;
      if (quarter_ && w == h) return step % (steps / 4);
      if (half_) return step % (steps / 2);
      return step;
    }
    Key keyOf(int w, int h, int step, int steps) const;
    // The kept sprite of the opposite angle, whose mirror image is the one `key` names (when the
    // rectangle equals its mirror image).
    const Entry* opposite(const pixels::SpritePlacement& p, const Key& key) const;
    // Gives `e` (counted in the cache's bytes already unless fresh) its sprite.
    void build(Entry& e, bool fresh, pixels::TurnedSprite&& sprite);
    PixelRect src_;
  };

  // `tex` must hold its pixels; `s` lies inside it.
  Batch batch(const TexturePtr& tex, const PixelRect& s);
  // Ends a frame: lets go of the sprites of textures that are gone, then of the least recently
  // used ones while more than the limit is held.
  void endFrame();
  // Marks sprites fetched from now on as used in `frame`.
  void beginFrame(std::uint64_t frame) { frame_ = frame; }

  size_t bytes() const { return bytes_; }
  size_t sprites() const;
  size_t limit() const { return limit_; }
  void setLimit(size_t bytes) { limit_ = bytes; }

 private:
  struct Key {
    int sx, sy, sw, sh, w, h, step, steps;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Entry {
    pixels::TurnedSprite sprite;
    std::uint64_t generation = 0;
    std::uint64_t used = 0;    // the frame it was last fetched in
    std::uint32_t streak = 0;  // the frames running it has been fetched in, up to `used`
    bool built = false;
    size_t bytes() const { return built ? sprite.bytes() : sizeof(Entry) + sizeof(Key); }
  };
  struct Symmetry {
    PixelRect src;
    bool quarter = false, half = false, mirror = false;
    int roundUpTo = 0;
  };
  // Pictures up to this side are checked for looking round.
  static constexpr int kRoundCheckSide = 128;
  struct Group {
    std::weak_ptr<Texture> owner;
    std::uint64_t version = 0;
    std::uint32_t number = 0;  // fresh each time the group starts over
    std::vector<Symmetry> symmetries;
    std::unordered_map<Key, Entry, KeyHash> entries;
  };
  void drop(Group& g);

  // An index of the sprites made, looked up before the groups' maps: a thousand sparks a frame
  // each find theirs in one place in a table of open addressing, where a map's lookup walks
  // from node to node through memory. It is emptied whenever a sprite is let go.
  struct Indexed {
    std::uint64_t tag = 0;  // 0: empty
    std::uint64_t placement = 0;
    Entry* entry = nullptr;
    std::uint64_t used = 0;
    Found found;
  };
  static std::uint64_t placementOf(int w, int h, int step, int steps) {
    return static_cast<std::uint64_t>(static_cast<std::uint16_t>(w)) |
           static_cast<std::uint64_t>(static_cast<std::uint16_t>(h)) << 16 |
           static_cast<std::uint64_t>(static_cast<std::uint16_t>(step)) << 32 |
           static_cast<std::uint64_t>(static_cast<std::uint16_t>(steps)) << 48;
  }
  size_t slotOf(std::uint64_t tag, std::uint64_t placement) const;
  Indexed* indexed(std::uint64_t tag, std::uint64_t placement);
  const Found& addIndexed(std::uint64_t tag, std::uint64_t placement, Entry& e);
  // Gives the entries the frames the index found them in, then empties it.
  void clearIndex();
  std::vector<Indexed> index_;
  size_t indexedCount_ = 0;
  std::uint32_t groupNumbers_ = 0;

  // Sprites of a texture that changed during a frame: drawings queued earlier in the frame still
  // read them, so they are let go when it ends.
  std::vector<std::unordered_map<Key, Entry, KeyHash>> retired_;

  size_t limit_;
  size_t bytes_ = 0;
  std::uint64_t frame_ = 0, generations_ = 0;
  std::unordered_map<const Texture*, Group> groups_;
};

template <class Make>
SpriteCache::Found SpriteCache::Batch::get(const pixels::SpritePlacement& p, Make&& make) {
  const int step = folded(p.step, p.w, p.h, p.steps);
  const std::uint64_t placement = placementOf(p.w, p.h, step, p.steps);
  if (Indexed* hit = cache_->indexed(tag_, placement)) {
    hit->used = cache_->frame_;
    return hit->found;
  }
  const Key key = keyOf(p.w, p.h, step, p.steps);
  auto [it, fresh] = group_->entries.try_emplace(key);
  Entry& e = it->second;
  const std::uint64_t before = e.used;  // the frame it was last asked for in
  e.used = cache_->frame_;
  e.streak = fresh ? 1 : before == e.used ? e.streak : before + 1 == e.used ? e.streak + 1 : 1;
  if (!e.built) {
    const Entry* mirror = opposite(p, key);
    if (!mirror && static_cast<long>(p.w) * p.h > kMadeAtOnce && e.streak < kFramesBeforeMade) {
      if (fresh) cache_->bytes_ += e.bytes();
      return {};
    }
    build(e, fresh, mirror ? pixels::TurnedSprite::mirrored(mirror->sprite) : make(step, p.steps));
  }
  return cache_->addIndexed(tag_, placement, e);
}

}  // namespace platform
