/*
 * Converts the event enums to and from their text names, and keeps lists of listeners that events
 * are dispatched to. Both conversions search the same tables, so a name reads back as the value it
 * was written from. A list shares its entries with the dispatches under way, and an entry's alive
 * flag tells those dispatches that it has been removed in the meantime.
 */
#include "platform/events.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace platform {

namespace {

template <class E, std::size_t N>
using Names = std::array<std::pair<E, std::string_view>, N>;

// A new enumerator needs a row here and a larger count; without its row it prints as "?" and its
// name is not recognised.
constexpr Names<EventType, 6> kEventTypes{{{EventType::Touch, "touch"},
                                           {EventType::Tap, "tap"},
                                           {EventType::Key, "key"},
                                           {EventType::System, "system"},
                                           {EventType::Resize, "resize"},
                                           {EventType::EnterFrame, "enterFrame"}}};
constexpr Names<TouchPhase, 4> kTouchPhases{{{TouchPhase::Began, "began"},
                                             {TouchPhase::Moved, "moved"},
                                             {TouchPhase::Ended, "ended"},
                                             {TouchPhase::Cancelled, "cancelled"}}};
constexpr Names<KeyPhase, 2> kKeyPhases{{{KeyPhase::Down, "down"}, {KeyPhase::Up, "up"}}};
constexpr Names<SystemEvent, 4> kSystemEvents{{{SystemEvent::ApplicationStart, "applicationStart"},
                                               {SystemEvent::ApplicationSuspend, "applicationSuspend"},
                                               {SystemEvent::ApplicationResume, "applicationResume"},
                                               {SystemEvent::ApplicationExit, "applicationExit"}}};
constexpr Names<ScenePhase, 2> kScenePhases{{{ScenePhase::Will, "will"}, {ScenePhase::Did, "did"}}};

template <class E, std::size_t N>
std::string_view nameIn(const Names<E, N>& names, E v) {
  for (auto& [value, text] : names)
    if (value == v) return text;
  return "?";
}

// Matches the whole text exactly, case included; unknown text gives an empty optional.
template <class E, std::size_t N>
std::optional<E> valueIn(const Names<E, N>& names, std::string_view text) {
  for (auto& [value, name] : names)
    if (name == text) return value;
  return std::nullopt;
}

}  // namespace

std::string_view toString(EventType v) { return nameIn(kEventTypes, v); }
std::string_view toString(TouchPhase v) { return nameIn(kTouchPhases, v); }
std::string_view toString(KeyPhase v) { return nameIn(kKeyPhases, v); }
std::string_view toString(SystemEvent v) { return nameIn(kSystemEvents, v); }
std::string_view toString(ScenePhase v) { return nameIn(kScenePhases, v); }

template <>
std::optional<EventType> fromString<EventType>(std::string_view t) { return valueIn(kEventTypes, t); }
template <>
std::optional<TouchPhase> fromString<TouchPhase>(std::string_view t) { return valueIn(kTouchPhases, t); }
template <>
std::optional<KeyPhase> fromString<KeyPhase>(std::string_view t) { return valueIn(kKeyPhases, t); }
template <>
std::optional<SystemEvent> fromString<SystemEvent>(std::string_view t) { return valueIn(kSystemEvents, t); }
template <>
std::optional<ScenePhase> fromString<ScenePhase>(std::string_view t) { return valueIn(kScenePhases, t); }

// One counter serves every list, so an id is not repeated between lists and 0 is never handed out.
// The increment is not synchronised, so calls must not overlap between threads.
ListenerId nextListenerId() {
  static ListenerId next = 1;
  return next++;
}

ListenerId ListenerList::add(EventType type, Listener fn) {
  auto e = std::make_shared<Entry>(Entry{nextListenerId(), type, std::move(fn)});
  entries_.push_back(e);
  return e->id;
}

// The flag is cleared before the erase because a running dispatch may still hold the entry in its
// snapshot and would otherwise call it. An unknown id changes nothing and gives false.
bool ListenerList::remove(ListenerId id) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if ((*it)->id == id) {
      (*it)->alive = false;
      entries_.erase(it);
      return true;
    }
  }
  return false;
}

void ListenerList::removeAll(EventType type) {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [&](const std::shared_ptr<Entry>& e) {
                                  if (e->type != type) return false;
                                  // Marked inside the predicate, while the entry is still at hand:
                                  // after remove_if the leftover tail no longer reliably holds the
                                  // removed entries.
                                  e->alive = false;
                                  return true;
                                }),
                 entries_.end());
}

void ListenerList::clear() {
  // Dropping the pointers alone would not stop a dispatch that has already copied them.
  for (auto& e : entries_) e->alive = false;
  entries_.clear();
}

bool ListenerList::has(EventType type) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](auto& e) { return e->type == type; });
}

bool ListenerList::dispatch(Event& ev, bool stopOnTrue) {
  // Listeners may add or remove listeners while they run, which could invalidate iterators into
  // entries_, so the loop walks a copy. The shared pointers also keep a listener's function alive
  // while it removes itself. One added during the dispatch first runs at the next.
  std::vector<std::shared_ptr<Entry>> snapshot;
  for (auto& e : entries_)
    if (e->type == ev.name) snapshot.push_back(e);
  bool handled = false;
  for (auto& e : snapshot) {
    if (!e->alive) continue;
    if (e->fn(ev)) {
      handled = true;
      // Without stopOnTrue the remaining listeners still run, and the result tells whether at
      // least one returned true.
      if (stopOnTrue) break;
    }
  }
  return handled;
}

}  // namespace platform
