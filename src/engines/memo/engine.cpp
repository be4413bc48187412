/*
 * Lays out a memory board and judges the pairs turned on it. create clears the old board, shuffles
 * the places and fills them with two cards per object; the cards then call back into canFlip
 * before turning and flipped after landing. No list of turned cards is stored: flipping() derives
 * it from the cards' own flags whenever the rule is applied. A match marks both cards, informs the
 * timer manager and, once every card is matched, calls onComplete. The icon methods are separate
 * and need no board.
 */
#include "engines/memo/engine.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engines/memo/config.hpp"
#include "engines/memo/layout.hpp"
#include "engines/memo/popups/pause.hpp"
#include "engines/memo/timer_manager.hpp"
#include "platform/display/display.hpp"
#include "tamsel/configuration/state.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/sound/sound.hpp"
#include "tamsel/ui/ui.hpp"

namespace engines::memo {

using platform::Json;

namespace {

constexpr float kIconTilt = 25;  // degrees

std::string text(const Json& record, const char* key) {
  const Json* v = platform::member(record, key);
  return v && v->is_string() ? v->get<std::string>() : std::string();
}

}  // namespace

// Loads the configuration now, so a missing memo entry throws here and not at the first board.
Engine::Engine(platform::Run& run) : run_(run) { run.use<Config>(); }

Engine::~Engine() { destroy(); }

void Engine::create(const platform::GroupPtr& gameGroup, EngineCallbacks callbacks) {
  run_.use<TimerManager>().reset();
  destroy();
  callbacks_ = std::move(callbacks);
  gameGroup_ = gameGroup;
  auto& g = run_.use<tamsel::Globals>();
  auto& config = run_.use<Config>();
  const Board board = config.getBoard();
  const CardSize box = boardBox(g.w, g.h);
  BoardLayout layout = getLayout(board.items, box.width, box.height, 1.0f, &run_);
  // Cards are made pair by pair, so the shuffled places are what separates the two cards of a
  // pair.
  std::shuffle(layout.positions.begin(), layout.positions.end(), config.shuffleGenerator());
  // Without a group the call ends here, with the old board already removed and no new cards made.
  if (!gameGroup) return;
  gameGroup->x = gameGroup->y = 0;
  createCards(*gameGroup, layout.positions, layout.size.width, layout.size.height);
  // Centred on the cards it holds: a board with fewer objects than places leaves gaps.
  platform::Bounds b = gameGroup->localBounds();
  if (!b.empty()) {
    // Moves the middle of the cards' bounds to the screen's centre: bounds from 0 to 300 and a
    // centre of 240 give x = 240 - 150 = 90.
    gameGroup->x = g.centerX - (b.xMin + b.xMax) / 2;
    gameGroup->y = g.centerY - (b.yMin + b.yMax) / 2;
  }
  run_.use<tamsel::Logger>().debug(TAG, "board", board.items, "cards", cards_.size());
}

void Engine::createCards(platform::Group& group, const std::vector<platform::Point>& positions, float width,
                         float height) {
  auto& config = run_.use<Config>();
  auto& state = run_.use<tamsel::configuration::State>();
  std::vector<Json*> objects = config.getCards();
  CardSettings settings;
  settings.width = width;
  settings.height = height;
  // Only a stored JSON true turns the mode on; a missing or different value leaves it off.
  settings.isToddlerMode = state.get(tamsel::configuration::State::Keys::TODDLER_MODE) == Json(true);
  settings.type = config.getType();
  settings.colors = config.getColors();
  // The backs show the first object of the shuffled selection, so their picture can change with
  // each board.
  settings.shadowImage = objects.empty() ? std::string() : text(*objects.front(), "image");

  CardCallbacks callbacks;
  // The callbacks hold a plain pointer to the engine. Its destructor destroys the cards, and a
  // destroyed card's hop completions no longer call back.
  callbacks.canFlip = [this] { return canFlip(); };
  callbacks.flipped = [this](Card& c) { flipped(c); };
  callbacks.flippedBack = [](Card&) {};
  for (Json* object : objects) {
    for (int num = 1; num <= 2; ++num) {
      (*object)["num"] = num;
      // Both cards get the same id, which is what isMatch compares; num only tells them apart by
      // name.
      CardObject obj{(*object)["id"], text(*object, "image"), num};
      auto card = Card::create(run_, settings, obj, callbacks);
      group.insert(card->card());
      cards_.push_back(std::move(card));
    }
  }
  // Stops at the shorter list: 5 objects on a 12-card board make 10 cards and leave 2 places
  // empty.
  for (size_t i = 0; i < cards_.size() && i < positions.size(); ++i) {
    cards_[i]->card()->x = positions[i].x;
    cards_[i]->card()->y = positions[i].y;
  }
}

void Engine::destroy() {
  // Destroyed explicitly because clear() only drops this list's references, and a card held
  // elsewhere would keep its display group.
  for (auto& c : cards_) c->destroy();
  cards_.clear();
}

platform::GroupPtr Engine::pause(const popups::PopupCallbacks& callbacks) {
  return run_.use<popups::PausePopup>().create(callbacks);
}

void Engine::changeToddlerMode(bool isOn) {
  for (auto& c : cards_) c->changeToddlerMode(isOn);
}

std::vector<std::shared_ptr<Card>> Engine::flipping() const {
  std::vector<std::shared_ptr<Card>> out;
  for (auto& c : cards_)
    if (c->isFlipping()) out.push_back(c);
  return out;
}

// Cards still hopping count as well, so a third card is refused until the two have matched or
// landed face down again.
bool Engine::canFlip() const { return flipping().size() < 2; }

void Engine::flipped(Card& card) {
  auto& timers = run_.use<TimerManager>();
  timers.flip(card.shared_from_this());
  // isMatch also plays the sound, so it runs only once the timer manager reports ready.
  if (timers.isReady() && isMatch()) doMatch();
}

bool Engine::isMatch() {
  auto up = flipping();
  // With fewer than two cards turned there is nothing to judge, and no sound is played.
  if (up.size() != 2) return false;
  auto& sound = run_.use<tamsel::sound::Sound>();
  // The ids are compared as JSON values, so the number 1 and the string "1" are different ids.
  if (up[0]->getId() != up[1]->getId()) {
    sound.loadAndPlaySound("memory", "not_match");
    return false;
  }
  sound.loadAndPlaySound("memory", "match");
  return true;
}

void Engine::doMatch() {
  // flipping() returns a separate list, so match() can clear the flags during the loop without
  // disturbing it.
  for (auto& c : flipping()) c->match();
  run_.use<TimerManager>().match();
  bool done = std::all_of(cards_.begin(), cards_.end(), [](const auto& c) { return c->isMatched(); });
  // Called last, when this method has finished with cards_, so the callback may replace the board.
  if (done && callbacks_.onComplete) callbacks_.onComplete();
}

platform::GroupPtr Engine::createEngineSelectionCard(const std::string& image) {
  const float side = run_.use<tamsel::Globals>().h / 8;
  auto card = platform::newGroup();
  auto plate = platform::newRoundedRect(card.get(), 0, 0, side, side, 4);
  plate->fill = platform::paintFromHex(ICON_COLOR);
  plate->setStrokeColor(1, 1, 1);
  plate->strokeWidth = 1;
  // A picture that cannot be loaded leaves the bare plate. With a screen height of 320 the plate
  // is 40 wide and the picture 32.
  if (auto picture = run_.runtime().display().newImage(card.get(), image))
    tamsel::ui::UI::resize(*picture, 0.8f * side, 0.8f * side);
  else
    run_.use<tamsel::Logger>().error(TAG, "cannot load the icon picture", image);
  return card;
}

platform::GroupPtr Engine::createEngineIcon() {
  auto icon = platform::newGroup();
  std::vector<Json> objects = run_.use<Config>().getRandomImages();
  const float side = run_.use<tamsel::Globals>().h / 8;
  const float tilt = kIconTilt * std::numbers::pi_v<float> / 180;
  const float turned = side * (std::cos(tilt) + std::sin(tilt));  // the bounds of a turned square
  for (size_t i = 0; i < objects.size(); ++i) {
    auto card = createEngineSelectionCard(text(objects[i], "image"));
    icon->insert(card);
    card->rotation = i == 0 ? -kIconTilt : kIconTilt;
    // For a side of 40, turned is about 53.2, so the cards sit at -26.6 and 21.6 and their bounds
    // overlap by 5 units. A single object gives the left card alone.
    card->x = i == 0 ? -turned / 2 : turned / 2 - 5;
  }
  return icon;
}

}  // namespace engines::memo
