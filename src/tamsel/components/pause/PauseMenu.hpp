#pragma once
// tamsel.components.pause.PauseMenu (`PauseMenu`): the older pause panel, a layered page with a
// sound switch, a music switch (each with an "on" indicator over it), resume and quit buttons
// and four cross-promotion slots kept hidden. Resume and quit only run the opener's callbacks;
// the opener closes the panel with destroy. Log tag "Pause".
//
//   auto options = UIManager::Options{...};  // descriptionName kLayout, imageSheetName kImage, box
//   auto pause = PauseMenu::create(run, "pause", {.resume = ..., .quit = ...}, options);
#include "tamsel/components/layered_page.hpp"

namespace tamsel::components::pause {

class PauseMenu : public LayeredPage {
 public:
  static constexpr const char* kLayout = "tamsel.components.pause.pause_panel";
  static constexpr const char* kImage = "tamsel/components/pause/pause_panel.png";

  // Opens the panel: plays "swish" of "effects" and lays the options' layout out in their box.
  // Throws AssertionError when the layout is missing; nothing stays on the screen then.
  static std::shared_ptr<PauseMenu> create(platform::Run& run, std::string name, PageCallbacks callbacks,
                                           UIManager::Options options);

  platform::ObjectPtr soundIndicator, musicIndicator;

  void toggleSound();
  void toggleMusic();
  // The opener's resume / quit callback, logged; nothing without one.
  void resume();
  void quit();

  PauseMenu(platform::Run& run, std::string name, PageCallbacks callbacks, UIManager::Options options);

 protected:
  void bindLayer(const platform::ObjectPtr& image, const std::string& layer) override;
};

}  // namespace tamsel::components::pause
