/*
 * Keeps the links and removed marks of the display tree in step, and derives transforms, bounds
 * and drawing from it. Groups hold their children by shared pointer while a child points back with
 * a plain one, so linking and unlinking must change both sides. Content transforms are composed
 * from the object up to the root; a group's bounds and size are measured from its children.
 */
#include "platform/display/object.hpp"

#include <algorithm>

namespace platform {

DisplayObject::~DisplayObject() = default;

float DisplayObject::get(Prop p) const {
  switch (p) {
    case Prop::X: return x;
    case Prop::Y: return y;
    case Prop::Rotation: return rotation;
    case Prop::XScale: return xScale;
    case Prop::YScale: return yScale;
    case Prop::Alpha: return alpha;
    case Prop::Width: return width();
    case Prop::Height: return height();
    case Prop::AnchorX: return anchorX;
    case Prop::AnchorY: return anchorY;
    case Prop::MaskX: return maskX;
    case Prop::MaskY: return maskY;
    case Prop::MaskScaleX: return maskScaleX;
    case Prop::MaskScaleY: return maskScaleY;
  }
  return 0;
}

void DisplayObject::set(Prop p, float v) {
  switch (p) {
    case Prop::X: x = v; break;
    case Prop::Y: y = v; break;
    case Prop::Rotation: rotation = v; break;
    case Prop::XScale: xScale = v; break;
    case Prop::YScale: yScale = v; break;
    case Prop::Alpha: alpha = std::clamp(v, 0.0f, 1.0f); break;
    // Sizes go through the virtual setters, so on a group this changes sizeScaleX rather than a
    // stored width.
    case Prop::Width: setWidth(v); break;
    case Prop::Height: setHeight(v); break;
    case Prop::AnchorX: anchorX = v; break;
    case Prop::AnchorY: anchorY = v; break;
    case Prop::MaskX: maskX = v; break;
    case Prop::MaskY: maskY = v; break;
    case Prop::MaskScaleX: maskScaleX = v; break;
    case Prop::MaskScaleY: maskScaleY = v; break;
  }
}

void DisplayObject::markRemoved() {
  if (removed_) return;
  removed_ = true;
  onRemoved();
}

// Stops at an object that is not marked, so moving a live subtree does not walk its children.
void DisplayObject::markInserted() {
  if (!removed_) return;
  removed_ = false;
  if (Group* g = asGroup())
    for (auto& c : g->children_) c->markInserted();
}

void DisplayObject::removeSelf() {
  // Keep ourselves alive while the parent drops its reference.
  auto keep = weak_from_this().lock();
  if (parent_) parent_->detach(this);
  markRemoved();
}

void DisplayObject::toFront() {
  if (!parent_) return;
  auto& v = parent_->children_;
  auto it = std::find_if(v.begin(), v.end(), [&](auto& c) { return c.get() == this; });
  if (it == v.end()) return;
  // This copy keeps the object alive if the erased entry held the last reference.
  auto keep = *it;
  v.erase(it);
  v.push_back(keep);
}

void DisplayObject::toBack() {
  if (!parent_) return;
  auto& v = parent_->children_;
  auto it = std::find_if(v.begin(), v.end(), [&](auto& c) { return c.get() == this; });
  if (it == v.end()) return;
  auto keep = *it;
  v.erase(it);
  v.insert(v.begin(), keep);
}

const DisplayObject* DisplayObject::root() const {
  const DisplayObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

// Scales first, then rotates, then moves. A group's size factor joins its own scale: xScale 2 with
// sizeScaleX 1.5 gives 3.
Affine DisplayObject::localTransform() const {
  float sx = xScale, sy = yScale;
  if (auto g = asGroup()) {
    sx *= g->sizeScaleX;
    sy *= g->sizeScaleY;
  }
  if (rotation == 0) return Affine{sx, 0, 0, sy, x, y};
  Affine r = Affine::rotateDegrees(rotation);
  return Affine{r.a * sx, r.b * sx, r.c * sy, r.d * sy, x, y};
}

Affine DisplayObject::contentTransform() const {
  Affine t = localTransform();
  // Each parent goes on the left, so it acts after the transforms below it.
  for (const Group* p = parent_; p; p = p->parent_) t = p->localTransform() * t;
  return t;
}

Bounds DisplayObject::localBounds() const {
  float w = width(), h = height();
  return Bounds{-anchorX * w, -anchorY * h, (1 - anchorX) * w, (1 - anchorY) * h};
}

bool DisplayObject::hitTestLocal(float lx, float ly) const { return localBounds().contains(lx, ly); }

// All four corners are mapped because rotation can make any of them the extreme: a centred 100 x
// 100 box turned 45 degrees spans about 141. An object with an empty box still contributes its
// origin as a point.
Bounds DisplayObject::contentBounds() const {
  Bounds lb = localBounds();
  Bounds out;
  if (lb.empty()) {
    out.add(contentTransform().apply(0, 0));
    return out;
  }
  Affine t = contentTransform();
  out.add(t.apply(lb.xMin, lb.yMin));
  out.add(t.apply(lb.xMax, lb.yMin));
  out.add(t.apply(lb.xMax, lb.yMax));
  out.add(t.apply(lb.xMin, lb.yMax));
  return out;
}

Point DisplayObject::localToContent(float lx, float ly) const { return contentTransform().apply(lx, ly); }

Point DisplayObject::contentToLocal(float cx, float cy) const {
  auto inv = contentTransform().inverse();
  // A transform without an inverse, such as one with a zero scale, yields the origin.
  if (!inv) return {0, 0};
  return inv->apply(cx, cy);
}

void DisplayObject::draw(DrawContext&, const Affine&, float) {}

void DisplayObject::describe(Json& out) const {
  out["type"] = type_;
  if (!name.empty()) out["name"] = name;
}

Group::~Group() {
  // Children may outlive the group through other shared pointers, and would otherwise keep a
  // dangling parent. They are not marked removed here.
  for (auto& c : children_) c->parent_ = nullptr;
}

void Group::detach(DisplayObject* child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
  if (it == children_.end()) return;
  child->parent_ = nullptr;
  children_.erase(it);
}

void Group::insertAt(size_t index, const ObjectPtr& child) {
  if (!child || child.get() == this) return;
  for (const Group* p = this; p; p = p->parent_)
    if (p == child.get()) return;  // would make a cycle
  auto keep = child;
  // detach only unlinks, so a move between groups neither marks the child removed nor calls
  // onRemoved.
  if (child->parent_) child->parent_->detach(child.get());
  child->parent_ = this;
  child->markInserted();
  // The index applies after the detach: in A, B, C, moving A to 2 finds two children left and
  // appends it, giving B, C, A.
  if (index >= children_.size()) children_.push_back(keep);
  else children_.insert(children_.begin() + static_cast<long>(index), keep);
}

void Group::insert(const ObjectPtr& child) { insertAt(children_.size(), child); }

void Group::remove(const ObjectPtr& child) {
  if (child && child->parent_ == this) child->removeSelf();
}

long Group::indexOf(const DisplayObject* child) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) return static_cast<long>(i);
  return -1;
}

// The children stay linked to this group, so inserting it again brings them back through
// markInserted.
void Group::onRemoved() {
  for (auto& c : children_) c->markRemoved();
}

// Measured in the group's own units, before its size factors; invisible children count too.
Bounds Group::localBounds() const {
  Bounds b;
  for (auto& c : children_) {
    Bounds cb = c->localBounds();
    Affine t = c->localTransform();
    if (cb.empty()) {
      b.add(t.apply(0, 0));
      continue;
    }
    b.add(t.apply(cb.xMin, cb.yMin));
    b.add(t.apply(cb.xMax, cb.yMin));
    b.add(t.apply(cb.xMax, cb.yMax));
    b.add(t.apply(cb.xMin, cb.yMax));
  }
  return b;
}

float Group::width() const { return localBounds().width() * sizeScaleX; }

float Group::height() const { return localBounds().height() * sizeScaleY; }

void Group::setWidth(float w) {
  float cur = localBounds().width();
  // The measured width excludes sizeScaleX, so repeated calls do not compound: 200 units set to
  // 100 gives 0.5, then set to 300 gives 1.5. A group without extent keeps its factor.
  if (cur > 0) sizeScaleX = w / cur;
}

void Group::setHeight(float h) {
  float cur = localBounds().height();
  if (cur > 0) sizeScaleY = h / cur;
}

void Group::draw(DrawContext& dc, const Affine& t, float parentAlpha) {
  // t already includes this group's transform, but parentAlpha does not include its alpha. Nested
  // opacities multiply: 0.5 inside 0.5 reaches the children as 0.25.
  float a = parentAlpha * alpha;
  if (!isVisible || a <= 0) return;
  // Children may be removed while drawing (never by the renderer itself, but be safe).
  auto snapshot = children_;
  for (auto& c : snapshot) {
    if (!c->isVisible || c->alpha <= 0) continue;
    c->draw(dc, t * c->localTransform(), a);
  }
}

GroupPtr newGroup(Group* parent) {
  auto g = std::make_shared<Group>();
  if (parent) parent->insert(g);
  return g;
}

}  // namespace platform
