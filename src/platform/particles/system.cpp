/*
 * Keeps named emitters and particle types, and moves the particles they throw forward frame by
 * frame. A type and an emitter must exist before attach() can join them, and nothing is emitted
 * until both the emitter and the animation are started. step() moves living particles, drops ended
 * ones, lets running emitters add new ones and last calls the death handlers; touch() can end
 * particles by the same path. Both hold State::busy while they walk the particle list and release
 * it before reporting, so death handlers may call back in, while step() or touch() from a touch
 * handler is refused.
 */
#include "platform/particles/system.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/particles/motion.hpp"

namespace platform::particles {
namespace {

// Absorbs rounding in summed frame times so that 100/s for 100 ms gives 10, not 9.
constexpr double kCountSlack = 1e-9;
// In milliseconds: an attachment whose end is missed by rounding alone still counts as finished,
// instead of keeping its emitter running for one more frame.
constexpr double kTimeSlack = 1e-6;

// A type's current values; attachments hold the record, so a change reaches later emissions.
struct TypeRecord {
  // Swapped for a new object on a change, never edited in place, so particles holding the old one
  // keep their values.
  std::shared_ptr<const TypeData> current;
};

struct Attachment {
  std::shared_ptr<TypeRecord> type;
  double rate = 0, duration = 0, delay = 0;
  double owed = 0;  // particles counted up but not yet whole
};

struct Emitter {
  std::uint64_t id = 0;
  std::string name;
  double x = 0, y = 0, direction = 0;
  std::vector<Attachment> attached;
  bool running = false;
  bool looping = false;
  double elapsed = 0;
  DeathHandler onDeath;
};

// Refers to the emitter by id, not pointer, because an earlier handler may delete the emitter
// before this death is reported.
struct PendingDeath {
  std::uint64_t emitterId = 0;
  ParticleDeath death;
};

bool nonNegative(double v) { return std::isfinite(v) && v >= 0; }

bool finite(double a, double b, double c = 0) {
  return std::isfinite(a) && std::isfinite(b) && std::isfinite(c);
}

}  // namespace

struct ParticleSystem::State {
  Bounds screen;
  LogHook log;
  bool animating = false;
  bool busy = false;  // inside step() or a touch dispatch: the particle list must not change
  bool capLogged = false;
  std::uint64_t generation = 0;  // grows with every clear(), so callbacks notice one
  std::uint64_t nextParticleId = 1;
  // Neither counter is reset by clear(). A death still being reported from before a clear
  // therefore cannot match an emitter created afterwards.
  std::uint64_t nextEmitterId = 1;
  std::vector<std::unique_ptr<Emitter>> emitters;  // in creation order, which is emission order
  std::map<std::string, std::shared_ptr<TypeRecord>> types;
  std::vector<LiveParticle> particles;             // draw order, bottom first
  std::vector<PendingDeath> deaths;

  void say(const std::string& line) {
    if (log) log(line);
  }

  Emitter* emitter(const std::string& name) {
    for (auto& e : emitters) {
      if (e->name == name) return e.get();
    }
    return nullptr;
  }

  Emitter* emitterFor(const std::string& name, const std::string& what) {
    Emitter* e = emitter(name);
    if (!e) say("particles: no emitter \"" + name + "\" to " + what);
    return e;
  }

  bool finiteOrSay(const std::string& name, double a, double b) {
    if (finite(a, b)) return true;
    say("particles: emitter \"" + name + "\" needs a finite position and direction");
    return false;
  }

  TypeRecord* type(const std::string& name, const std::string& what) {
    auto it = types.find(name);
    if (it != types.end()) return it->second.get();
    say("particles: no particle type \"" + name + "\" to " + what);
    return nullptr;
  }

  // Only marks the particle and queues its death; removeEnded() erases it later, so loops over the
  // list keep their positions. The emitter name stays empty if the emitter was deleted or
  // replaced.
  void end(LiveParticle& p, DeathCause cause) {
    p.ending = cause;
    std::string emitterName;
    for (auto& e : emitters) {
      if (e->id == p.emitterId) emitterName = e->name;
    }
    deaths.push_back({p.emitterId, ParticleDeath{p.id, p.x, p.y, p.type->name, emitterName, cause}});
  }

  // Keeps the order of the survivors, which is the draw order.
  void removeEnded() {
    std::erase_if(particles, [](const LiveParticle& p) { return p.ending.has_value(); });
  }

  // Runs the death handlers after the particle list is settled, since they may start, move or
  // delete emitters, change types, or clear the whole system. A death whose emitter has gone
  // meanwhile (deleted, replaced or cleared) has no handler left to reach.
  void reportDeaths() {
    std::vector<PendingDeath> due;
    // Emptying the shared queue first means that a handler calling step() or touch() queues and
    // reports its own deaths without repeating these.
    due.swap(deaths);
    for (const auto& d : due) {
      // A copy, since the handler may delete its emitter or set another handler while it runs. The
      // lookup is repeated for each death for the same reason.
      DeathHandler handler;
      for (auto& e : emitters) {
        if (e->id == d.emitterId) handler = e->onDeath;
      }
      if (handler) handler(d.death);
    }
  }

  void emit(Emitter& e, Attachment& a, int count, std::mt19937& rng) {
    for (int i = 0; i < count; ++i) {
      // Ids are given out after this check, so dropped particles use none. The log line comes once
      // until clear() resets the flag.
      if (particles.size() >= kMaxLiveParticles) {
        if (!capLogged) say("particles: more than " + std::to_string(kMaxLiveParticles) +
                            " living particles; further ones are dropped");
        capLogged = true;
        return;
      }
      LiveParticle p = spawnParticle(a.type->current, e.x, e.y, e.direction, rng);
      p.id = nextParticleId++;
      p.emitterId = e.id;
      particles.push_back(std::move(p));
    }
  }

  // Emits what falls into this frame's slice of each attachment's window. With 100/s, delay 50,
  // duration 100 and 40 ms frames, the overlaps are 0, 30, 40 and 30 ms, giving 0, 3, 4 and 3
  // particles: 10 in all.
  void run(Emitter& e, double dtMs, std::mt19937& rng) {
    double from = e.elapsed, to = e.elapsed + dtMs;
    e.elapsed = to;
    bool done = true;
    for (auto& a : e.attached) {
      double end = a.delay + a.duration;
      double overlap = std::max(0.0, std::min(to, end) - std::max(from, a.delay));
      a.owed += a.rate * overlap / 1000;
      double whole = std::floor(a.owed + kCountSlack);
      // When the slack rounded the count up, the remainder is slightly below zero; it is cut to 0
      // so that no debt carries over.
      a.owed = std::max(0.0, a.owed - whole);
      // The limit keeps the conversion to int in range; emit() stops at the cap on living
      // particles long before that.
      emit(e, a, static_cast<int>(std::min(whole, 1e6)), rng);
      if (to < end - kTimeSlack) done = false;
    }
    if (!done) return;
    // With nothing attached the emitter is done in its first frame, so even a looping one stops
    // here rather than running idle for ever.
    if (!e.looping || e.attached.empty()) {
      e.running = false;
      return;
    }
    // The new pass begins with the next frame. If the last window ended at 100 ms and this frame
    // reached 112, the extra 12 ms are not carried over.
    e.elapsed = 0;
    for (auto& a : e.attached) a.owed = 0;
  }
};

ParticleSystem::ParticleSystem(Bounds screen) : s_(std::make_unique<State>()) {
  s_->screen = screen;
}

// Defined here because unique_ptr needs the complete State to destroy it, and the header only
// declares that type.
ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::setLogHook(LogHook hook) { s_->log = std::move(hook); }

bool ParticleSystem::setScreenBounds(double left, double top, double right, double bottom) {
  if (!finite(left, top) || !finite(right, bottom) || right <= left || bottom <= top) {
    s_->say("particles: screen bounds must be a finite area; kept the ones before");
    return false;
  }
  s_->screen = Bounds{left, top, right, bottom, true};
  return true;
}

const Bounds& ParticleSystem::screenBounds() const { return s_->screen; }

// The screen bounds, log hook and id counters survive. State::busy is left alone too, so a touch
// handler that clears the system still cannot start a nested step().
void ParticleSystem::clear() {
  s_->animating = false;
  s_->particles.clear();
  s_->emitters.clear();
  s_->types.clear();
  s_->deaths.clear();
  s_->capLogged = false;
  ++s_->generation;
}

void ParticleSystem::startAnimation() { s_->animating = true; }

bool ParticleSystem::animating() const { return s_->animating; }

bool ParticleSystem::createEmitter(const std::string& name, double x, double y, double direction) {
  if (!finite(x, y, direction)) {
    s_->say("particles: emitter \"" + name + "\" needs a finite position and direction");
    return false;
  }
  auto e = std::make_unique<Emitter>();
  e->id = s_->nextEmitterId++;
  e->name = name;
  e->x = x;
  e->y = y;
  e->direction = direction;
  // A replacement takes the old one's slot and so its place in the emission order. Its new id cuts
  // the tie to particles already in flight.
  for (auto& old : s_->emitters) {
    if (old->name == name) {
      old = std::move(e);
      return true;
    }
  }
  s_->emitters.push_back(std::move(e));
  return true;
}

bool ParticleSystem::deleteEmitter(const std::string& name) {
  auto& list = s_->emitters;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& e) { return e->name == name; });
  if (it == list.end()) {
    s_->say("particles: no emitter \"" + name + "\" to delete");
    return false;
  }
  list.erase(it);
  return true;
}

std::optional<EmitterInfo> ParticleSystem::findEmitter(const std::string& name) const {
  Emitter* e = s_->emitter(name);
  if (!e) return std::nullopt;
  return EmitterInfo{e->name, e->x, e->y, e->direction, e->running, e->elapsed, e->looping};
}

bool ParticleSystem::moveEmitter(const std::string& name, double x, double y) {
  Emitter* e = s_->emitterFor(name, "move");
  // The name is checked first, so a refused call logs one line, not two.
  if (!e || !s_->finiteOrSay(name, x, y)) return false;
  e->x = x;
  e->y = y;
  return true;
}

bool ParticleSystem::turnEmitter(const std::string& name, double direction) {
  Emitter* e = s_->emitterFor(name, "turn");
  if (!e || !s_->finiteOrSay(name, direction, 0)) return false;
  e->direction = direction;
  return true;
}

// Also restarts an emitter that is already running, dropping its fractions of particles. It does
// not start the animation; without startAnimation() nothing is emitted.
bool ParticleSystem::startEmitter(const std::string& name) {
  Emitter* e = s_->emitterFor(name, "start");
  if (!e) return false;
  e->running = true;
  e->elapsed = 0;
  for (auto& a : e->attached) a.owed = 0;
  return true;
}

bool ParticleSystem::setLooping(const std::string& name, bool looping) {
  Emitter* e = s_->emitterFor(name, "loop");
  if (!e) return false;
  e->looping = looping;
  return true;
}

bool ParticleSystem::setDeathHandler(const std::string& name, DeathHandler handler) {
  Emitter* e = s_->emitterFor(name, "give a death handler");
  if (!e) return false;
  e->onDeath = std::move(handler);
  return true;
}

void ParticleSystem::createType(const std::string& name, const ParticleParams& params) {
  auto data = std::make_shared<const TypeData>(TypeData{name, params});
  // An existing record is reused and only its values are replaced, so emitters already attached to
  // this name emit the new version.
  auto& record = s_->types[name];
  if (!record) record = std::make_shared<TypeRecord>();
  record->current = std::move(data);
}

bool ParticleSystem::changeType(const std::string& name,
                                const std::function<void(ParticleParams&)>& edit) {
  TypeRecord* t = s_->type(name, "change");
  if (!t) return false;
  TypeData copy = *t->current;
  // Works on a copy that is installed afterwards; if `edit` throws, the type keeps its old values.
  edit(copy.params);
  t->current = std::make_shared<const TypeData>(std::move(copy));
  return true;
}

bool ParticleSystem::setTypeParameter(const std::string& name, const std::string& key,
                                      const Json& value) {
  TypeRecord* t = s_->type(name, "change");
  if (!t) return false;
  ParticleParams params = t->current->params;
  std::string error;
  if (!setParam(params, key, value, error)) {
    s_->say("particles: type \"" + name + "\": " + error);
    return false;
  }
  t->current = std::make_shared<const TypeData>(TypeData{name, std::move(params)});
  return true;
}

const ParticleParams* ParticleSystem::typeParams(const std::string& name) const {
  auto it = s_->types.find(name);
  return it == s_->types.end() ? nullptr : &it->second->current->params;
}

// Adds to what is attached, even when the same type is there already. On a running emitter it
// joins the current pass: a 100 ms window without delay, attached at 60 ms, emits only for the
// remaining 40 ms.
bool ParticleSystem::attach(const std::string& emitter, const std::string& type,
                            double ratePerSecond, double durationMs, double delayMs) {
  Emitter* e = s_->emitterFor(emitter, "attach \"" + type + "\" to");
  if (!e) return false;
  auto it = s_->types.find(type);
  if (it == s_->types.end()) {
    s_->say("particles: no particle type \"" + type + "\" to attach to \"" + emitter + "\"");
    return false;
  }
  // Infinite values are refused as well, so an endless stream needs setLooping() instead of an
  // endless duration.
  if (!nonNegative(ratePerSecond) || !nonNegative(durationMs) || !nonNegative(delayMs)) {
    s_->say("particles: rate, duration and delay of \"" + type + "\" must be numbers >= 0");
    return false;
  }
  e->attached.push_back(Attachment{it->second, ratePerSecond, durationMs, delayMs, 0});
  return true;
}

void ParticleSystem::step(double dtMs, std::mt19937& rng) {
  State& s = *s_;
  // Written as !(dtMs > 0) so that NaN is refused along with zero and negative times.
  if (!s.animating || s.busy || !(dtMs > 0) || !std::isfinite(dtMs)) return;
  s.busy = true;
  for (auto& p : s.particles) {
    if (auto cause = advanceParticle(p, dtMs, s.screen, rng)) s.end(p, *cause);
  }
  // Must come before emission, so that ended particles free their places under the cap. Newborn
  // particles are first moved in the next step.
  s.removeEnded();
  for (auto& e : s.emitters) {
    if (e->running) s.run(*e, dtMs, rng);
  }
  s.busy = false;
  s.reportDeaths();
}

// Tells whether there is anything to animate; it does not read State::busy, which guards the
// particle list.
bool ParticleSystem::busy() const {
  const State& s = *s_;
  if (!s.animating) return false;
  if (!s.particles.empty()) return true;
  for (auto& e : s.emitters)
    if (e->running) return true;
  return false;
}

bool ParticleSystem::touch(double x, double y, TouchPhase phase) {
  State& s = *s_;
  if (s.busy) return false;
  s.busy = true;
  std::uint64_t gen = s.generation;
  bool handled = false;
  // Counts down without the unsigned index passing below zero: three particles are visited as 2,
  // 1, 0, and an empty list not at all.
  for (std::size_t i = s.particles.size(); i-- > 0;) {
    LiveParticle& p = s.particles[i];
    const TouchHandler& onTouch = p.type->params.onTouch;
    if (p.ending || !onTouch || p.alpha <= 0 || !particleUnder(p, x, y)) continue;
    // Held here, since the handler may clear the system and with it this particle and its type.
    std::shared_ptr<const TypeData> type = p.type;
    TouchHandler handler = onTouch;
    ParticleTouch t{x, y, phase, p.id, type->name, p.x, p.y, false};
    bool answer = handler(t);
    // After a clear() the index points past an emptied list, so nothing more may be read from it.
    // Deaths queued earlier in this touch were discarded by the clear.
    if (s.generation != gen) {
      s.busy = false;
      return answer;
    }
    // Ending a particle and answering true are separate: a handler may set `end` and answer false,
    // and the touch then goes on to the particle below.
    if (t.end && !s.particles[i].ending) s.end(s.particles[i], DeathCause::touched);
    if (answer) {
      handled = true;
      break;
    }
  }
  s.removeEnded();
  s.busy = false;
  s.reportDeaths();
  return handled;
}

std::vector<ParticleView> ParticleSystem::liveParticles() const {
  std::vector<ParticleView> views;
  views.reserve(s_->particles.size());
  forEachLive([&](const ParticleView& v) { views.push_back(v); });
  return views;
}

// Walks the live list itself, so `visit` must not call step(), touch() or clear(), which can
// change that list.
void ParticleSystem::forEachLive(const std::function<void(const ParticleView&)>& visit) const {
  for (const auto& p : s_->particles) visit(viewOf(p));
}

std::size_t ParticleSystem::liveCount() const { return s_->particles.size(); }

}  // namespace platform::particles
