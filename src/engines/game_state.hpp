#pragma once
// engines.game_state: a game's levels, achievements and objects, each entry a table with a
// completion flag, a score and a hidden flag, kept in "gameData.json" in the application-support
// folder. The store owns its tables: `get` answers the entry itself, so a change made through
// it is what the next `get` and the next write see.
//
// The file is written when the application is suspended or exits, and only once `init` has
// run: before that the store is empty and a write would replace the saved game with nothing.
#include "platform/events.hpp"
#include "platform/json.hpp"
#include "platform/run.hpp"

namespace engines {

using platform::Json;

class GameState {
 public:
  static constexpr const char* kFile = "gameData.json";
  static constexpr const char* kTag = "GameState";

  explicit GameState(platform::Run& run);
  ~GameState();
  GameState(const GameState&) = delete;
  GameState& operator=(const GameState&) = delete;

  // Loads the store from gameData.json (application support, else documents). Without a
  // readable file, or with one that is not an object of tables (logged as a warning), a new
  // store is made from the three tables (null leaves that part absent): every entry that is a
  // table gets completed = false, score = 0 and hidden = false unless its hidden is true.
  void init(Json levels, Json achievements, Json objects);
  // The entry `key` of part `name` (a list takes a number counting from 1, a map a text);
  // nullptr when the part is absent or not a table, or the entry is absent.
  Json* get(const std::string& name, const Json& key);
  // Stores value as entry `key` of part `name` when that part is a table; otherwise nothing.
  // A list grows by one when key is one past its end.
  void set(const std::string& name, const Json& key, Json value);
  // Writes the store now (what a suspend does); false before init or when the file cannot be written.
  bool save();

  bool initialised() const { return initialised_; }
  const Json& store() const { return store_; }

 private:
  platform::Run& run_;
  Json store_ = Json::object();
  bool initialised_ = false;
  platform::ListenerId listener_ = 0;
};

}  // namespace engines
