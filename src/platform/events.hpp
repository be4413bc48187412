#pragma once
// The event record handed to listeners of display objects and of the runtime, and the typed
// vocabularies of the input edge. Their text forms are the game's own spellings; text is used
// only where events enter or leave (the headless script, the event log).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json.hpp"

namespace platform {

class DisplayObject;

// What an event is; listeners are registered for one of these.
enum class EventType { Touch, Tap, Key, System, Resize, EnterFrame };
enum class TouchPhase { Began, Moved, Ended, Cancelled };
enum class KeyPhase { Down, Up };
enum class SystemEvent { ApplicationStart, ApplicationSuspend, ApplicationResume, ApplicationExit };
// Show and hide run in two phases: before ("will") and after ("did") the change.
enum class ScenePhase { Will, Did };

// Text forms: "touch", "began", "down", "applicationSuspend", "will", ...
std::string_view toString(EventType v);
std::string_view toString(TouchPhase v);
std::string_view toString(KeyPhase v);
std::string_view toString(SystemEvent v);
std::string_view toString(ScenePhase v);

// The value whose text form is `text`; no value for any other text.
template <class E>
std::optional<E> fromString(std::string_view text);
template <>
std::optional<EventType> fromString<EventType>(std::string_view text);
template <>
std::optional<TouchPhase> fromString<TouchPhase>(std::string_view text);
template <>
std::optional<KeyPhase> fromString<KeyPhase>(std::string_view text);
template <>
std::optional<SystemEvent> fromString<SystemEvent>(std::string_view text);
template <>
std::optional<ScenePhase> fromString<ScenePhase>(std::string_view text);

struct Event {
  EventType name = EventType::Touch;
  TouchPhase phase = TouchPhase::Began;        // touch events
  float x = 0, y = 0, xStart = 0, yStart = 0;  // content units
  int id = 0;                                  // touch id, fresh per touch
  int numTaps = 0;
  double time = 0;  // ms since the run started
  std::weak_ptr<DisplayObject> target;
  std::string keyName;                  // key events: "back", "a", "f1", ...
  KeyPhase keyPhase = KeyPhase::Down;   // key events
  SystemEvent type = SystemEvent::ApplicationStart;  // system events
  Json data;                            // anything further a sender attaches
};

// A listener answers true when it has handled the event (stopping its propagation).
using Listener = std::function<bool(Event&)>;
using ListenerId = std::uint64_t;

// A list of listeners safe against changes made while it is being dispatched: additions wait
// for the next dispatch, removals take effect at once.
class ListenerList {
 public:
  ListenerId add(EventType type, Listener fn);
  bool remove(ListenerId id);
  void removeAll(EventType type);
  void clear();
  bool has(EventType type) const;
  // Calls the listeners of event.name in order until one answers true (when stopOnTrue), and
  // answers whether any answered true.
  bool dispatch(Event& e, bool stopOnTrue = true);

 private:
  struct Entry {
    ListenerId id;
    EventType type;
    Listener fn;
    bool alive = true;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
};

ListenerId nextListenerId();

}  // namespace platform
