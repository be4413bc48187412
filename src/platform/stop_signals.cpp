/*
 * Installs a handler that only stores the signal's number, which the owning loop polls through
 * received(). That number and the saved handlers are shared by the whole process, so instances
 * must not overlap.
 */
#include "platform/stop_signals.hpp"

#include <signal.h>

#include <csignal>

namespace platform {

namespace {

volatile std::sig_atomic_t stopSignal = 0;
struct sigaction previousTerm, previousInt;

void noteStop(int signal) { stopSignal = signal; }

}  // namespace

StopSignals::StopSignals() {
  stopSignal = 0;
  struct sigaction action = {};
  action.sa_handler = noteStop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, &previousTerm);
  sigaction(SIGINT, &action, &previousInt);
}

StopSignals::~StopSignals() {
  sigaction(SIGTERM, &previousTerm, nullptr);
  sigaction(SIGINT, &previousInt, nullptr);
}

int StopSignals::received() const { return stopSignal; }

}  // namespace platform
