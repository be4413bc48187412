/*
 * Turns the makerServer setting into request addresses and supplies the form body and headers of
 * an error report; it sends nothing itself. The constructor checks the setting once and stores it
 * with a closing slash, and the address builders append their paths to that base. While the base
 * is unset they answer no value, so callers must test the result. The report's body and headers
 * are static and do not depend on the setting.
 */
#include "tamsel/maker_server.hpp"

#include <cctype>

#include "platform/files.hpp"
#include "platform/net/http.hpp"
#include "platform/net/url.hpp"

namespace tamsel {

using platform::net::url_encode;

namespace {

// The cast to unsigned char matters: std::tolower is undefined for negative char values, which
// non-ASCII bytes can be.
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

MakerServer::MakerServer(platform::Run& run) {
  const platform::Json* v = platform::member(run.runtime().settings(), "makerServer");
  if (!v || !v->is_string() || v->get<std::string>().empty()) return;
  std::string base = v->get<std::string>();
  std::string scheme = platform::net::schemeOf(base);
  if (scheme != "http" && scheme != "https") {
    run.runtime().console("makerServer setting ignored: not an http or https address");
    return;
  }
  // The builders append relative paths directly, so a base ending in "/app" must become "/app/" or
  // "house.php" would run into it.
  if (base.back() != '/') base += '/';
  base_ = base;
}

std::optional<std::string> MakerServer::houseUrl(const std::string& platformName, const std::string& packageName,
                                                  const std::string& language, bool onSimulator) const {
  if (!base_) return std::nullopt;
  return *base_ + "house.php?m=" + url_encode(platformName) + "&p=1&pn=" + url_encode(packageName) +
         "&l=" + url_encode(lower(language)) + "&c=" + (onSimulator ? "1" : "0");
}

std::optional<std::string> MakerServer::freeLevelListUrl(const std::string& packageName) const {
  // The name enters the path twice without URL encoding, so this check is what keeps path
  // separators out.
  if (!base_ || !platform::isPlainName(packageName)) return std::nullopt;
  std::string name = lower(packageName);
  return *base_ + "FreeLevel/" + name + "/" + name + ".json";
}

bool MakerServer::isOwnAddress(const std::string& url) const {
  if (!base_) return false;
  auto host = platform::net::hostOf(url);
  // Two empty optionals compare equal, so the host must be present before the comparison counts as
  // a match.
  return host && host == platform::net::hostOf(*base_);
}

std::optional<std::string> MakerServer::errorReportUrl() const {
  if (!base_) return std::nullopt;
  return *base_ + "submit_error.php";
}

std::string MakerServer::errorReportBody(const ErrorReportFields& f) {
  return platform::net::formBody({{"platform", f.platform},
                                  {"package_name", f.package_name},
                                  {"android_version", std::to_string(f.android_version)},
                                  {"app_version", std::to_string(f.app_version)},
                                  {"short_description", f.short_description},
                                  {"long_description", f.long_description},
                                  {"locale", f.locale}});
}

const std::map<std::string, std::string>& MakerServer::errorReportHeaders() {
  static const std::map<std::string, std::string> headers = {
      {"Content-Type", "application/x-www-form-urlencoded"}, {"Accept-Language", "en-US"}};
  return headers;
}

}  // namespace tamsel
