#include "platform/net/http_service.hpp"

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
    rt_.log().record("http", {{"method", method}, {"url", redactQuery(url)}});
  });
  hook_ = rt_.addFrameHook(Runtime::Phase::Poll, [this](double, double) { http_.poll(); });
}

HttpService::~HttpService() { rt_.removeFrameHook(hook_); }

}  // namespace platform::net
