#pragma once
// A shared library opened while the program runs, for libraries that only some runs call: a start
// that never uses them does not pay for loading them and everything they link.
#include <string>

namespace platform {

class SharedLibrary {
 public:
  // Opens the library by its file name (a soname such as "libcurl.so.4"); see ok().
  explicit SharedLibrary(const std::string& soname);
  // Kept open for the rest of the process: callbacks and threads of the library may outlive us.
  ~SharedLibrary() = default;
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // The address of `symbol` as a function pointer of fn's type; a missing symbol leaves fn null
  // and makes ok() false.
  template <class F>
  void bind(F& fn, const char* symbol) {
    fn = reinterpret_cast<F>(find(symbol));
  }
  // True once the library opened and every bound symbol was found.
  bool ok() const { return error_.empty(); }
  // Why not ok(): the loader's message or the first missing symbol.
  const std::string& error() const { return error_; }

 private:
  void* find(const char* symbol);
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace platform
