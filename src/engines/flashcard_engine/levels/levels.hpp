#pragma once
// engines.flashcard_engine.levels.levels: the flash-card engine's copy of the package level
// lists: the same lists, taking the jigsaw's difficulty rows only when the global appSettings is
// of type "jigsaw" (otherwise the configuration's own rows stay as they are, without ids).
#include "tamsel/levels/levels.hpp"

namespace engines::flashcard_engine::levels {

class Levels : public tamsel::levels::Levels {
 public:
  explicit Levels(platform::Run& run) : tamsel::levels::Levels(run, Variant::Flashcard) {}
};

}  // namespace engines::flashcard_engine::levels
