/*
 * Wraps one image as a draggable piece that glides into its target when dropped close enough. A
 * touch begins by taking focus and lifting the image into the front group, moves keep reporting
 * whether it hovers over the target, and the end either starts the glide that leads to complete or
 * leaves the piece where it can be seen. The enabled flag gates touches, and the image sits in
 * either imageGroup, its place in the layers, or frontGroup, above them.
 */
#include "engines/peg/Piece.hpp"

#include <cmath>

#include "tamsel/globals.hpp"
#include "tamsel/ui/ui.hpp"

namespace engines::peg {

using platform::Prop;
using platform::TouchPhase;

std::shared_ptr<Piece> Piece::create(platform::Run& run, std::string name, std::shared_ptr<platform::Image> image,
                                     std::optional<PieceOptions> options, platform::GroupPtr group,
                                     platform::TaggedTweens tweens) {
  auto piece = std::make_shared<Piece>(run, std::move(tweens));
  piece->name = std::move(name);
  piece->image = image;
  // Scripted runs and dumps find a piece by its name.
  image->name = piece->name;
  piece->group = std::move(group);
  // Sizes are handled as displayed sizes: the laid-out frame's scale goes into its size.
  image->setWidth(image->width() * std::abs(image->xScale));
  image->setHeight(image->height() * std::abs(image->yScale));
  // The scale has been folded into the size, so keeping it would apply it twice: 200 wide at 0.5
  // becomes 100 wide at 1.
  image->xScale = 1;
  image->yScale = 1;
  if (options) {
    piece->setTargetSize(options->targetWidth, options->targetHeight);
    piece->setTargetPosition(options->targetX, options->targetY);
    piece->callbacks = std::move(options->callbacks);
  } else {
    // Without options, the place and size the image was laid out with become its target.
    piece->setTargetSize(image->width(), image->height());
    piece->setTargetPosition(image->x, image->y);
  }
  image->alpha = 0;
  // The piece owns the image and the image holds this listener, so a strong pointer would keep
  // both alive.
  std::weak_ptr<Piece> weak = piece;
  image->addEventListener(platform::EventType::Touch, [weak](platform::Event& e) {
    auto self = weak.lock();
    return self ? self->touch(e) : false;
  });
  piece->imageGroup = platform::newGroup();
  piece->frontGroup = platform::newGroup();
  piece->enabled = true;
  auto& g = run.use<tamsel::Globals>();
  // A picked-up piece is shifted left so the finger does not cover it: 38.4 units when g.w is 480.
  // The snap distance below is then 14.4.
  piece->touchOffsetX = -0.08f * g.w;
  piece->touchOffsetY = 0;
  piece->targetArea = 0.03f * g.w;
  return piece;
}

void Piece::setTargetSize(float width, float height) {
  targetWidth = width;
  targetHeight = height;
}

void Piece::setTargetPosition(float x, float y) {
  targetX = x;
  targetY = y;
}

void Piece::complete() {
  disable();
  completed = true;
  // The image returns from the front group to its own layer, so pieces still being dragged pass
  // over it.
  resetGroup();
  if (callbacks.onPieceCompleted) callbacks.onPieceCompleted(name);
}

void Piece::hoverTarget(bool onTop) {
  // The old state is saved first, because the callback compares it with the new one.
  wasHoveringTarget = isHoveringTarget;
  isHoveringTarget = onTop;
  if (callbacks.hoverTarget) callbacks.hoverTarget(onTop, *this);
}

void Piece::takeDistances() {
  image->fields["distanceX"] = std::abs(image->x - targetX);
  image->fields["distanceY"] = std::abs(image->y - targetY);
}

bool Piece::touch(platform::Event& event) {
  if (!enabled) return false;
  auto& f = image->fields;
  bool focused = f.value("isFocus", false);
  // Each axis is tested alone, so the snap area is a square: with a limit of 14.4, offsets of 10
  // and 14 count as on target.
  auto onTarget = [&] {
    takeDistances();
    return f["distanceX"].get<float>() <= targetArea && f["distanceY"].get<float>() <= targetArea;
  };
  switch (event.phase) {
    case TouchPhase::Began: {
      run_.runtime().input().setFocus(image, event.id);
      f["isFocus"] = true;
      // A fade-in or slide still running would pull the piece back from under the finger.
      run_.runtime().tweens().cancel(image.get());
      image->alpha = 1;
      image->x += touchOffsetX;
      image->y += touchOffsetY;
      // The marks are taken after the shift, so the drag keeps that offset from the finger.
      f["markX"] = image->x;
      f["markY"] = image->y;
      resizeToTargetSize();
      moveToFrontGroup();
      // The flag is set before the callback, so the engine counts this piece as touched when it
      // checks them all.
      if (!hasBeenTouched) {
        hasBeenTouched = true;
        if (callbacks.onPieceTouched) callbacks.onPieceTouched(*this);
      }
      return true;
    }
    case TouchPhase::Moved:
      if (!focused) return true;
      // The position comes from the start mark plus the whole distance moved, so errors do not add
      // up from move to move.
      image->x = f.value("markX", image->x) + (event.x - event.xStart);
      image->y = f.value("markY", image->y) + (event.y - event.yStart);
      hoverTarget(onTarget());
      return true;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled: {
      if (!focused) return true;
      run_.runtime().input().setFocus(nullptr, event.id);
      f["isFocus"] = false;
      if (onTarget()) {
        // A new touch during the glide would cancel the tween, and complete would not be reached.
        disable();
        std::weak_ptr<Piece> weak = shared_from_this();
        moveToTargetPosition([weak] {
          if (auto self = weak.lock()) self->complete();
        });
      } else {
        run_.use<tamsel::ui::UI>().keepCentreVisible(*image);
      }
      return true;
    }
  }
  return true;
}

void Piece::hide() { image->alpha = 0; }

void Piece::show(bool performTransition) {
  resetGroup();
  if (!performTransition) {
    image->alpha = 1;
    return;
  }
  platform::TweenParams p;
  p.time = kTransitionTime;
  // X and Y aim at where the image already is, so only the alpha changes.
  p.set(Prop::X, image->x).set(Prop::Y, image->y).set(Prop::Alpha, 1);
  transition(TransitionStyle::To, std::move(p));
}

void Piece::moveToFrontGroup() {
  // Inserting moves the image out of imageGroup, and adding frontGroup to the host's group again
  // brings it above the layers.
  frontGroup->insert(image);
  if (group) group->insert(frontGroup);
}

void Piece::resetGroup() { imageGroup->insert(image); }

void Piece::addToGroup(const platform::GroupPtr& g) {
  g->insert(imageGroup);
  piecesGroup = g;
}

void Piece::destroy() {
  run_.runtime().tweens().cancel(image.get());
  image->removeSelf();
  imageGroup->removeSelf();
  frontGroup->removeSelf();
}

void Piece::setSize(float maxWidth, float maxHeight, std::optional<TransitionStyle> style,
                    platform::TweenParams options) {
  float w = image->width(), h = image->height();
  // A size of zero or less would break the ratios below, so the image is left as it is.
  if (w <= 0 || h <= 0 || maxWidth <= 0 || maxHeight <= 0) return;
  float nw, nh;
  // The image is fitted inside the box with its proportions kept: 100 by 50 in a 60 by 60 box
  // becomes 60 by 30.
  if (w / h < maxWidth / maxHeight) {
    nh = maxHeight;
    nw = maxHeight * w / h;
  } else {
    nw = maxWidth;
    nh = maxWidth * h / w;
  }
  if (!style) {
    image->setWidth(nw);
    image->setHeight(nh);
    return;
  }
  options.set(Prop::Width, nw).set(Prop::Height, nh);
  transition(*style, std::move(options));
}

void Piece::resizeToTargetSize() {
  image->setWidth(targetWidth);
  image->setHeight(targetHeight);
}

void Piece::setPosition(float x, float y, bool skipTransition, std::optional<float> alpha) {
  // Without an alpha the current one is kept, so a hidden piece can be moved unseen.
  float a = alpha.value_or(image->alpha);
  if (skipTransition) {
    image->x = x;
    image->y = y;
    image->alpha = a;
    return;
  }
  platform::TweenParams p;
  p.time = kTransitionTime;
  p.set(Prop::X, x).set(Prop::Y, y).set(Prop::Alpha, a);
  transition(TransitionStyle::To, std::move(p));
}

std::uint64_t Piece::transition(TransitionStyle style, platform::TweenParams options) {
  // Only the latest tween's id is kept, although a move and a resize may run together.
  transitionId = style == TransitionStyle::To ? tweens_.to(image, std::move(options))
                                              : tweens_.from(image, std::move(options));
  return transitionId;
}

void Piece::moveToTargetPosition(std::function<void()> callback) {
  platform::TweenParams p;
  p.time = kTransitionTime;
  p.set(Prop::X, targetX).set(Prop::Y, targetY);
  p.onComplete = [callback = std::move(callback)](platform::DisplayObject&) {
    if (callback) callback();
  };
  transition(TransitionStyle::To, std::move(p));
}

}  // namespace engines::peg
