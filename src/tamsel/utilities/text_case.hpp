#pragma once
// tamsel.utilities.text_case: upper case for UTF-8 texts of the game's languages: ASCII and the
// Latin letters with accents (å, ä, ö, é, ñ, ß stays), so "häst" becomes "HÄST". Other
// characters are kept as they are.
#include <string>
#include <string_view>

namespace tamsel::utilities {

std::string upperCase(std::string_view utf8);

}  // namespace tamsel::utilities
