#pragma once
// scenes.gallery (simulator only): a vertical scroll view of labelled buttons `gallery_<id>`,
// one per host of the catalogue, listed under their sections; a tap opens the host
// "scenes.gallery.<id>". The back button and the back key return to scenes.menu.
#include <memory>

#include "platform/run.hpp"
#include "platform/scenes.hpp"
#include "platform/widgets/scroll_view.hpp"
#include "tamsel/ui/ui.hpp"

namespace scenes {

class Gallery : public platform::Scene {
 public:
  static constexpr const char* kName = "scenes.gallery";
  static constexpr const char* kMenu = "scenes.menu";

  explicit Gallery(platform::Run& run) : run_(run) {}
  ~Gallery() override;

  void create(platform::SceneEvent&) override;
  void show(platform::SceneEvent& e) override;
  void hide(platform::SceneEvent& e) override;
  void destroy(platform::SceneEvent&) override;

  std::shared_ptr<platform::widgets::ScrollView> list() const { return scroll_; }

 private:
  void open(const std::string& id);
  void unsubscribe();
  platform::Run& run_;
  std::shared_ptr<platform::widgets::ScrollView> scroll_;
  tamsel::ui::KeyCallback back_;
};

// Registers scenes.gallery and every host of the catalogue; a device run registers none.
void registerGalleryScenes(platform::Run& run);

}  // namespace scenes
