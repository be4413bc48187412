#pragma once
// Small helpers for addresses: form encoding of values and the scheme checks used before an
// address is handed to the system.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::net {

// URL form encoding for query values: line feeds become CR LF, every byte other than an ASCII
// letter, digit, blank, "-", "_", "." or "~" becomes "%XX" (upper-case hex), then blanks
// become "+". Never fails.
std::string url_encode(std::string_view text);

// The stricter encoding of form-posted values: like url_encode, but "-", "_", "." and "~" are
// escaped too (only letters, digits and blanks stay as they are).
std::string formValueEncode(std::string_view text);

// An application/x-www-form-urlencoded body: "key=value&" for each field in order, values
// through formValueEncode, keys as given; fields with an empty value are left out, so a
// non-empty body ends with "&".
std::string formBody(const std::vector<std::pair<std::string, std::string>>& fields);

// The scheme of an address, lower-cased ("https" for "HTTPS://x"); empty when the text does
// not start with a valid scheme followed by ":".
std::string schemeOf(std::string_view url);

// True when an address may be opened outside the app: http, https and the store schemes
// "market", "amzn", "itms-apps" and "itms". Everything else (file, javascript, intent, none)
// is refused.
bool isAllowedExternalScheme(std::string_view url);

}  // namespace platform::net
