/*
 * Collects facts about the device and the app into one form body, posts it to the maker's server
 * and logs the reply; two static helpers turn a failure message and its log history into text.
 * post_error logs the body before it looks up the address, so the log holds the report even when
 * nothing is sent. The reply comes later, in a callback that works from the run and not from this
 * object.
 */
#include "tamsel/analytics/submit_error.hpp"

#include "platform/net/http_service.hpp"
#include "tamsel/configuration/app.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/maker_server.hpp"

namespace tamsel::analytics {

using platform::Json;

namespace {

constexpr const char* kTag = "ErrorSubmitter";

// The range is tested before the cast, because converting a double that does not fit a long is
// undefined behaviour.
long numberOr1(const Json& v) {
  if (!v.is_number() || !platform::fitsInteger<long>(v.get<double>())) return 1;
  return static_cast<long>(v.get<double>());
}

Json replyRecord(const platform::net::Response& r) {
  Json out = {{"status", r.status}, {"isError", r.isError}, {"response", r.text}};
  if (!r.errorText.empty()) out["errorText"] = r.errorText;
  return out;
}

}  // namespace

SubmitError::SubmitError(platform::Run& run) : run_(run) {}

void SubmitError::post_error(const std::string& shortDescription, const std::string& longDescription) {
  auto& logger = run_.use<Logger>();
  auto& globals = run_.use<Globals>();
  auto& sys = run_.runtime().system();

  ErrorReportFields fields;
  fields.platform = globals.platform;
  try {
    Json pkg = run_.use<configuration::App>().getPackageName();
    if (pkg.is_string()) fields.package_name = pkg.get<std::string>();
  } catch (const std::exception& e) {
    // A report must still go out when the configuration is what failed.
    logger.warning(kTag, "no package name for the report:", e.what());
  }
  fields.android_version = numberOr1(sys.getInfo("androidApiLevel"));
  fields.app_version = numberOr1(sys.getInfo("androidAppVersionCode"));
  fields.short_description = shortDescription;
  fields.long_description = longDescription;
  fields.locale = globals.localeLanguageAndCountry;

  std::string body = MakerServer::errorReportBody(fields);
  logger.log(kTag, "About to send data:", body);
  auto url = run_.use<MakerServer>().errorReportUrl();
  if (!url) {
    logger.log(kTag, "No maker's server is set: the report is not sent");
    return;
  }
  auto& http = run_.runtime().service<platform::net::HttpService>().http();
  // The callback captures the run's address, so it does not depend on this SubmitError still
  // existing; the run itself must outlive the request.
  platform::Run* run = &run_;
  platform::net::Request req;
  req.method = platform::net::Method::Post;
  req.url = *url;
  req.headers = MakerServer::errorReportHeaders();
  req.body = std::move(body);
  req.sameHostRedirects = true;
  http.request(std::move(req), [run](const platform::net::Response& r) {
    // The logger is looked up when the reply comes; if the run has none by then, the reply is
    // dropped.
    auto* log = run->find<Logger>();
    if (!log) return;
    if (r.status == 200) log->log(kTag, "Success:", replyRecord(r));
    else log->warning(kTag, "Error:", replyRecord(r));
  });
}

std::string htmlEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // One pass over the source text: an ampersand written as part of an entity is not read again, so
  // nothing is escaped twice.
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string SubmitError::unhandledErrorReport(const std::string& message, const std::vector<std::string>& history) {
  std::string report = htmlEscape(message) + "\n\n<br><br>STACKTRACE: \n<ol>";
  for (auto it = history.rbegin(); it != history.rend(); ++it) report += "\n<li>" + htmlEscape(*it) + "</li>";
  return report + "</ol>";
}

std::string SubmitError::unhandledErrorText(const std::string& message, const std::vector<std::string>& history) {
  std::string text = message + "\n\nSTACKTRACE:";
  int number = 0;
  for (auto it = history.rbegin(); it != history.rend(); ++it) {
    // Works on a copy, cutting line breaks from its end so that no blank lines appear; breaks
    // inside an entry stay. The history "a\n", "b" gives "1. b" and then "2. a".
    std::string entry = *it;
    while (!entry.empty() && entry.back() == '\n') entry.pop_back();
    text += "\n" + std::to_string(++number) + ". " + entry;
  }
  return text;
}

}  // namespace tamsel::analytics
