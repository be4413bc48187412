/*
 * Keeps windows and their widgets reachable by handle and puts new windows on the stage. Both maps
 * hold weak pointers, so an entry can outlive what it names: lookups test for a closed window, and
 * prune() drops stale entries before a window is created and after one is closed. Labels and
 * buttons go through window() first, so they can be added only to an open window.
 */
#include "platform/widgets/kit.hpp"

#include <algorithm>

#include "platform/runtime.hpp"

namespace platform::widgets {

Kit::Kit(Runtime& rt) : rt_(rt) {
  std::string err;
  if (auto t = loadTheme(rt_.files(), kThemeFolder, "default", Folder::Resource, &err)) theme_ = *t;
  else rt_.console("widget kit: " + err + "; using the built-in look");
  // The listener captures this, so the destructor must remove it; otherwise a later resize would
  // call into a destroyed kit.
  resizeListener_ = rt_.listeners().add(EventType::Resize, [this](Event&) {
    onResize();
    return false;
  });
}

Kit::~Kit() { rt_.listeners().remove(resizeListener_); }

bool Kit::useTheme(const std::string& folder, const std::string& name, Folder where) {
  std::string err;
  auto t = loadTheme(rt_.files(), folder, name, where, &err);
  if (!t) {
    rt_.console("widget kit: " + err);
    return false;
  }
  // An open window keeps its own copy of the theme, but labels and buttons added to it later are
  // built with this one.
  theme_ = *t;
  return true;
}

void Kit::prune() {
  for (auto it = windows_.begin(); it != windows_.end();) {
    auto w = it->second.lock();
    it = (!w || w->isClosed()) ? windows_.erase(it) : std::next(it);
  }
  for (auto it = widgets_.begin(); it != widgets_.end();) {
    auto w = it->second.lock();
    it = (!w || w->isRemoved()) ? widgets_.erase(it) : std::next(it);
  }
}

std::shared_ptr<Window> Kit::createWindow(const WindowOptions& options) {
  // A closed window may live until the next frame; pruning first frees its handle for this call.
  prune();
  if (options.handle.empty() || windows_.count(options.handle)) {
    rt_.console("widget kit: a window needs a handle of its own, \"" + options.handle + "\" is not");
    return nullptr;
  }
  auto w = std::make_shared<Window>(rt_, theme_, options);
  auto& stage = rt_.display().stage();
  // The layer goes in before the window so that it lies beneath it.
  if (w->modalLayer()) stage.insert(w->modalLayer());
  stage.insert(w);
  if (options.fadeInTime > 0) {
    for (ObjectPtr o : {ObjectPtr(w), ObjectPtr(w->modalLayer())}) {
      if (!o) continue;
      o->alpha = 0;
      TweenParams p;
      p.time = options.fadeInTime;
      p.set(Prop::Alpha, 1);
      rt_.tweens().to(o, std::move(p));
    }
  }
  windows_[options.handle] = w;
  return w;
}

std::shared_ptr<Window> Kit::window(const std::string& handle) const {
  auto it = windows_.find(handle);
  auto w = it == windows_.end() ? nullptr : it->second.lock();
  return w && !w->isClosed() ? w : nullptr;
}

std::shared_ptr<Label> Kit::addLabel(const std::string& windowHandle, const LabelOptions& options) {
  auto w = window(windowHandle);
  if (!w) return nullptr;
  auto label = std::make_shared<Label>(theme_, options);
  w->add(label);
  // A handle used twice names the newer widget; the older one stays in its window but is no longer
  // found.
  if (!options.handle.empty()) widgets_[options.handle] = label;
  return label;
}

std::shared_ptr<Button> Kit::addButton(const std::string& windowHandle, const ButtonOptions& options) {
  auto w = window(windowHandle);
  if (!w) return nullptr;
  auto button = std::make_shared<Button>(rt_, theme_, options);
  w->add(button);
  if (!options.handle.empty()) widgets_[options.handle] = button;
  return button;
}

std::shared_ptr<Widget> Kit::widget(const std::string& handle) const {
  auto it = widgets_.find(handle);
  auto w = it == widgets_.end() ? nullptr : it->second.lock();
  if (!w) return nullptr;
  // A widget counts while its window is open.
  for (auto* p = w->parent(); p; p = p->parent())
    if (auto* win = dynamic_cast<Window*>(p)) return win->isClosed() ? nullptr : w;
  return nullptr;
}

bool Kit::destroyWindow(const std::string& handle) {
  auto w = window(handle);
  if (!w) return false;
  w->close();
  prune();
  return true;
}

void Kit::onResize() {
  auto& d = rt_.display();
  std::string turn = d.pixelWidth() > d.pixelHeight() ? "landscape" : "portrait";
  // Matching the start lets "portrait" cover "portraitUpsideDown" too. With the default list, a
  // 1024 by 768 screen is "landscape" and nothing moves; a square screen counts as portrait.
  bool follows = std::any_of(orientations_.begin(), orientations_.end(),
                             [&](const std::string& o) { return o.rfind(turn, 0) == 0; });
  if (!follows) return;
  for (auto& [handle, weak] : windows_)
    if (auto w = weak.lock(); w && !w->isClosed()) w->align();
}

}  // namespace platform::widgets
