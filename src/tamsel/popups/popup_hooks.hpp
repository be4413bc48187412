#pragma once
// tamsel.popups.popup_hooks (`PopupHooks`): what the popups need from modules beside them,
// as hooks the start-up code wires, and the keeping of open popups.
//
// Wiring (start-up): playSoundFile -> tamsel::sound::Sound::loadAndPlaySoundFile(file);
// playSound -> Sound::loadAndPlaySound(category, name); isMusicAvailable, loadAndPlayMusic,
// stopMusic -> the Sound operations of those names; handleTouchEvent may be pointed at the
// toolkit's handleTouchEvent. Unset sound hooks are silent, an unset isMusicAvailable answers
// false, and an unset handleTouchEvent uses the button rule built in here.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/object.hpp"
#include "platform/events.hpp"
#include "platform/run.hpp"

namespace tamsel::popups {

using TouchCallback = std::function<void(platform::Event&)>;

class PopupHooks {
 public:
  explicit PopupHooks(platform::Run& run);

  std::function<void(const std::string& file)> playSoundFile;
  std::function<void(const std::string& category, const std::string& name)> playSound;
  std::function<bool()> isMusicAvailable;
  std::function<void()> loadAndPlayMusic;
  std::function<void()> stopMusic;
  std::function<bool(platform::Event&, const TouchCallback&)> handleTouchEvent;

  // The hooks as the popups call them (an unset hook does nothing / answers false).
  void soundFile(const std::string& file);
  void sound(const std::string& category, const std::string& name);
  bool musicAvailable();
  void playMusic();
  void haltMusic();
  // A button's touch listener: handleTouchEvent when set, else buttonRule.
  bool buttonTouch(platform::Event& event, const TouchCallback& onRelease);

  // The layers of the sheet popups draw soft shadows that reach over their neighbours: a
  // layer made a button answers only where its own picture is at least half opaque.
  static constexpr float kPlateAlpha = 0.5f;
  static void pressOnPlate(const platform::ObjectPtr& layer);

  // The button rule: "began" takes the touch focus for the target (its field isFocus true);
  // a move off the target's drawn box (or plate) gives it up; "ended" while focused calls onRelease.
  // Phases of a touch the target does not hold answer false. Answers whether it handled it.
  bool buttonRule(platform::Event& event, const TouchCallback& onRelease);

  // Open popups are held here while their layers are on the screen (their layers' listeners
  // hold them weakly), so a caller may drop its handle; release when they close.
  void keep(std::shared_ptr<void> popup);
  void release(const void* popup);
  size_t keptCount() const { return kept_.size(); }

 private:
  platform::Run& run_;
  std::vector<std::shared_ptr<void>> kept_;
};

}  // namespace tamsel::popups
