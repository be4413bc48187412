#pragma once
// The shared base of the gallery's host scenes "scenes.gallery.<id>": a title bar with the
// `gallery_back` button, the back key, a status line, the host's own tween tag, and the hide
// rule (the mode's clean-up, then every top-level object the host put on the stage removed).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/text.hpp"
#include "platform/geometry.hpp"
#include "platform/run.hpp"
#include "platform/scenes.hpp"
#include "platform/tweens.hpp"
#include "tamsel/ui/ui.hpp"

namespace scenes::gallery {

inline constexpr const char* kGalleryScene = "scenes.gallery";

class Host : public platform::Scene {
 public:
  // Height of the title bar at the top of the visible screen, in content units.
  static constexpr float kBarHeight = 56;

  explicit Host(platform::Run& run) : run_(run) {}
  ~Host() override;

  void create(platform::SceneEvent& e) final;
  void show(platform::SceneEvent& e) final;
  void hide(platform::SceneEvent& e) final;
  void destroy(platform::SceneEvent& e) final;

  // "scenes.gallery.<id>" -> "<id>".
  std::string id() const;
  // The status line's text.
  const std::string& lastNote() const { return note_; }

 protected:
  // Lays the demo out in the scene's group; `area` is the visible screen below the title bar.
  virtual void build(platform::Group& view, const platform::Bounds& area) = 0;
  // Runs once the host is on screen (after every show).
  virtual void start() {}
  // The mode's own clean-up, run first when the host is hidden.
  virtual void cleanUp() {}

  // Shows a line in the status bar at the bottom and prints it as "gallery <id>: <line>".
  void note(const std::string& line);
  // The host's tween owner, tagged with the scene's name; its tweens end when the host hides.
  platform::TaggedTweens& tweens() { return *tweens_; }
  void goBack();

  platform::Run& run_;

 private:
  void removeTopLevelObjects();
  void unsubscribe();
  std::optional<platform::TaggedTweens> tweens_;
  tamsel::ui::KeyCallback back_;
  std::vector<std::weak_ptr<platform::DisplayObject>> stageBefore_;
  std::shared_ptr<platform::Text> status_;
  std::string note_;
};

}  // namespace scenes::gallery

// Defines the factory that the catalogue's GALLERY_HOST line of ID calls; use it once, inside
// namespace scenes::gallery, in the host's own file.
#define GALLERY_DEFINE_HOST(ID, TYPE)                                        \
  std::unique_ptr<platform::Scene> makeHost_##ID(platform::Run& run);       \
  std::unique_ptr<platform::Scene> makeHost_##ID(platform::Run& run) { return std::make_unique<TYPE>(run); }
