/*
 * Loads libzip at run time and hands out a table of its functions. The first call to zipApi opens
 * the library and binds each name; later calls reuse that outcome, whether success or failure. A
 * failed load is thus not tried again within the process.
 */
#include "platform/net/zip_api.hpp"

#include <mutex>

#include "platform/shared_library.hpp"

namespace platform::net {

namespace {

constexpr const char* kSoname = "libzip.so.4";

struct Loaded {
  ZipApi api{};
  std::string error;
};

Loaded& load() {
  static Loaded loaded;
  static std::once_flag once;
  // Threads that arrive during the load wait here until the table is filled.
  std::call_once(once, [] {
    // Static, so the library object outlives this call along with the function pointers taken from
    // it.
    static SharedLibrary lib(kSoname);
    ZipApi& a = loaded.api;
    lib.bind(a.open, "zip_open");
    lib.bind(a.discard, "zip_discard");
    lib.bind(a.strerror, "zip_strerror");
    lib.bind(a.errorInitWithCode, "zip_error_init_with_code");
    lib.bind(a.errorStrerror, "zip_error_strerror");
    lib.bind(a.errorFini, "zip_error_fini");
    lib.bind(a.getNumEntries, "zip_get_num_entries");
    lib.bind(a.statIndex, "zip_stat_index");
    lib.bind(a.fopenIndex, "zip_fopen_index");
    lib.bind(a.fread, "zip_fread");
    lib.bind(a.fclose, "zip_fclose");
    lib.bind(a.fileStrerror, "zip_file_strerror");
    if (!lib.ok()) loaded.error = "cannot load the zip library: " + lib.error();
  });
  return loaded;
}

}  // namespace

const ZipApi* zipApi(std::string* error) {
  Loaded& l = load();
  if (!l.error.empty() && error) *error = l.error;
  return l.error.empty() ? &l.api : nullptr;
}

}  // namespace platform::net
