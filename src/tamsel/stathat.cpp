/*
 * Builds request addresses for a statistics service, sends them through the run's HttpService and
 * hands each reply to an optional callback as a JSON record. The counting calls funnel into write
 * and the read-side calls into read; both end in send, which numbers the request. The base
 * addresses are taken from the settings at construction, the keys and token from init, so init has
 * to succeed before a call can go out. Each address is built twice: one form with the keys for the
 * wire, one without them for the console.
 */
#include "tamsel/stathat.hpp"

#include <cctype>

#include "platform/net/http_service.hpp"
#include "platform/net/url.hpp"
#include "platform/string_restrict.hpp"

namespace tamsel {

using platform::Json;
using platform::net::url_encode;

namespace {

// The host of an address, lower-cased, without user part and port.
std::string hostOf(const std::string& url) {
  // Text without "://" gives an empty host, which matches none of the loopback names in
  // acceptableAddress.
  auto start = url.find("://");
  if (start == std::string::npos) return {};
  start += 3;
  // The authority ends at the first '/', '?' or '#', or at the end of the text. From
  // "me@LocalHost:8080/x" after the scheme, this keeps "me@LocalHost:8080", and the steps below
  // reduce it to "localhost".
  std::string authority = url.substr(start, url.find_first_of("/?#", start) - start);
  // Cutting at the last '@' keeps a user part from posing as the host: "localhost@other" gives
  // "other", so plain http to it is refused.
  if (auto at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
  if (authority.empty()) return {};
  // An IPv6 host holds colons itself, so it is cut after ']' and not at the first ':';
  // "[::1]:8080" gives "[::1]". With no ']' the npos + 1 wraps to 0 and the host comes out empty.
  std::string host = authority.front() == '[' ? authority.substr(0, authority.find(']') + 1)
                                              : authority.substr(0, authority.find(':'));
  // The cast matters: tolower is undefined for a negative char, which a byte above 127 can be.
  for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return host;
}

// The keys travel in the address, so only an encrypted connection (or one that never leaves
// the machine) is acceptable.
bool acceptableAddress(const std::string& url) {
  std::string scheme = platform::net::schemeOf(url);
  if (scheme == "https") return true;
  std::string host = hostOf(url);
  return scheme == "http" && (host == "127.0.0.1" || host == "localhost" || host == "[::1]");
}

// A missing, non-string or empty setting gives no value silently; one that acceptableAddress
// refuses also prints a console line.
std::optional<std::string> addressSetting(platform::Runtime& rt, const std::string& name) {
  const Json* v = platform::member(rt.settings(), name);
  if (!v || !v->is_string() || v->get<std::string>().empty()) return std::nullopt;
  std::string url = v->get<std::string>();
  if (!acceptableAddress(url)) {
    rt.console(name + " setting ignored: it must be an https address");
    return std::nullopt;
  }
  // write and read append their paths directly to the base, so it has to end in '/'. back() is
  // valid here because an empty text was turned away above.
  if (url.back() != '/') url += '/';
  return url;
}

// Missing, wrongly typed and empty options all come back as "", so init needs a single empty()
// test for each: a user_key of 5 fails just like no user_key.
std::string nonEmptyText(const Json& options, const char* key) {
  const Json* v = platform::member(options, key);
  return v && v->is_string() ? v->get<std::string>() : std::string();
}

std::string numberText(double n) { return platform::textOf(Json(n)); }

// "delete" also goes through read() but is not listed here, so its reply is reported the way a
// write's is, through "msg".
bool isReadKind(const std::string& kind) {
  return kind == "list" || kind == "data" || kind == "summary" || kind == "info";
}

// The record a callback gets for the reply to a request of `kind`.
Json replyEvent(const platform::net::Response& r, const std::string& kind, Stathat::RequestId id) {
  // The body is parsed only for a reply that is no error and not empty, so a failed request never
  // yields "payload" or a "msg" text.
  std::optional<Json> table;
  if (!r.isError && !r.text.empty()) table = platform::parseJson(r.text);
  Json e = {{"name", "stathatRequest"}, {"isError", r.isError}, {"phase", "ended"},
            {"status", r.status}, {"responseType", kind}, {"responseId", id}};
  if (isReadKind(kind)) {
    // This comes from isError alone: an empty body still gives "ok", with no "payload" beside it.
    e["response"] = r.isError ? "failed" : "ok";
    if (table) e["payload"] = *table;
  } else if (table) {
    // "msg" is passed on with whatever JSON type it has. Without it the record has no "response"
    // key at all, so a callback must be ready for that.
    if (const Json* msg = platform::member(*table, "msg")) e["response"] = *msg;
  }
  return e;
}

}  // namespace

// The settings are read only here; a later change to them does not reach this object. A base left
// without a value makes the calls that need it refuse.
Stathat::Stathat(platform::Run& run)
    : run_(run),
      writeBase_(addressSetting(run.runtime(), "statisticsAddress")),
      readBase_(addressSetting(run.runtime(), "statisticsReadAddress")) {}

// Everything is checked in locals before a member is touched, so a failed call leaves the client
// as it was and init can be tried again. Once started, it answers true without looking at the
// options.
bool Stathat::init(const Json& options) {
  auto& rt = run_.runtime();
  if (started_) {
    rt.console("Stathat already initialized");
    return true;
  }
  if (!options.is_object()) {
    rt.console("Invalid options");
    return false;
  }
  std::string api = nonEmptyText(options, "api");
  if (api != "ez" && api != "classic") {
    rt.console("Invalid api");
    return false;
  }
  std::string userKey = nonEmptyText(options, "user_key");
  if (userKey.empty()) {
    rt.console("Invalid user key");
    return false;
  }
  std::string statKey = nonEmptyText(options, "stat_key");
  // The "ez" address identifies the stat by user key and name, so only "classic" needs a stat key.
  if (api == "classic" && statKey.empty()) {
    rt.console("Invalid stat key");
    return false;
  }
  api_ = api;
  userKey_ = userKey;
  statKey_ = statKey;
  token_ = nonEmptyText(options, "token");
  // The secrets are registered before started_ is set, hence before any request can carry them.
  // Another member that travels in an address would have to join this loop to be masked too.
  auto& service = rt.service<platform::net::HttpService>();
  for (const std::string* secret : {&userKey_, &statKey_, &token_}) service.addSecret(*secret);
  started_ = true;
  return true;
}

std::optional<Stathat::RequestId> Stathat::count(const std::string& name, double n, const Json& time,
                                                 Callback callback) {
  return write("count", name, n, time, std::move(callback));
}

std::optional<Stathat::RequestId> Stathat::value(const std::string& name, double v, const Json& time,
                                                 Callback callback) {
  return write("value", name, v, time, std::move(callback));
}

// Each refusal prints one line and returns before send, so it uses up no request id and the
// callback is not called.
std::optional<Stathat::RequestId> Stathat::write(const std::string& kind, const std::string& name, double number,
                                                 const Json& time, Callback callback) {
  auto& rt = run_.runtime();
  if (!started_) {
    rt.console("Stathat not initialized. Cannot send stat");
    return std::nullopt;
  }
  // Null stands for "no time" and leaves out the "t" parameter; 0 is a number and is sent.
  if (!time.is_null() && !time.is_number()) {
    rt.console("Incorrect time format");
    return std::nullopt;
  }
  if (!writeBase_) {
    rt.console("Stathat has no service address. Cannot send stat");
    return std::nullopt;
  }
  // The kind doubles as the parameter name, so the tail starts with "&count=" or "&value=". Both
  // forms of the address share it.
  std::string tail = "&" + kind + "=" + numberText(number);
  if (!time.is_null()) tail += "&t=" + numberText(time.get<double>());
  // The two addresses differ only in the ezkey part. The callback sees the kind as "ez_count" or
  // "ez_value", not "count" or "value".
  if (api_ == "ez") {
    std::string stat = "stat=" + url_encode(name);
    return send(*writeBase_ + "ez?ezkey=" + url_encode(userKey_) + "&" + stat + tail,
                *writeBase_ + "ez?" + stat + tail, "ez_" + kind, false, std::move(callback));
  }
  // Here the stat key picks the stat and the name is not sent. With the keys left out, the tail
  // comes first in the shown query, so substr(1) drops its '&': "c?key=...&ukey=...&count=..." is
  // shown as "c?count=...".
  std::string path = kind == "count" ? "c" : "v";
  return send(*writeBase_ + path + "?key=" + url_encode(statKey_) + "&ukey=" + url_encode(userKey_) + tail,
              *writeBase_ + path + "?" + tail.substr(1), kind, false, std::move(callback));
}

// The token is a path segment between the base and the path. There is no test of started_: token_
// stays empty until init succeeds, so that test covers it. With a base ending in "x/", the console
// form reads "x//statlist", the token's place being empty.
std::optional<Stathat::RequestId> Stathat::read(const std::string& kind, const std::string& path, bool isDelete,
                                                Callback callback) {
  auto& rt = run_.runtime();
  if (token_.empty() || !readBase_) {
    rt.console("Stathat has no access token or read address. Cannot send " + kind);
    return std::nullopt;
  }
  return send(*readBase_ + url_encode(token_) + path, *readBase_ + path, kind, isDelete, std::move(callback));
}

std::optional<Stathat::RequestId> Stathat::list(Callback callback) {
  return read("list", "/statlist", false, std::move(callback));
}

std::optional<Stathat::RequestId> Stathat::info(const std::string& name, Callback callback) {
  return read("info", "/stat?name=" + url_encode(name), false, std::move(callback));
}

// The underscore is needed because delete is a C++ keyword. This is the one call that passes
// isDelete as true; send uses POST for the others.
std::optional<Stathat::RequestId> Stathat::delete_(const std::string& id, Callback callback) {
  return read("delete", "/stats/" + url_encode(id), true, std::move(callback));
}

PELLOMAR_STRING_RESTRICT_BEGIN
std::optional<Stathat::RequestId> Stathat::data(const std::string& id0, const std::optional<std::string>& id1,
                                                const std::string& duration, const std::string& interval,
                                                Callback callback) {
  // The second id is an extra segment, present only when given: "/data/a/b" against "/data/a".
  // Duration and interval are joined with no separator, so "1w" and "3h" become "t=1w3h".
  std::string path = "/data/" + url_encode(id0) + (id1 ? "/" + url_encode(*id1) : "");
  return read("data", path + "?t=" + url_encode(duration + interval), false, std::move(callback));
}

std::optional<Stathat::RequestId> Stathat::data_summary(const std::string& id0, const std::optional<std::string>& id1,
                                                        const std::string& duration, Callback callback) {
  // The path is the same as in data; the query name "summary" tells the two apart.
  std::string path = "/data/" + url_encode(id0) + (id1 ? "/" + url_encode(*id1) : "");
  return read("summary", path + "?summary=" + url_encode(duration), false, std::move(callback));
}
PELLOMAR_STRING_RESTRICT_END

Stathat::RequestId Stathat::send(const std::string& url, const std::string& shown, const std::string& kind,
                                 bool isDelete, Callback callback) {
  // Only calls that passed their checks get here, so the ids follow sending order without gaps.
  RequestId id = nextId_++;
  // Only `shown` may be printed; `url` holds the keys or the token.
  run_.runtime().console("stathat url " + shown + " callback " + (callback ? "function" : "none"));
  platform::net::Request req;
  req.method = isDelete ? platform::net::Method::Delete : platform::net::Method::Post;
  req.url = url;
  // The handler owns copies of the kind and id and the moved callback, and does not capture this,
  // so a late reply does not touch the client. Without a callback the reply is dropped.
  auto& http = run_.runtime().service<platform::net::HttpService>().http();
  http.request(std::move(req), [callback = std::move(callback), kind, id](const platform::net::Response& r) {
    if (callback) callback(replyEvent(r, kind, id));
  });
  return id;
}

}  // namespace tamsel
