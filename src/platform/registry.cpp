/*
 * Gives types readable names for messages; Registry builds its cycle report from them.
 */
#include "platform/registry.hpp"

#include <cxxabi.h>

#include <cstdlib>

namespace platform {

std::string readableTypeName(std::type_index type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  // The demangler allocates its result with malloc, and free accepts null.
  std::free(demangled);
  for (std::size_t at; (at = name.find("::")) != std::string::npos;) name.replace(at, 2, ".");
  return name;
}

}  // namespace platform
