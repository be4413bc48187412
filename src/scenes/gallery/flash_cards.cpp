// Gallery hosts "flash_cards" and "flash_cards_autoplay": the cards of the flash-card level list
// in the full-screen slide view, swiped by hand or moving on by themselves after each card's
// sound. The two differ only in the autoplay flag, so they share this file.
#include "engines/flashcard_engine/flashcardSlideView.hpp"
#include "scenes/gallery/host.hpp"
#include "tamsel/levels/levels_flashcard.hpp"

namespace scenes::gallery {

namespace {

using engines::flashcard_engine::FlashcardSlideView;

class FlashCardsHost : public Host {
 public:
  FlashCardsHost(platform::Run& run, bool autoPlay) : Host(run), autoPlay_(autoPlay) {}

 protected:
  void build(platform::Group& view, const platform::Bounds&) override {
    auto& levels = run_.use<tamsel::levels::LevelsFlashcard>();
    levels.init();
    // The view completes its records in place; it gets a copy so the level list stays as stored.
    const platform::Json* list = levels.getLevels();
    cards_ = list ? *list : platform::Json::array();
    FlashcardSlideView::Options options;
    options.autoPlay = autoPlay_;
    view.insert(run_.use<FlashcardSlideView>().newView(cards_, options));
    note(std::to_string(cards_.size()) + (autoPlay_ ? " cards, moving on by themselves" : " cards: swipe left or right"));
  }

  void cleanUp() override {
    if (auto* slides = run_.find<FlashcardSlideView>()) {
      slides->cleanUp();
      slides->destroy();
    }
  }

 private:
  bool autoPlay_;
  platform::Json cards_;
};

class FlashCardsAutoplayHost : public FlashCardsHost {
 public:
  explicit FlashCardsAutoplayHost(platform::Run& run) : FlashCardsHost(run, true) {}
};

class FlashCardsManualHost : public FlashCardsHost {
 public:
  explicit FlashCardsManualHost(platform::Run& run) : FlashCardsHost(run, false) {}
};

}  // namespace

GALLERY_DEFINE_HOST(flash_cards, FlashCardsManualHost)
GALLERY_DEFINE_HOST(flash_cards_autoplay, FlashCardsAutoplayHost)

}  // namespace scenes::gallery
