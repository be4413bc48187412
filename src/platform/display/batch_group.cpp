#include "platform/display/batch_group.hpp"

#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"

#include <typeinfo>

namespace platform {

namespace {

// A rectangle filled in one colour with no outline, drawn normally. Kinds are told by their
// class, which needs nothing more of the object than its first bytes.
const Rect* plainRect(const DisplayObject& o) {
  if (typeid(o) != typeid(Rect) || o.blendMode != BlendMode::Normal) return nullptr;
  const auto& r = static_cast<const Rect&>(o);
  if (r.fill.kind != Paint::Kind::Solid || (r.strokeColor && r.strokeWidth > 0)) return nullptr;
  return &r;
}

// Asks for the memory of an object a few steps ahead of the walk: thousands of small objects
// are otherwise waited for one cache miss after another.
void prefetch(const DisplayObject* o) {
  const char* p = reinterpret_cast<const char*>(o);
  for (size_t at = 0; at < sizeof(Text); at += 64) __builtin_prefetch(p + at);
}

}  // namespace

void BatchGroup::collect(const Group& group, const Affine& t, float alpha, float pixelScale) {
  const std::vector<ObjectPtr>& children = group.children();
  constexpr size_t kAhead = 4;
  for (size_t i = 0; i < children.size(); ++i) {
    if (i + kAhead < children.size()) prefetch(children[i + kAhead].get());
    if (i + kAhead / 2 < children.size())
      if (const Group* next = children[i + kAhead / 2]->asGroup())
        for (const ObjectPtr& grandchild : next->children()) prefetch(grandchild.get());
    DisplayObject& c = *children[i];
    if (!c.shown()) continue;
    const Affine ct = t * c.localTransform();
    const float a = alpha * c.alpha;
    if (const Group* g = c.asGroup(); g && !g->clipsChildren()) {
      collect(*g, ct, a, pixelScale);
    } else if (const Rect* r = plainRect(c)) {
      const Bounds b = r->localBounds();
      FillQuad& q = fills_.emplace_back();
      q.corners[0] = ct.apply(b.xMin, b.yMin);
      q.corners[1] = ct.apply(b.xMax, b.yMin);
      q.corners[2] = ct.apply(b.xMax, b.yMax);
      q.corners[3] = ct.apply(b.xMin, b.yMax);
      q.color = r->fill.color;
      q.color.a *= a;
    } else if (typeid(c) == typeid(Text) && c.blendMode == BlendMode::Normal) {
      TexturePtr picture;
      TextureQuad quad;
      if (!static_cast<Text&>(c).rasterQuad(pixelScale, ct, alpha, picture, quad)) continue;
      // A handful of pictures (one per number): a look along the list finds one.
      size_t i = 0;
      while (i < picturesUsed_ && pictures_[i].texture != picture) ++i;
      if (i == picturesUsed_) {
        if (picturesUsed_ == pictures_.size()) pictures_.emplace_back();
        pictures_[i].texture = picture;
        pictures_[i].quads.clear();
        ++picturesUsed_;
      }
      pictures_[i].quads.push_back(quad);
    } else {
      others_.push_back({&c, ct, alpha});
    }
  }
}

void BatchGroup::draw(DrawContext& dc, const Affine& t, float parentAlpha) {
  const float a = parentAlpha * alpha;
  if (!isVisible || a <= 0) return;
  fills_.clear();
  picturesUsed_ = 0;
  others_.clear();
  collect(*this, t, a, dc.pixelScale());
  if (!fills_.empty()) dc.fillQuads(fills_, BlendMode::Normal);
  for (size_t i = 0; i < picturesUsed_; ++i) {
    const TexturePtr& tex = pictures_[i].texture;
    dc.drawTextureQuads(tex, {0, 0, tex->width, tex->height}, pictures_[i].quads, BlendMode::Normal);
  }
  for (const Other& o : others_) o.object->draw(dc, o.transform, o.alpha);
  // The pictures are the texts' own: none is held past the frame.
  for (size_t i = 0; i < picturesUsed_; ++i) pictures_[i].texture.reset();
  others_.clear();
}

std::shared_ptr<BatchGroup> newBatchGroup(Group* parent) {
  auto g = std::make_shared<BatchGroup>();
  if (parent) parent->insert(g);
  return g;
}

}  // namespace platform
