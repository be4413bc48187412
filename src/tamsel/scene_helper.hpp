#pragma once
// tamsel.scene_helper: small scene-building helpers (entering a scene, a push button, a plain
// scene background) and a near-copy of the promotion panel with its two actions, which play
// the "click" sound and report focused-app clicks. No scene of the game uses it.
#include <functional>
#include <optional>
#include <string>

#include "platform/display/object.hpp"
#include "platform/events.hpp"
#include "platform/files.hpp"
#include "platform/run.hpp"

namespace tamsel {

// What a push button is made of: an image fitted into width x height, or else (shape
// "circle") a circle of `radius` with its colours; at (x, y), inserted into `group` when given.
struct PushButtonParams {
  std::optional<std::string> image;
  float width = 0, height = 0, x = 0, y = 0;
  std::optional<std::string> shape;
  float radius = 0;
  std::string fillColor = "#ffffff", strokeColor = "#000000";  // hexadecimal texts
  float strokeWidth = 0;
  platform::Group* group = nullptr;
};

class SceneHelper {
 public:
  explicit SceneHelper(platform::Run& run) : run_(run) {}

  // The toolkit's immersive mode (Android only).
  void enterScene();
  // The button, or nullptr when neither an image that loads nor a circle is asked for. It
  // takes the touch focus on "began" and runs callback when that touch is released inside its
  // bounds; every touch is consumed.
  platform::ObjectPtr createPushButton(std::function<void()> callback, const PushButtonParams& params,
                                       platform::Folder folder = platform::Folder::Resource);
  // Without a folder: a w x h rectangle of the colour `name` ("#rrggbb") at the screen's
  // centre; with one: the image `name` of that folder covering w x h there (nullptr when it
  // does not load). Not inserted anywhere.
  platform::ObjectPtr createSceneBackground(const std::string& name,
                                            std::optional<platform::Folder> folder = std::nullopt);

  // Opens the target's house-ad link (the target's fields["app"]), behind the parental gate
  // while it is on, else after the "click" sound; then clears "nativeAdShownThisSession" and
  // reports house_ad_click("focused", package, creative). Consumes the event.
  bool onFocusedAppClick(platform::Event& event);
  // Goes to the more-games scene, behind the gate or after the "click" sound. Consumes the event.
  bool onMoreGames(platform::Event& event);
  // The promotion panel at its origin (neither scaled nor placed), or nullptr without a house
  // ad. A tap opens the app for a focused record or one with a true direct_link, else the
  // more-games scene.
  platform::GroupPtr createCrossPromoGroup();

 private:
  platform::Run& run_;
};

}  // namespace tamsel
