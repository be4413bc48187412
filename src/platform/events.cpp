#include "platform/events.hpp"

#include <algorithm>

namespace platform {

ListenerId nextListenerId() {
  static ListenerId next = 1;
  return next++;
}

ListenerId ListenerList::add(std::string name, Listener fn) {
  auto e = std::make_shared<Entry>(Entry{nextListenerId(), std::move(name), std::move(fn)});
  entries_.push_back(e);
  return e->id;
}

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

void ListenerList::removeAll(const std::string& name) {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [&](const std::shared_ptr<Entry>& e) {
                                  if (e->name != name) return false;
                                  e->alive = false;
                                  return true;
                                }),
                 entries_.end());
}

void ListenerList::clear() {
  for (auto& e : entries_) e->alive = false;
  entries_.clear();
}

bool ListenerList::has(const std::string& name) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](auto& e) { return e->name == name; });
}

bool ListenerList::dispatch(Event& ev, bool stopOnTrue) {
  std::vector<std::shared_ptr<Entry>> snapshot;
  for (auto& e : entries_)
    if (e->name == ev.name) snapshot.push_back(e);
  bool handled = false;
  for (auto& e : snapshot) {
    if (!e->alive) continue;
    if (e->fn(ev)) {
      handled = true;
      if (stopOnTrue) break;
    }
  }
  return handled;
}

}  // namespace platform
