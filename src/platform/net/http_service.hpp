#pragma once
// The run's HTTP client: polled by the main loop each frame, every request recorded in the
// run's event log (its address without the query values, which may carry keys).
#include <string>
#include <vector>

#include "platform/net/http.hpp"
#include "platform/runtime.hpp"

namespace platform::net {

class HttpService {
 public:
  explicit HttpService(Runtime& rt);
  ~HttpService();
  Http& http() { return http_; }
  // A text that must never be recorded (a key or token that some address carries in its
  // path); every occurrence of it, as given or form-encoded, is recorded as "…". Empty: ignored.
  void addSecret(const std::string& secret);

 private:
  Runtime& rt_;
  Http http_;
  std::uint64_t hook_;
  std::vector<std::string> secrets_;
};

// The address with every query value replaced by "…" (names kept), for logs.
std::string redactQuery(const std::string& url);

}  // namespace platform::net
