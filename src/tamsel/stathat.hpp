#pragma once
// tamsel.stathat: the client of the outside statistics service: counters and values over
// HTTPS, plus read-side calls. The service addresses are the settings "statisticsAddress"
// (write base; the paths "ez", "c" and "v" go under it) and "statisticsReadAddress" (read base,
// ending in "x/"); see docs/settings.md. An address must be https (plain http only to the
// loopback host, for local stand-ins); without one nothing is sent and the call is refused.
//
// Keys and tokens given to init() are never printed: the console line of each request leaves
// them out, and the run's request record masks them.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/json.hpp"
#include "platform/run.hpp"

namespace tamsel {

class Stathat {
 public:
  using RequestId = std::uint64_t;  // 1, 2, 3, ... for the run
  // Called with {name: "stathatRequest", isError, phase, responseType, responseId, and
  // response/payload}; see the .cpp for which fields each kind of request gets.
  using Callback = std::function<void(const platform::Json& event)>;

  explicit Stathat(platform::Run& run);

  // options: {api: "ez" | "classic", user_key, stat_key (classic), token (optional)}. True when
  // the client is started (or already was; a second call changes nothing); false with a
  // console line ("Invalid options", "Invalid api", "Invalid user key", "Invalid stat key").
  bool init(const platform::Json& options);
  bool initialized() const { return started_; }

  // Raises a counter / records a value. `time`: seconds since the epoch, or null for none.
  // Answers the request id; no value when refused (not started, a time that is not a number,
  // no service address).
  std::optional<RequestId> count(const std::string& name, double count, const platform::Json& time = {},
                                 Callback callback = {});
  std::optional<RequestId> value(const std::string& name, double value, const platform::Json& time = {},
                                 Callback callback = {});

  // Read-side calls under the read address and the token. No value when there is no token or
  // no read address.
  std::optional<RequestId> list(Callback callback);
  std::optional<RequestId> info(const std::string& name, Callback callback);
  std::optional<RequestId> delete_(const std::string& id, Callback callback);  // "delete"
  std::optional<RequestId> data(const std::string& id0, const std::optional<std::string>& id1,
                                const std::string& duration, const std::string& interval, Callback callback);
  std::optional<RequestId> data_summary(const std::string& id0, const std::optional<std::string>& id1,
                                        const std::string& duration, Callback callback);

 private:
  std::optional<RequestId> write(const std::string& kind, const std::string& name, double number,
                                 const platform::Json& time, Callback callback);
  std::optional<RequestId> read(const std::string& kind, const std::string& path, bool isDelete, Callback callback);
  RequestId send(const std::string& url, const std::string& shown, const std::string& kind, bool isDelete,
                 Callback callback);

  platform::Run& run_;
  std::optional<std::string> writeBase_, readBase_;
  bool started_ = false;
  std::string api_, userKey_, statKey_, token_;
  RequestId nextId_ = 1;
};

}  // namespace tamsel
