#pragma once
// The event record handed to listeners of display objects and of the runtime.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/json.hpp"

namespace platform {

class DisplayObject;

struct Event {
  std::string name;   // "touch", "tap", "key", "system", "resize", "enterFrame", ...
  std::string phase;  // touch: "began" "moved" "ended" "cancelled"; key: "down" "up"
  float x = 0, y = 0, xStart = 0, yStart = 0;  // content units
  int id = 0;                                  // touch id, fresh per touch
  int numTaps = 0;
  double time = 0;  // ms since the run started
  std::weak_ptr<DisplayObject> target;
  std::string keyName;  // key events
  std::string type;     // system events: "applicationStart", "applicationSuspend", ...
  Json data;            // anything further a sender attaches
};

// A listener answers true when it has handled the event (stopping its propagation).
using Listener = std::function<bool(Event&)>;
using ListenerId = std::uint64_t;

// A list of listeners safe against changes made while it is being dispatched: additions wait
// for the next dispatch, removals take effect at once.
class ListenerList {
 public:
  ListenerId add(std::string name, Listener fn);
  bool remove(ListenerId id);
  void removeAll(const std::string& name);
  void clear();
  bool has(const std::string& name) const;
  // Calls the listeners of event.name in order until one answers true (when stopOnTrue), and
  // answers whether any answered true.
  bool dispatch(Event& e, bool stopOnTrue = true);

 private:
  struct Entry {
    ListenerId id;
    std::string name;
    Listener fn;
    bool alive = true;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
};

ListenerId nextListenerId();

}  // namespace platform
