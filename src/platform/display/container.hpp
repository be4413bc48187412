/*
 * The size lives in boxW_ and boxH_, written by the constructor and the setters, and does not
 * follow the children.
 */
#pragma once
// A group that clips its children to its own box.
#include "platform/display/object.hpp"

namespace platform {

class Container : public Group {
 public:
  Container(float w, float h) : Group("container") { boxW_ = w; boxH_ = h; }
  float width() const override { return boxW_; }
  float height() const override { return boxH_; }
  // Only the box changes; the children are neither scaled nor moved.
  void setWidth(float w) override { boxW_ = w; }
  void setHeight(float h) override { boxH_ = h; }
  // Names DisplayObject's version directly, so that nothing Group may do with its children's
  // bounds takes part.
  Bounds localBounds() const override { return DisplayObject::localBounds(); }
  bool clipsChildren() const override { return true; }
  void draw(DrawContext& dc, const Affine& t, float parentAlpha) override;

 private:
  float boxW_, boxH_;
};

std::shared_ptr<Container> newContainer(Group* parent, float w, float h);

}  // namespace platform
