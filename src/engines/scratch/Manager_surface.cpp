// The scratch surface: picture, shadow, cover, frame, sparks, progress grid, brush and removal.
#include "engines/scratch/FilterEffects.hpp"
#include "engines/scratch/Manager_state.hpp"
#include "engines/scratch/ScratchParticleEffect.hpp"
#include "tamsel/ui/ui.hpp"
#include "platform/particles/particles_service.hpp"

namespace engines::scratch {

using platform::Event;
using platform::GroupPtr;
using platform::Point;

ShownSize Manager::State::shownSize() const {
  if (!picture) return {};
  return {picture->width(), picture->height()};
}

ShownSize Manager::State::build(const GroupPtr& group) {
  auto& rt = run.runtime();
  auto& g = globals();
  caller = group;
  // The names stand only while the picture has a show; the show set-up sets them again.
  owner.emitterName1.clear();
  owner.emitterName2.clear();
  owner.subParticleName.clear();
  picturePath = run.use<Engine>().levelImagePath(owner.scratchPack);
  if (!group) {
    logger().error(Manager::TAG, "no group to show the picture in");
    return {};
  }
  auto image = rt.display().newImage(nullptr, picturePath);
  if (!image) {
    logger().error(Manager::TAG, "cannot show the picture", picturePath);
    return {};
  }
  surface = platform::newGroup();
  picture = image;
  picture->x = g.centerX;
  picture->y = g.centerY;
  tamsel::ui::UI::resize(*picture, areaWidth, areaHeight, false);
  std::weak_ptr<State> weak = weak_from_this();
  picture->addEventListener(platform::EventType::Touch, [weak](Event& e) {
    auto s = weak.lock();
    return s ? s->onBrush(e) : false;
  });
  ShownSize size = shownSize();

  shadow = rt.display().newImageRect(nullptr, Manager::SHADOW, 1.2f * size.width, 1.2f * size.height);
  if (shadow) {
    shadow->x = picture->x;
    shadow->y = picture->y + 0.05f * g.h;
    group->insert(shadow);
  } else {
    logger().error(Manager::TAG, "cannot load the shadow", Manager::SHADOW);
  }
  group->insert(picture);
  owner.winParticle = owner.scratchPack.winParticle;
  group->insert(surface);

  buildCover();
  buildSparks();
  if (owner.winParticle) setUpShow();
  buildGrid();

  frame = platform::newRect(surface.get(), picture->x, picture->y, size.width, size.height);
  frame->fill = platform::Paint::none();
  frame->setStrokeColor(1, 1, 1);
  frame->strokeWidth = 5;
  return size;
}

void Manager::State::buildCover() {
  auto& rt = run.runtime();
  ShownSize size = shownSize();
  cover = std::make_shared<platform::Snapshot>(rt.files(), size.width, size.height, rt.display().scale());
  cover->x = picture->x;
  cover->y = picture->y;
  tint.reset();
  CoverLayer layer = run.use<FilterEffects>().getCurrentEffect(picturePath, size.width, size.height);
  effectName = layer.effect;
  tint = layer.tint;
  if (layer.layer) cover->drawIntoCanvas(*layer.layer);
  surface->insert(cover);
  if (!brush) {
    // The brush stamps at its own size in units.
    if (auto image = rt.display().newImage(nullptr, Manager::BRUSH)) {
      brush = image->texture();
      brushWidth = image->width();
      brushHeight = image->height();
    } else {
      logger().error(Manager::TAG, "cannot load the brush", Manager::BRUSH);
    }
  }
}

void Manager::State::buildSparks() {
  auto& ps = particles();
  auto& g = globals();
  ps.clear();
  ps.startAnimation();
  ps.createEmitter(Manager::SPARK_EMITTER, g.w / 2, g.h, 0);
  auto params = run.use<ScratchParticleEffect>().particleSettings();
  if (tint) params.color = {tint->r, tint->g, tint->b};
  ps.createType(Manager::SPARK_TYPE, params);
  ps.attach(Manager::SPARK_EMITTER, Manager::SPARK_TYPE, 30, 50, 0);
}

void Manager::State::buildGrid() {
  progress.reset();
  cells.clear();
  auto& rt = run.runtime();
  ShownSize size = shownSize();
  float left = picture->x - size.width / 2, top = picture->y - size.height / 2;
  float cellWidth = size.width / 10, cellHeight = size.height / 10;
  std::weak_ptr<State> weak = weak_from_this();
  for (int r = 1; r <= 10; ++r) {
    for (int c = 1; c <= 10; ++c) {
      auto cell = platform::newRect(nullptr, left + (c - 1) * cellWidth + cellWidth / 2,
                                    top + (r - 1) * cellHeight + cellHeight / 2, cellWidth, cellHeight);
      cell->isVisible = false;
      cell->isHitTestable = true;
      platform::Rect* raw = cell.get();
      cell->addEventListener(platform::EventType::Touch, [weak, raw](Event& e) {
        auto s = weak.lock();
        return s ? s->onCell(*raw, e) : false;
      });
      rt.display().stage().insert(cell);
      cells.push_back(cell);
    }
  }
  // Particles fly above the cells.
  rt.service<platform::particles::ParticlesService>().bringToFront();
}

bool Manager::State::onCell(platform::Rect& cell, Event& e) {
  if (!cell.isHitTestable) return false;
  ProgressRule::Outcome out = progress.onCell(e.phase);
  if (out.marks) {
    cell.isHitTestable = false;
    cell.removeEventListeners(platform::EventType::Touch);
  }
  if (out.wins) win();
  // Never handled: the picture beneath receives the same phase.
  return false;
}

bool Manager::State::onBrush(Event& e) {
  if (progress.won()) return true;
  if (!cover) return false;
  Point p{e.x - cover->x, e.y - cover->y};
  if (e.phase == platform::TouchPhase::Began) {
    stopScrapeLoop();
    startScrapeLoop(e.id);
    lastStamp = p;
    stampAt(p);
  } else if (e.phase == platform::TouchPhase::Moved) {
    if (randomInt(1, 3) == 1) sparkBurst(e.x, e.y);
    float dx = lastStamp ? p.x - lastStamp->x : 0, dy = lastStamp ? p.y - lastStamp->y : 0;
    if (dx * dx + dy * dy > 100) {
      stampAt(p);
      lastStamp = p;
    }
  } else if (e.phase == platform::TouchPhase::Ended || e.phase == platform::TouchPhase::Cancelled) {
    stopScrapeLoop();
  }
  return false;
}

void Manager::State::stampAt(Point p) {
  if (!brush || !cover) return;
  cover->stamp(*brush, brushWidth, brushHeight, p.x, p.y, platform::pixels::BlendFactors::erase());
}

void Manager::State::sparkBurst(float x, float y) {
  auto& ps = particles();
  ps.moveEmitter(Manager::SPARK_EMITTER, x, y);
  if (!tint) {
    platform::Json colour = {randomInt(0, 100) / 100.0, randomInt(0, 100) / 100.0, randomInt(0, 100) / 100.0};
    ps.setTypeParameter(Manager::SPARK_TYPE, "color", colour);
  }
  ps.startEmitter(Manager::SPARK_EMITTER);
}

void Manager::State::removePicture() {
  auto& rt = run.runtime();
  if (cover) cover->removeSelf();
  if (surface) surface->removeSelf();
  for (auto it = cells.rbegin(); it != cells.rend(); ++it) (*it)->removeSelf();
  cells.clear();
  if (picture) picture->removeSelf();
  if (shadow) shadow->removeSelf();
  if (title) title->removeSelf();
  stopScrapeLoop();
  progress.reset();
  // A voice still pending belongs to the picture that goes.
  if (voiceTimer) rt.timers().cancel(voiceTimer);
  voiceTimer = 0;
  ++chain;
  cover.reset();
  surface.reset();
  frame.reset();
  picture.reset();
  shadow.reset();
  title.reset();
  show = nullptr;
}

}  // namespace engines::scratch
