#pragma once
// engines.flashcard_engine.levels.levelClass: the framework's placeholder level type.
#include "tamsel/levels/levelClass.hpp"

namespace engines::flashcard_engine::levels {
using LevelClass = tamsel::levels::LevelClass;
}
