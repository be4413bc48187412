#pragma once
// A loop's way to stop cleanly when the process is asked to end (SIGTERM, SIGINT) instead of
// being cut off, or of not hearing it at all while no window pumps SDL's events.

namespace platform {

// While an instance lives, SIGTERM and SIGINT do not end the process: the signal is noted for
// the loop that owns the instance, which ends its run as the system would. The handlers that
// were in place before come back when the instance goes. One instance at a time.
class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The signal that asked to stop since the instance was made, or 0.
  int received() const;
};

}  // namespace platform
