/*
 * Encodes text for addresses and form bodies, and tests an address's scheme against a fixed list.
 * The two public encoders share encode and differ only in the punctuation they let through;
 * formBody builds on the stricter one. The scheme test lower-cases the scheme first, so the list
 * needs only one spelling of each.
 */
#include "platform/net/url.hpp"

#include <array>

namespace platform::net {

namespace {

bool isAsciiAlnum(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string encode(std::string_view text, std::string_view keep) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  // Three characters fit any escaped byte; a line feed takes six, "%0D%0A", and may make the
  // string grow.
  out.reserve(text.size() * 3);
  auto escape = [&](unsigned char c) {
    out += '%';
    out += hex[c >> 4];
    out += hex[c & 0x0F];
  };
  for (char ch : text) {
    // Unsigned, since a negative char would index outside the hex table; byte 0xE9 becomes "%E9".
    auto c = static_cast<unsigned char>(ch);
    if (c == '\n') {
      escape('\r');
      escape('\n');
    } else if (c == ' ') {
      out += '+';
    } else if (isAsciiAlnum(c) || keep.find(ch) != std::string_view::npos) {
      out += ch;
    } else {
      escape(c);
    }
  }
  return out;
}

}  // namespace

std::string url_encode(std::string_view text) { return encode(text, "-_.~"); }

std::string formValueEncode(std::string_view text) { return encode(text, ""); }

std::string formBody(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string body;
  for (const auto& [key, value] : fields) {
    // Fields a="x y", b="" and c="1-2" give "a=x+y&c=1%2D2&".
    if (value.empty()) continue;
    body += key;
    body += '=';
    body += formValueEncode(value);
    body += '&';
  }
  return body;
}

std::string schemeOf(std::string_view url) {
  size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  std::string scheme;
  for (size_t i = 0; i < colon; ++i) {
    auto c = static_cast<unsigned char>(url[i]);
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    // Digits and "+-." count only after the first character, so "1a:" has no scheme.
    bool ok = letter || (i > 0 && (isAsciiAlnum(c) || c == '+' || c == '-' || c == '.'));
    if (!ok) return {};
    scheme += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return scheme;
}

bool isAllowedExternalScheme(std::string_view url) {
  static const std::array<std::string_view, 6> allowed = {"http", "https", "market",
                                                          "amzn", "itms-apps", "itms"};
  std::string scheme = schemeOf(url);
  for (auto s : allowed)
    if (scheme == s) return true;
  return false;
}

}  // namespace platform::net
