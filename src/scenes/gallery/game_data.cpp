// Gallery host "game_data": the game-data store with three levels, one achievement and the
// objects of a small quiz. Buttons complete the next level, raise the first level's score and
// ask the quiz whether an apple and a stone are correct answers; the store is written when the
// application is suspended or exits, so what was done shows again after a restart.
#include <functional>
#include <memory>
#include <string>

#include "engines/game_state.hpp"
#include "engines/quiz.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"
#include "scenes/gallery/host.hpp"
#include "tamsel/fonts/fonts.hpp"

namespace scenes::gallery {

namespace {

using platform::Json;

// Sets the number of records put in the store, the number of text lines and the bound of each loop
// over levels, so these stay in step.
constexpr int kLevels = 3;

// Reads a level's score without changing the record. A null level, a missing score or one that is
// not stored as an integer gives 0, so a level that holds only its id shows "score 0".
int scoreOf(const Json* level) {
  const Json* score = level ? platform::member(*level, "score") : nullptr;
  return score && score->is_number_integer() ? score->get<int>() : 0;
}

class GameDataHost : public Host {
 public:
  using Host::Host;

 protected:
  void build(platform::Group& view, const platform::Bounds& area) override {
    // The store must be filled before show() runs at the end of build, since the text lines are
    // read from it. Each record starts with just an id; "completed" and "score" are added to it
    // later by the button actions.
    auto& store = run_.use<engines::GameState>();
    Json levels = Json::array();
    for (int i = 1; i <= kLevels; ++i) levels.push_back({{"id", "level" + std::to_string(i)}});
    store.init(std::move(levels), Json{{"firstWin", {{"hidden", true}}}}, Json{{"apple", {{"points", 1}}}});
    run_.use<engines::Quiz>().newQuiz(
        Json{{"apple", {{"correctAnswer", true}}}, {"stone", {{"correctAnswer", false}}}});

    float cx = (area.xMin + area.xMax) / 2, y = area.yMin + 40;
    button(view, "game_complete", "complete a level", cx, y, [this] { completeNext(); });
    // The y += 56 moves the running position on as each button is placed, so the four sit at yMin
    // + 40, 96, 152 and 208. The text lines below start 60 under the last one, at yMin + 268, 294
    // and 320.
    button(view, "game_score", "raise the score", cx, y += 56, [this] { raiseScore(); });
    button(view, "game_quiz_apple", "is an apple right?", cx, y += 56, [this] { ask("apple"); });
    button(view, "game_quiz_stone", "is a stone right?", cx, y += 56, [this] { ask("stone"); });
    auto& fonts = run_.use<tamsel::fonts::Fonts>();
    for (int i = 0; i < kLevels; ++i) {
      auto line = platform::newText(&view, "", cx, y + 60 + static_cast<float>(i) * 26, fonts.defaultFont, 16);
      line->name = "game_level_" + std::to_string(i + 1);
      line->setFillColor(0.15f, 0.15f, 0.2f);
      lines_[i] = line;
    }
    // Fills the lines, which were created empty, from whatever the store holds now.
    show();
  }

  void cleanUp() override {
    for (auto& l : lines_) l.reset();
  }

 private:
  void button(platform::Group& view, const std::string& name, const std::string& label, float x, float y,
              std::function<void()> action) {
    auto& fonts = run_.use<tamsel::fonts::Fonts>();
    auto b = platform::newGroup(&view);
    b->name = name;
    b->x = x;
    b->y = y;
    auto plate = platform::newRoundedRect(b.get(), 0, 0, 220, 40, 10);
    plate->fill = platform::paintFromHex("#5DA271");
    platform::newText(b.get(), label, 0, 0, fonts.defaultFont, 18);
    b->addEventListener(platform::EventType::Tap, [action = std::move(action)](platform::Event&) {
      action();
      return true;
    });
  }

  // Marks the first level not yet completed and stops there, so one tap completes one level. With
  // level 1 done, the loop skips it, sets level 2 and leaves level 3 for the next tap.
  void completeNext() {
    auto& store = run_.use<engines::GameState>();
    for (int i = 1; i <= kLevels; ++i) {
      Json* level = store.get("levels", i);
      // The order of the tests matters: the pointer and the object type are checked before the
      // member is looked up or written. The write goes through the pointer into the store's own
      // record, so nothing has to be put back.
      if (!level || !level->is_object() || platform::truthy(platform::member(*level, "completed"))) continue;
      (*level)["completed"] = true;
      note("level " + std::to_string(i) + " completed");
      show();
      return;
    }
    note("every level is completed");
  }

  void raiseScore() {
    Json* level = run_.use<engines::GameState>().get("levels", 1);
    if (!level || !level->is_object()) return;
    // A first tap gives 0 + 10 = 10 and the next 20, because the new value is written to the
    // record that scoreOf reads.
    int score = scoreOf(level) + 10;
    (*level)["score"] = score;
    note("level 1 scores " + std::to_string(score));
    show();
  }

  void ask(const std::string& id) {
    Json answer = run_.use<engines::Quiz>().isCorrect(id);
    note(id + (platform::truthy(answer) ? " is a correct answer" : " is not a correct answer"));
  }

  // Rewrites every line from the store rather than from remembered values, so it has to be called
  // after each change to a level. The lines count from 0 and the store's levels from 1, hence the
  // i + 1.
  void show() {
    auto& store = run_.use<engines::GameState>();
    for (int i = 0; i < kLevels; ++i) {
      if (!lines_[i]) continue;
      const Json* level = store.get("levels", i + 1);
      bool done = level && platform::truthy(platform::member(*level, "completed"));
      int score = scoreOf(level);
      lines_[i]->setText("level " + std::to_string(i + 1) + ": " + (done ? "completed" : "to do") + ", score " +
                         std::to_string(score));
    }
  }

  // Filled by build and emptied by cleanUp; show() skips an empty entry.
  std::shared_ptr<platform::Text> lines_[kLevels];
};

}  // namespace

GALLERY_DEFINE_HOST(game_data, GameDataHost)

}  // namespace scenes::gallery
