#pragma once
// The widget kit: modal windows with a caption, an optional close button and a fade-in,
// found by their handle names, with labels and buttons added to a window by its handle and
// laid out in a flow; the look comes from a theme file. A service of the run.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/events.hpp"
#include "platform/widgets/kit_theme.hpp"
#include "platform/widgets/kit_window.hpp"

namespace platform {
class Runtime;
}

namespace platform::widgets {

class Kit {
 public:
  static constexpr const char* kThemeFolder = "platform/widgets/themes";  // in the resources

  // Starts with the stock theme "default" of kThemeFolder (the built-in values when it cannot
  // be read, with a console line).
  explicit Kit(Runtime& rt);
  ~Kit();
  Kit(const Kit&) = delete;
  Kit& operator=(const Kit&) = delete;

  // Uses the theme `name` of a folder for the windows opened from now on; false (with a
  // console line, the current theme kept) when it cannot be loaded.
  bool useTheme(const std::string& folder, const std::string& name, Folder where = Folder::Resource);
  const Theme& theme() const { return theme_; }

  // Opens a window on the top level of the stage (a modal one above its own touch-taking
  // layer) and fades it in. nullptr, with a console line, for an empty handle or one that an
  // open window already has.
  std::shared_ptr<Window> createWindow(const WindowOptions& options);
  // The open window with a handle, or nullptr.
  std::shared_ptr<Window> window(const std::string& handle) const;
  // Adds a label or a button to the flow of the window with that handle; nullptr when no
  // such window is open.
  std::shared_ptr<Label> addLabel(const std::string& windowHandle, const LabelOptions& options);
  std::shared_ptr<Button> addButton(const std::string& windowHandle, const ButtonOptions& options);
  // A widget of an open window by its own handle, or nullptr.
  std::shared_ptr<Widget> widget(const std::string& handle) const;
  // Closes the window with that handle (see Window::close); false when none is open.
  bool destroyWindow(const std::string& handle);

  // The screen orientations the windows follow ("portrait", "portraitUpsideDown",
  // "landscapeLeft", "landscapeRight"); default "portrait". When the screen turns to one of
  // them, centred windows and modal layers are placed on the new screen.
  void setOrientations(std::vector<std::string> orientations) { orientations_ = std::move(orientations); }
  const std::vector<std::string>& orientations() const { return orientations_; }

 private:
  void onResize();
  void prune();
  Runtime& rt_;
  Theme theme_;
  std::map<std::string, std::weak_ptr<Window>> windows_;
  std::map<std::string, std::weak_ptr<Widget>> widgets_;
  std::vector<std::string> orientations_{"portrait"};
  ListenerId resizeListener_ = 0;
};

}  // namespace platform::widgets
