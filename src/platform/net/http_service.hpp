#pragma once
// The run's HTTP client: polled by the main loop each frame, every request recorded in the
// run's event log (its address without the query values, which may carry keys).
#include "platform/net/http.hpp"
#include "platform/runtime.hpp"

namespace platform::net {

class HttpService {
 public:
  explicit HttpService(Runtime& rt);
  ~HttpService();
  Http& http() { return http_; }

 private:
  Runtime& rt_;
  Http http_;
  std::uint64_t hook_;
};

// The address with every query value replaced by "…" (names kept), for logs.
std::string redactQuery(const std::string& url);

}  // namespace platform::net
