/*
 * Ties the HTTP client to a running program's main loop and log. The constructor installs an
 * observer that records each request with its address masked, then a frame hook that polls while
 * requests are pending. Texts given to addSecret are masked first, wherever they stand in the
 * address, and redactQuery then hides the query values. A secret therefore has to be added before
 * the request that carries it is made.
 */
#include "platform/net/http_service.hpp"

#include <limits>

#include <algorithm>

#include "platform/net/url.hpp"

namespace platform::net {

std::string redactQuery(const std::string& url) {
  auto q = url.find('?');
  if (q == std::string::npos) return url;
  std::string out = url.substr(0, q + 1);
  std::string rest = url.substr(q + 1);
  size_t start = 0;
  bool first = true;
  while (start <= rest.size()) {
    size_t amp = rest.find('&', start);
    std::string pair = rest.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
    if (!pair.empty()) {
      if (!first) out += '&';
      first = false;
      out += pair.substr(0, pair.find('=')) + "=…";
    }
    if (amp == std::string::npos) break;
    start = amp + 1;
  }
  return out;
}

HttpService::HttpService(Runtime& rt) : rt_(rt), http_(rt.files()) {
  http_.setObserver([this](const std::string& method, const std::string& url) {
    static const std::string mask = "…";
    std::string shown = url;
    // The search resumes after the inserted mask, so a secret that occurs in the mask itself
    // cannot loop forever.
    for (const auto& secret : secrets_)
      for (auto pos = shown.find(secret); pos != std::string::npos; pos = shown.find(secret, pos + mask.size()))
        shown.replace(pos, secret.size(), mask);
    rt_.log().record("http", {{"method", method}, {"url", redactQuery(shown)}});
  });
  // Requests in flight are polled every few ms; their callbacks may change what is drawn.
  constexpr double kPollMs = 10;
  hook_ = rt_.addFrameHook(
      Runtime::Phase::Poll,
      [this](double, double) {
        if (http_.pending() == 0) return;
        http_.poll();
        rt_.display().markDirty();
      },
      [this](double now) { return http_.pending() > 0 ? now + kPollMs : std::numeric_limits<double>::infinity(); });
}

// The hook captures this, so it goes before the members it uses are destroyed.
HttpService::~HttpService() { rt_.removeFrameHook(hook_); }

void HttpService::addSecret(const std::string& secret) {
  if (secret.empty()) return;
  for (const std::string& form : {secret, url_encode(secret), formValueEncode(secret)})
    if (std::find(secrets_.begin(), secrets_.end(), form) == secrets_.end()) secrets_.push_back(form);
  // Longer forms first, so that no part of one is left behind by a shorter one.
  std::sort(secrets_.begin(), secrets_.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
}

}  // namespace platform::net
