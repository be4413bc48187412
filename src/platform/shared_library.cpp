/*
 * Opens a library through the system's dynamic loader and looks up its symbols, keeping the first
 * error.
 */
#include "platform/shared_library.hpp"

#include <dlfcn.h>

namespace platform {

SharedLibrary::SharedLibrary(const std::string& soname) {
  handle_ = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* why = dlerror();
    error_ = why ? why : "cannot open " + soname;
  }
}

void* SharedLibrary::find(const char* symbol) {
  if (!handle_) return nullptr;
  void* p = dlsym(handle_, symbol);
  // Later misses leave the first message in place.
  if (!p && error_.empty()) error_ = std::string("missing symbol ") + symbol;
  return p;
}

}  // namespace platform
