#pragma once
// The display tree: objects with a transform, groups that own their children in draw order.
#include <memory>
#include <string>
#include <vector>

#include "platform/display/texture.hpp"
#include "platform/events.hpp"
#include "platform/geometry.hpp"
#include "platform/json.hpp"

namespace platform {

class Group;
class DrawContext;

// Numeric properties that tweens can animate.
enum class Prop { X, Y, Rotation, XScale, YScale, Alpha, Width, Height, AnchorX, AnchorY,
                  MaskX, MaskY, MaskScaleX, MaskScaleY };

enum class BlendMode { Normal, Add, Multiply, Screen };

// A fill-effect request: computed on the CPU into a cached texture by the effect processor.
struct FillEffect {
  std::string name;  // e.g. "filter.grayscale"
  Json params = Json::object();
};

// A mask: luminance of an image, placed in the masked object's local space.
struct Mask {
  TexturePtr texture;
  std::string source;
};

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
 public:
  explicit DisplayObject(std::string type) : type_(std::move(type)) {}
  virtual ~DisplayObject();
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  // "group", "rect", "roundedRect", "circle", "image", "text", "container", "snapshot", "sprite", ...
  const std::string& type() const { return type_; }

  float x = 0, y = 0, rotation = 0, xScale = 1, yScale = 1, alpha = 1;
  float anchorX = 0.5f, anchorY = 0.5f;
  bool isVisible = true;
  bool isHitTestable = false;  // hit even while invisible or at alpha 0
  std::string name;
  BlendMode blendMode = BlendMode::Normal;
  std::shared_ptr<Mask> mask;
  float maskX = 0, maskY = 0, maskScaleX = 1, maskScaleY = 1;
  Json fields = Json::object();  // values callers attach to the object by name

  // Size in the object's own units, kept apart from the scales.
  virtual float width() const { return width_; }
  virtual float height() const { return height_; }
  virtual void setWidth(float w) { width_ = w; }
  virtual void setHeight(float h) { height_ = h; }

  float get(Prop p) const;
  void set(Prop p, float v);

  Group* parent() const { return parent_; }
  // True once removeSelf (or the removal of an ancestor) took it out of the tree.
  bool isRemoved() const { return removed_; }
  // Takes the object and its descendants out of the tree; idempotent.
  void removeSelf();
  void toFront();
  void toBack();
  // The root of the tree this object hangs in (itself when it has no parent).
  const DisplayObject* root() const;

  ListenerId addEventListener(EventType type, Listener fn) { return listeners_.add(type, std::move(fn)); }
  bool removeEventListener(ListenerId id) { return listeners_.remove(id); }
  void removeEventListeners(EventType type) { listeners_.removeAll(type); }
  bool hasEventListener(EventType type) const { return listeners_.has(type); }
  // Calls this object's listeners for e.name; true when one answered true.
  bool dispatchEvent(Event& e) { return listeners_.dispatch(e); }

  Affine localTransform() const;
  Affine contentTransform() const;
  // Box of the object in content units, rotations included.
  Bounds contentBounds() const;
  Point localToContent(float lx, float ly) const;
  Point contentToLocal(float cx, float cy) const;

  // The box of the object's own drawing in local units (leaves: anchored width x height).
  virtual Bounds localBounds() const;
  // Whether a point in local units lies on the object itself (not its children).
  virtual bool hitTestLocal(float lx, float ly) const;
  // Draws the object with the transform and opacity of its parents folded in.
  virtual void draw(DrawContext& dc, const Affine& t, float parentAlpha);
  // A short record of the object for dumps (type, name, text, image, ...).
  virtual void describe(Json& out) const;

  // The object as a group (nullptr for leaves), without a dynamic cast on hot paths.
  virtual Group* asGroup() { return nullptr; }
  virtual const Group* asGroup() const { return nullptr; }
  // Whether the object clips its children to its box (containers).
  virtual bool clipsChildren() const { return false; }
  // Seen by the draw and hit code: visible and not fully transparent.
  bool shown() const { return isVisible && alpha > 0.0f; }

 protected:
  virtual void onRemoved() {}
  float width_ = 0, height_ = 0;

 private:
  friend class Group;
  void markRemoved();
  // Back in a tree: clears the removed mark of the object and of the children it kept.
  void markInserted();
  std::string type_;
  Group* parent_ = nullptr;
  bool removed_ = false;
  ListenerList listeners_;
};

using ObjectPtr = std::shared_ptr<DisplayObject>;

class Group : public DisplayObject {
 public:
  Group() : DisplayObject("group") {}
  explicit Group(std::string type) : DisplayObject(std::move(type)) {}
  ~Group() override;

  // Appends a child on top, taking it from any group it was in.
  void insert(const ObjectPtr& child);
  // Inserts at a position counted from 0 (bottom); positions past the end append.
  void insertAt(size_t index, const ObjectPtr& child);
  void remove(const ObjectPtr& child);
  const std::vector<ObjectPtr>& children() const { return children_; }
  size_t numChildren() const { return children_.size(); }
  ObjectPtr childAt(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  long indexOf(const DisplayObject* child) const;

  float width() const override;
  float height() const override;
  void setWidth(float w) override;
  void setHeight(float h) override;
  Bounds localBounds() const override;
  bool hitTestLocal(float, float) const override { return false; }
  Group* asGroup() override { return this; }
  const Group* asGroup() const override { return this; }
  void draw(DrawContext& dc, const Affine& t, float parentAlpha) override;

  // Extra scale from setting width or height on a group, applied to its children.
  float sizeScaleX = 1, sizeScaleY = 1;

 protected:
  void onRemoved() override;
  void detach(DisplayObject* child);
  std::vector<ObjectPtr> children_;
  friend class DisplayObject;
};

using GroupPtr = std::shared_ptr<Group>;

// How a batch of textured quads may be drawn: each where it lies, or from sprites shared by
// quads of nearly the same placement.
enum class QuadQuality { Exact, Sprite };

// One quad of a batch drawn with one texture: corners as for DrawContext::drawTexture and the
// colour it is multiplied by.
struct TextureQuad {
  Point corners[4];
  Color tint;
};

// One quad of a batch of plain fills: corners as for DrawContext::drawTexture, its colour.
struct FillQuad {
  Point corners[4];
  Color color;
};

// What the renderer offers the display objects. Coordinates are content units.
class DrawContext {
 public:
  virtual ~DrawContext() = default;
  // A convex polygon (triangle fan) in one colour, or with one colour per corner.
  virtual void fillPolygon(const std::vector<Point>& pts, Color c, BlendMode mode) = 0;
  virtual void fillPolygonColors(const std::vector<Point>& pts, const std::vector<Color>& colors,
                                 BlendMode mode) = 0;
  // A textured quad: corners in content units (top-left, top-right, bottom-right, bottom-left),
  // source rectangle in texture pixels.
  virtual void drawTexture(const TexturePtr& tex, const PixelRect& src, const Point corners[4], Color tint,
                           BlendMode mode) = 0;
  // Many quads of one texture and blend mode, in order (particles): a renderer draws them as one
  // batch; this default draws them one by one. `quality` Sprite lets a software renderer place
  // each turned quad at whole pixels and one of a few angles, to draw it from a sprite turned
  // once (see pixels/sprite.hpp); Exact draws every quad where it lies.
  virtual void drawTextureQuads(const TexturePtr& tex, const PixelRect& src, const std::vector<TextureQuad>& quads,
                                BlendMode mode, QuadQuality quality = QuadQuality::Exact) {
    (void)quality;
    for (const auto& q : quads) drawTexture(tex, src, q.corners, q.tint, mode);
  }
  // Many convex quads, each in its own colour, in order: a renderer fills them as one batch;
  // this default fills them one by one.
  virtual void fillQuads(const std::vector<FillQuad>& quads, BlendMode mode) {
    std::vector<Point> pts(4);
    for (const auto& q : quads) {
      pts.assign(q.corners, q.corners + 4);
      fillPolygon(pts, q.color, mode);
    }
  }
  // Clipping to an axis-aligned box in content units; nested clips intersect.
  virtual void pushClip(const Bounds& b) = 0;
  virtual void popClip() = 0;
  // Pixels per content unit, for objects that rasterise (text, effects).
  virtual float pixelScale() const = 0;
};

// Builds a group and inserts it into parent (when given).
GroupPtr newGroup(Group* parent = nullptr);

}  // namespace platform
