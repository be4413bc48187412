#pragma once
// SDL's start and end for the whole process: the subsystems a run needs (events and timers
// always; video and audio for a window) and the image decoders.
#include <string>

namespace platform::host {

class SdlSession {
 public:
  // Starts SDL; throws std::runtime_error naming SDL's reason when it cannot.
  explicit SdlSession(bool window);
  ~SdlSession();
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;
};

}  // namespace platform::host
