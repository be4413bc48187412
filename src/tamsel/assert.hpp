#pragma once
// The framework's assertion failure: mandatory data is missing. It is an exception, so the
// loop reports it as an unhandled error and goes on.
#include <stdexcept>
#include <string>

namespace tamsel {

struct AssertionError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] inline void assertionFailure(const std::string& message) { throw AssertionError(message); }

}  // namespace tamsel
