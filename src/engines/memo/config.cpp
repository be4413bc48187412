/*
 * Loads the memo entry, filters it once and then serves boards, cards and colours from it. The
 * constructor keeps only objects with an id and a picture and boards with a known grid, and writes
 * both lists back into the shared entry. Later calls rely on that filtering and read card counts
 * unchecked. The current board selects how many objects getCards hands out, and the board setters
 * all pass through setBoardFromIndex.
 */
#include "engines/memo/config.hpp"

#include <algorithm>
#include <cmath>

#include "engines/memo/layout.hpp"
#include "tamsel/assert.hpp"
#include "tamsel/configuration/app.hpp"
#include "tamsel/logger.hpp"

namespace engines::memo {

using platform::member;

namespace {

// A missing key and a value that is not a string both give an empty string, so callers need one
// test only.
std::string text(const Json& record, const char* key) {
  const Json* v = member(record, key);
  return v && v->is_string() ? v->get<std::string>() : std::string();
}

}  // namespace

Config::Config(platform::Run& run) : run_(run) {
  auto& logger = run.use<tamsel::Logger>();
  entry_ = run.use<tamsel::configuration::App>().getEngineConfig("memo");
  if (!entry_ || !entry_->is_object()) tamsel::assertionFailure("configuration/app.json has no engine of type \"memo\"");

  std::string prefix;
  if (const Json* paths = member(entry(), "paths")) prefix = text(*paths, "objects");
  Json objects = Json::array();
  if (const Json* list = member(entry(), "objects"); list && list->is_array()) {
    for (const Json& o : *list) {
      const Json* id = member(o, "id");
      // The picture is tested before the folder is put in front of it; afterwards a missing name
      // would no longer look empty.
      if (!id || id->is_null() || text(o, "image").empty()) {
        logger.error(TAG, "memo object without an id or an image left out", o);
        continue;
      }
      Json object = o;
      object["image"] = prefix + text(o, "image");
      objects.push_back(std::move(object));
    }
  }
  // Logged but not fatal: getCards then hands out fewer objects than the board has room for.
  if (objects.size() < 2) logger.error(TAG, "the memo entry needs at least two objects; it has", objects.size());
  entry()["objects"] = std::move(objects);

  // A board whose count has no grid would have no rows or columns to divide by.
  if (const Json* list = member(entry(), "boards"); list && list->is_array()) {
    for (const Json& b : *list) {
      const Json* items = member(b, "items");
      // The order matters: the integer check guards get<int>(), and the grid lookup sees integers
      // only. The other methods read "items" without checking because of this test.
      if (!items || !items->is_number_integer() || !calculateNumRowsColumns(items->get<int>())) {
        logger.error(TAG, "memo board left out: its card count is not one of 6, 12, 16, 20, 30, 48", b);
        continue;
      }
      boards_.push_back(b);
    }
  }
  if (boards_.empty())
    tamsel::assertionFailure("the memo boards of configuration/app.json have no board of 6, 12, 16, 20, 30 or 48 cards");
  entry()["boards"] = boards_;
  if (current_.index == 0) setBoardFromIndex(1);
  logger.log(TAG, "config", entry());
}

std::string Config::getType() const { return text(entry(), "type"); }

std::mt19937& Config::shuffleGenerator() {
  auto& rt = run_.runtime();
  // A seed option of 0 counts as no seed. The generator is then seeded again on each call, so
  // fetch it once per shuffle, not once per draw.
  if (rt.options().seed == 0) rt.seedRandom(static_cast<std::uint32_t>(std::floor(rt.epochSeconds())));
  return rt.random();
}

const Json& Config::getColors() {
  Json& colors = entry()["colors"];
  // A missing or malformed colours record becomes an empty object, so the key lookups below cannot
  // fail on its type.
  if (!colors.is_object()) colors = Json::object();
  Json& backs = colors["back_background"];
  // The list is shuffled on each call, so the back colour can change from board to board. Without
  // a list, back_color is left as it was.
  if (backs.is_array() && !backs.empty()) {
    std::shuffle(backs.begin(), backs.end(), shuffleGenerator());
    colors["back_color"] = backs.front();
  } else {
    run_.use<tamsel::Logger>().error(TAG, "the memo colours list no back_background");
  }
  return colors;
}

std::vector<Json*> Config::getCards() {
  Json& objects = entry()["objects"];
  std::shuffle(objects.begin(), objects.end(), shuffleGenerator());
  // Each object fills two cards, so a board of 12 takes 6 objects. The max keeps a negative count
  // from turning into a huge unsigned number.
  size_t count = std::min(objects.size(), static_cast<size_t>(std::max(current_.items, 0) / 2));
  std::vector<Json*> cards;
  // These pointers lead into the entry's own array: writes through them change the configuration,
  // and the next shuffle puts other objects behind them.
  for (size_t i = 0; i < count; ++i) cards.push_back(&objects[i]);
  return cards;
}

// Stepping past an end is left to setBoardFromIndex: with three boards, 1 - 1 = 0 becomes 3, and 3
// + 1 = 4 becomes 1.
void Config::prevBoard() { setBoardFromIndex(currentPlace() - 1); }
void Config::nextBoard() { setBoardFromIndex(currentPlace() + 1); }

int Config::currentPlace() const {
  for (size_t i = 0; i < boards_.size(); ++i)
    if (boards_[i]["items"].get<int>() == current_.items) return static_cast<int>(i) + 1;
  return current_.index;
}

std::string Config::getCardsImageString() const {
  const Json* paths = member(entry(), "paths");
  return (paths ? text(*paths, "base") : std::string()) + "/cards.png";
}

std::vector<Json> Config::getRandomImages() {
  std::vector<Json> copy(entry()["objects"].begin(), entry()["objects"].end());
  std::shuffle(copy.begin(), copy.end(), run_.runtime().random());
  if (copy.size() > 2) copy.resize(2);
  return copy;
}

void Config::setBoard(int items, const std::string&) {
  for (size_t i = 0; i < boards_.size(); ++i)
    if (boards_[i]["items"].get<int>() == items) return setBoardFromIndex(static_cast<int>(i) + 1);
}

void Config::setBoardFromIndex(int index) {
  const int count = static_cast<int>(boards_.size());
  if (index < 1) index = count;
  if (index > count) index = 1;
  // In range because the constructor refuses an empty board list and the two lines above bring the
  // index into 1 to count.
  const Json& b = boards_[index - 1];
  current_ = {b["items"].get<int>(), text(b, "name"), index};
}

}  // namespace engines::memo
