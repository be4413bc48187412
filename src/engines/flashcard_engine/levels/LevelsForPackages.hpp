#pragma once
// engines.flashcard_engine.levels.LevelsForPackages: the framework's module itself (one
// instance per run, one file).
#include "tamsel/levels/LevelsForPackages.hpp"

namespace engines::flashcard_engine::levels {
using LevelsForPackages = tamsel::levels::LevelsForPackages;
}
