/*
 * Keeps one tile board alive for a host and replaces it whole whenever something changes. Picture,
 * size and variant are not passed to build but read there from the level list, the data manager
 * and the globals, so each operation first stores its change and then goes through onRestart. The
 * host's callbacks are kept and handed to every new board.
 */
#include "engines/tile_puzzle/Engine.hpp"

#include "engines/tile_puzzle/Levels.hpp"
#include "tamsel/DataManager.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"

namespace engines::tile_puzzle {

namespace {

constexpr int kPositions = static_cast<int>(Engine::SIZES.size());

}  // namespace

// The level list is mandatory: loading the engine loads it, and stops without the entry.
Engine::Engine(platform::Run& run) : run_(run) { run.use<Levels>(); }

int Engine::storedPosition() {
  platform::Json stored = run_.use<tamsel::DataManager>().get(kEntity, kSizeKey);
  // A missing value, a value of another type and a position outside 1 to 6 all give 0, so callers
  // need to test for that one case only.
  if (!stored.is_number_integer()) return 0;
  int p = stored.get<int>();
  return p >= 1 && p <= kPositions ? p : 0;
}

void Engine::create(const CreateOptions& options, const platform::GroupPtr& grp, Callbacks callbacks) {
  // The level must be set before build, which asks for the current level's image.
  run_.use<Levels>().setLevelByName(options.levelIndex, options.category);
  parent_ = grp;
  callbacks_ = std::move(callbacks);
  build();
}

void Engine::build() {
  auto& logger = run_.use<tamsel::Logger>();
  logger.log(TAG, "onCreate");
  // Stores position 1 when there is no valid one, so that the index below does not become -1.
  // Position 3, for example, gives SIZES[2], 4 rows.
  if (storedPosition() == 0) run_.use<tamsel::DataManager>().set(kEntity, kSizeKey, 1);
  group_ = platform::newGroup(parent_.get());
  group_->name = "tile_engine";
  const int rows = SIZES[static_cast<size_t>(storedPosition() - 1)];
  Options options;
  options.image = run_.use<Levels>().getCurrentLevelImage();
  options.path = run_.runtime().files().resourceDir();
  options.numRows = options.numColumns = rows;
  options.group = group_;
  const platform::Json& type = run_.use<tamsel::Globals>().currentGameType;
  // Without an integer game type the number is 0, for which the board starts no variant.
  options.type = type.is_number_integer() ? type.get<int>() : 0;
  options.callbacks = callbacks_;
  board_ = run_.use<Board>().init(options);
  board_->help(false);
}

void Engine::next() {
  run_.use<Levels>().nextLevel();
  onRestart();
}

void Engine::previous() {
  run_.use<Levels>().previousLevel();
  onRestart();
}

int Engine::size(bool up) {
  int p = storedPosition();
  // With nothing valid stored, up starts at the smallest size and down at the largest. Otherwise
  // the ends join: up from position 6 (7 rows) gives position 1 (2 rows).
  if (p == 0) p = up ? 1 : kPositions;
  else if (up) p = p >= kPositions ? 1 : p + 1;
  else p = p <= 1 ? kPositions : p - 1;
  // Stored before the restart, because build reads the size back from there.
  run_.use<tamsel::DataManager>().set(kEntity, kSizeKey, p);
  onRestart();
  return SIZES[static_cast<size_t>(p - 1)];
}

int Engine::getSize() {
  int p = storedPosition();
  return SIZES[static_cast<size_t>((p == 0 ? 1 : p) - 1)];
}

void Engine::help(bool on) {
  if (board_) board_->help(on);
}

bool Engine::isHelpOn() const { return board_ && board_->isHelpOn(); }

void Engine::onRestart() {
  // The old group has to go first, since build overwrites group_ and the old one could no longer
  // be reached from here.
  if (group_) group_->removeSelf();
  build();
  if (callbacks_.onRestart) callbacks_.onRestart();
}

void Engine::onWin() {
  if (callbacks_.onWin) callbacks_.onWin();
}

}  // namespace engines::tile_puzzle
