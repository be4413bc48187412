/*
 * Reads the colour table from the resource folder and turns it into families whose colour texts
 * are in shade order. loadPalette first gathers the keys with valid colours, sorts them with
 * shadeKeyLess and then fetches their texts, so bad entries cost a log line and not the whole
 * palette.
 */
#include "tamsel/material_palette.hpp"

#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "platform/files.hpp"
#include "tamsel/logger.hpp"

namespace tamsel {

namespace {

constexpr const char* kFile = "tamsel/material-colors.json";

// False when nothing follows `from`, so neither an empty key nor a lone "A" counts as a number.
bool allDigits(const std::string& s, size_t from) {
  if (s.size() <= from) return false;
  return std::all_of(s.begin() + static_cast<long>(from), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// (class, number, text): 0 for digits only, 1 for a letter and digits, 2 for the rest.
std::tuple<int, double, const std::string&> sortKey(const std::string& k) {
  // This test must come first: "500" would also pass the next one, as class 1 with number 0. Very
  // long digit runs become infinity, which still orders, with the text deciding ties.
  if (allDigits(k, 0)) return {0, std::strtod(k.c_str(), nullptr), k};
  if (allDigits(k, 1)) return {1, std::strtod(k.c_str() + 1, nullptr), k};
  return {2, 0.0, k};
}

}  // namespace

bool shadeKeyLess(const std::string& a, const std::string& b) { return sortKey(a) < sortKey(b); }

std::vector<PaletteFamily> loadPalette(platform::Run& run, const std::string& tag) {
  auto& logger = run.use<Logger>();
  std::vector<PaletteFamily> out;
  auto palette = run.runtime().files().loadTable(kFile, platform::Folder::Resource);
  if (!palette || !palette->is_object()) {
    logger.error(tag, std::string("The palette ") + kFile + " is missing or not an object");
    return out;
  }
  for (auto& [name, shades] : palette->items()) {
    if (!shades.is_object()) {
      logger.error(tag, "Palette family " + name + " is not a map of shades");
      continue;
    }
    std::vector<std::string> keys;
    for (auto& [key, value] : shades.items()) {
      if (value.is_string() && platform::parseColor(value.get<std::string>())) keys.push_back(key);
      else logger.error(tag, "Palette shade " + name + "/" + key + " is not a colour text");
    }
    std::sort(keys.begin(), keys.end(), shadeKeyLess);
    // A family whose shades were all rejected is still added, with an empty colour list.
    PaletteFamily family{name, {}};
    for (auto& k : keys) family.colors.push_back(shades[k].get<std::string>());
    out.push_back(std::move(family));
  }
  return out;
}

}  // namespace tamsel
