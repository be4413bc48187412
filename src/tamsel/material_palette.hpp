#pragma once
// The palette of the colour choosers, "tamsel/material-colors.json": colour families, each a
// map from shade key to colour text, kept in file order with each family's shades sorted.
#include <string>
#include <vector>

#include "platform/run.hpp"

namespace tamsel {

struct PaletteFamily {
  std::string name;
  std::vector<std::string> colors;  // colour texts in shade order
};

// The order of shade keys: keys of digits only by their value, then keys whose text after the
// first character is digits only by that number ("A100"), then the rest as texts; ties by
// text. It orders 50 ... 900, A100 ... A700 as usual and, unlike comparing each pair by
// whichever rule fits it, is a strict weak ordering on any set of keys.
bool shadeKeyLess(const std::string& a, const std::string& b);

// The palette's families in file order. A missing or unreadable file, a family that is not a
// map of texts, and a shade that is not a colour text are logged under `tag` and left out.
std::vector<PaletteFamily> loadPalette(platform::Run& run, const std::string& tag);

}  // namespace tamsel
