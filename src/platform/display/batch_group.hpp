#pragma once
// A group drawn in batches, for many small things side by side (a grid of numbered cells): its
// descendants' plain rectangles are filled in one batch, then their texts are drawn as one batch
// of quads per picture they share, then anything else among them one by one, in tree order.
// Drawings inside the group are thereby reordered: only for descendants that do not overlap.
// Hit tests, sizes and dumps are those of any group.
#include <memory>
#include <vector>

#include "platform/display/object.hpp"

namespace platform {

class BatchGroup : public Group {
 public:
  BatchGroup() = default;
  void draw(DrawContext& dc, const Affine& t, float parentAlpha) override;

 private:
  struct Pictures {
    TexturePtr texture;
    std::vector<TextureQuad> quads;
  };
  struct Other {
    DisplayObject* object;
    Affine transform;
    float alpha;
  };
  void collect(const Group& group, const Affine& t, float alpha, float pixelScale);
  // Kept from frame to frame, so a frame allocates nothing once the first has been drawn.
  std::vector<FillQuad> fills_;
  std::vector<Pictures> pictures_;
  size_t picturesUsed_ = 0;
  std::vector<Other> others_;
};

std::shared_ptr<BatchGroup> newBatchGroup(Group* parent = nullptr);

}  // namespace platform
