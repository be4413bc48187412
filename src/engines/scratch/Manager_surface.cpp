// The scratch surface: picture, shadow, cover, frame, sparks, progress grid, brush and removal.
#include <algorithm>
#include <cmath>

#include "engines/scratch/FilterEffects.hpp"
#include "engines/scratch/Manager_state.hpp"
#include "engines/scratch/ScratchParticleEffect.hpp"
#include "tamsel/ui/ui.hpp"
#include "platform/particles/particles_service.hpp"

namespace engines::scratch {

namespace {
// The spacing of the points along a fast stroke (twice this) when the brush is missing.
constexpr float kPathStep = 48;
}  // namespace

using platform::Event;
using platform::GroupPtr;
using platform::Point;

// Reads the picture as it stands, so the answer is the fitted size only after build has resized
// it; without a picture it is 0 x 0.
ShownSize Manager::State::shownSize() const {
  if (!picture) return {};
  return {picture->width(), picture->height()};
}

// Works from back to front: shadow, picture, then the surface group with cover and frame. A
// missing group or picture file ends it with 0 x 0 before anything is inserted. restart removes
// the old picture first, since the pointers here are simply overwritten.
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
  // The fit comes before shownSize is read, because shadow, cover, grid and frame all take their
  // measure from that size.
  tamsel::ui::UI::resize(*picture, areaWidth, areaHeight, false);
  std::weak_ptr<State> weak = weak_from_this();
  picture->addEventListener(platform::EventType::Touch, [weak](Event& e) {
    auto s = weak.lock();
    return s ? s->onBrush(e) : false;
  });
  ShownSize size = shownSize();

  // The shadow is a fifth larger than the picture and sits lower by 5% of the height: a 500 x 400
  // picture gets a 600 x 480 shadow. It is decoration, so a failed load is logged and the build
  // goes on.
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

  // The order matters. buildCover sets the tint that buildSparks gives to the sparks, and
  // buildSparks clears the particle system, which would wipe the show's emitters if setUpShow ran
  // before it.
  buildCover();
  buildSparks();
  if (owner.winParticle) setUpShow();
  buildGrid();

  // Inserted into the surface after the cover, so the border is drawn over it.
  frame = platform::newRect(surface.get(), picture->x, picture->y, size.width, size.height);
  frame->fill = platform::Paint::none();
  frame->setStrokeColor(1, 1, 1);
  frame->strokeWidth = 5;
  return size;
}

// The cover shares the picture's centre and size, so a touch point minus the cover's position is
// directly a stamp position.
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
  // Loaded once and kept for later pictures; after a failed load the next build tries again.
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
  // Colours a copy of the settings, so the tint of one cover does not carry over to the next.
  if (tint) params.color = {tint->r, tint->g, tint->b};
  ps.createType(Manager::SPARK_TYPE, params);
  ps.attach(Manager::SPARK_EMITTER, Manager::SPARK_TYPE, 30, 50, 0);
}

// Lays 10 x 10 cells over the picture row by row, so the cell at zero-based row r and column c has
// index r * 10 + c. alongPath relies on this order.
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
      // Rectangles are placed by their centre, hence the half cell. With left at 150 and a width
      // of 500, the first column is centred at 175 and the last at 625.
      auto cell = platform::newRect(nullptr, left + (c - 1) * cellWidth + cellWidth / 2,
                                    top + (r - 1) * cellHeight + cellHeight / 2, cellWidth, cellHeight);
      // An invisible object takes touches only when it is marked hit-testable; markCell later uses
      // the same flag to tell that a cell is still open.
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
  touchPoints.clear();
  if (!pathObserver)
    pathObserver = rt.input().addTouchObserver([weak](const Event& e) {
      if (auto s = weak.lock()) s->followPath(e);
    });
}

bool Manager::State::onCell(platform::Rect& cell, Event& e) {
  markCell(cell, e.phase);
  // Never handled: the picture beneath receives the same phase.
  return false;
}

// Shared by real touches and the points alongPath computes. A marked cell is no longer
// hit-testable, so the first line keeps it from counting twice.
void Manager::State::markCell(platform::Rect& cell, platform::TouchPhase phase) {
  if (!cell.isHitTestable) return;
  ProgressRule::Outcome out = progress.onCell(phase);
  if (out.marks) {
    cell.isHitTestable = false;
    cell.removeEventListeners(platform::EventType::Touch);
  }
  if (out.wins) win();
}

// Keeps the last point of each touch by its id, so two fingers do not join into one stroke. A move
// with no known start, such as a finger already down when the picture was built, only records its
// point.
void Manager::State::followPath(const Event& e) {
  Point to{e.x, e.y};
  if (e.phase == platform::TouchPhase::Began) {
    touchPoints[e.id] = to;
  } else if (e.phase == platform::TouchPhase::Moved) {
    auto it = touchPoints.find(e.id);
    if (it != touchPoints.end()) alongPath(it->second, to);
    touchPoints[e.id] = to;
  } else {
    touchPoints.erase(e.id);
  }
}

void Manager::State::alongPath(Point from, Point to) {
  // A fast finger moves far between two touch phases. The points between them rub as the
  // phases' own points do: they mark the cells they fall in and stamp by the same spacing rule.
  // They lie at most half a brush and half a cell apart, so no cell on the way is skipped. The
  // end point is the phase's own, served by the cell and the brush under it.
  if (!cover || !picture || cells.size() != 100) return;
  ShownSize size = shownSize();
  float dx = to.x - from.x, dy = to.y - from.y;
  // Half the smallest of brush width, cell width and cell height. With a brush of 60 and cells of
  // 50 x 40 the step is 20, so a move of 100 gives n = 5 and four points between the ends.
  float step = std::min({brushWidth > 0 ? brushWidth : kPathStep, size.width / 10, size.height / 10}) / 2;
  // A picture without size would give a step of 0 and a division by zero below.
  if (!(step > 0)) return;
  int n = static_cast<int>(std::ceil(std::hypot(dx, dy) / step));
  float left = picture->x - size.width / 2, top = picture->y - size.height / 2;
  for (int i = 1; i < n && !progress.won(); ++i) {
    Point p{from.x + dx * i / n, from.y + dy * i / n};
    float column = std::floor((p.x - left) / (size.width / 10)), row = std::floor((p.y - top) / (size.height / 10));
    // Skips the point but goes on, since a stroke that starts outside the picture may still enter
    // it. This also keeps the index below within 0 to 99: row 2, column 3 is cell 23.
    if (column < 0 || column > 9 || row < 0 || row > 9) continue;
    markCell(*cells[static_cast<size_t>(row * 10 + column)], platform::TouchPhase::Moved);
    if (progress.won()) break;
    Point q{p.x - cover->x, p.y - cover->y};
    // Without an earlier stamp there is nothing to measure from, so the stroke marks cells here
    // but does not erase.
    if (lastStamp && std::pow(q.x - lastStamp->x, 2.0f) + std::pow(q.y - lastStamp->y, 2.0f) > 100) {
      stampAt(q);
      lastStamp = q;
    }
  }
}

// Handles the phases that reach the picture: a start stamps at once, a move stamps by distance, an
// end stops the loop. After the win it reports touches as handled and does nothing else.
bool Manager::State::onBrush(Event& e) {
  if (progress.won()) return true;
  if (!cover) return false;
  Point p{e.x - cover->x, e.y - cover->y};
  if (e.phase == platform::TouchPhase::Began) {
    // One scrape loop plays at a time, so a second finger takes it over instead of adding another.
    stopScrapeLoop();
    startScrapeLoop(e.id);
    lastStamp = p;
    stampAt(p);
  } else if (e.phase == platform::TouchPhase::Moved) {
    // About one move in three throws sparks.
    if (randomInt(1, 3) == 1) sparkBurst(e.x, e.y);
    // Compares squared distances, so a stamp needs more than 10 units: a move of 6 and 8 gives
    // exactly 100 and adds none, while 7 and 8 gives 113 and does.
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

// Takes a point relative to the cover's centre. Without a brush nothing is erased, yet the cells
// still count.
void Manager::State::stampAt(Point p) {
  if (!brush || !cover) return;
  cover->stamp(*brush, brushWidth, brushHeight, p.x, p.y, platform::pixels::BlendFactors::erase());
}

void Manager::State::sparkBurst(float x, float y) {
  auto& ps = particles();
  ps.moveEmitter(Manager::SPARK_EMITTER, x, y);
  // A tinted cover keeps the colour set in buildSparks; otherwise each burst draws three channels
  // in hundredths, so 37 becomes 0.37.
  if (!tint) {
    platform::Json colour = {randomInt(0, 100) / 100.0, randomInt(0, 100) / 100.0, randomInt(0, 100) / 100.0};
    ps.setTypeParameter(Manager::SPARK_TYPE, "color", colour);
  }
  ps.startEmitter(Manager::SPARK_EMITTER);
}

// Can run with no picture shown, as each object is checked first. The frame needs no removal of
// its own because it is a child of the surface.
void Manager::State::removePicture() {
  auto& rt = run.runtime();
  if (cover) cover->removeSelf();
  if (surface) surface->removeSelf();
  for (auto it = cells.rbegin(); it != cells.rend(); ++it) (*it)->removeSelf();
  cells.clear();
  // The id goes back to 0 so that the next buildGrid registers an observer again.
  if (pathObserver) rt.input().removeTouchObserver(pathObserver);
  pathObserver = 0;
  touchPoints.clear();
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
  // The record belongs to the catalogue, so only the pointer is dropped.
  show = nullptr;
}

}  // namespace engines::scratch
