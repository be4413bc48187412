// How to add a host to the mode gallery:
//
// 1. Write ONE file src/scenes/gallery/<id>.cpp with a class derived from scenes::gallery::Host
//    (host.hpp). The base gives it the scene "scenes.gallery.<id>" with a title, the
//    `gallery_back` button and the back key (both return to "scenes.gallery"), a status line
//    (note()), the tween owner tweens() tagged with the scene's name, and the hide rule: on hide
//    it calls your cleanUp() (run the mode's own clean-up there) and then removes every
//    top-level object put on the stage while the host was shown, so a dump of the gallery shows
//    none of them. Lay the demo out in build(view, area); start timers in start().
//    End the file with GALLERY_DEFINE_HOST(<id>, YourClass) inside namespace scenes::gallery.
// 2. Add ONE line to the list below: GALLERY_HOST(<id>, "Label", "Section"). The id is a C++
//    identifier (lower case, words joined by "_"); the section is the heading it is listed under.
//
// The gallery and its hosts exist in the simulator only; no game code goes through them.
#include "scenes/gallery/catalogue.hpp"

#include "scenes/gallery/host.hpp"

namespace scenes::gallery {

// The factory of a host is declared here, at its one use, and defined by GALLERY_DEFINE_HOST.
#define GALLERY_HOST(ID, LABEL, SECTION)                                      \
  Entry {                                                                     \
    #ID, LABEL, SECTION, [](platform::Run& run) {                             \
      std::unique_ptr<platform::Scene> makeHost_##ID(platform::Run&);         \
      return makeHost_##ID(run);                                              \
    }                                                                         \
  }

const std::vector<Entry>& catalogue() {
  static const std::vector<Entry> entries = {
      GALLERY_HOST(push_drag, "Push and drag", "Toolkit"),
      GALLERY_HOST(gestures, "Gestures", "Toolkit"),
      GALLERY_HOST(glitter, "Glitter", "Toolkit"),
      GALLERY_HOST(emitter, "Emitter", "Toolkit"),
      GALLERY_HOST(trays, "Trays", "Toolkit"),
      GALLERY_HOST(toolkit_buttons, "Buttons and texts", "Toolkit"),
      GALLERY_HOST(toolkit_promo, "Promotion builders", "Toolkit"),
      GALLERY_HOST(reward_notice, "Reward notice", "Toolkit"),
      GALLERY_HOST(consent, "Consent popup", "Toolkit"),
      GALLERY_HOST(pause_menu, "Pause menu", "Toolkit"),
      GALLERY_HOST(settings_page, "Settings page", "Toolkit"),
      GALLERY_HOST(code_gate, "Code-drawn gate", "Toolkit"),
      GALLERY_HOST(code_settings, "Code-drawn settings", "Toolkit"),
      GALLERY_HOST(reward_particles, "Reward particles", "Toolkit"),
      GALLERY_HOST(multi_scroll, "Multi-row page", "Toolkit"),
      GALLERY_HOST(pack_picker, "Pack picker", "Toolkit"),
      GALLERY_HOST(promotion_panel, "Promotion panel", "Promotion"),
      GALLERY_HOST(daily_picture, "Daily picture", "Promotion"),
      GALLERY_HOST(memo, "Memo", "Game modes"),
      GALLERY_HOST(flash_cards, "Flash cards", "Game modes"),
      GALLERY_HOST(flash_cards_autoplay, "Flash cards, autoplay", "Game modes"),
      GALLERY_HOST(pixel_painting, "Pixel painting", "Painting"),
      GALLERY_HOST(colours, "Colours", "Painting"),
      GALLERY_HOST(game_data, "Game data", "Painting"),
      GALLERY_HOST(peg_puzzle, "Peg puzzle", "Puzzles"),
      GALLERY_HOST(peg_menu, "Peg menu", "Puzzles"),
      GALLERY_HOST(paged_menus, "Paged menus", "Puzzles"),
      GALLERY_HOST(tiles_drag, "Tiles: drag", "Puzzles"),
      GALLERY_HOST(tiles_swap, "Tiles: swap", "Puzzles"),
      GALLERY_HOST(tiles_rotate, "Tiles: rotate", "Puzzles"),
      GALLERY_HOST(prototypes, "Prototypes", "Puzzles"),
      GALLERY_HOST(jigsaw, "Jigsaw", "Puzzles"),
  };
  return entries;
}

}  // namespace scenes::gallery
