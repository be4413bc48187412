#pragma once
// The libzip functions the unpacker calls, loaded at the first unpacking: only a downloaded
// package is ever unpacked, and libzip brings a cryptography library that costs a start more
// to load than SDL_image does.
#include <zip.h>

#include <string>

namespace platform::net {

struct ZipApi {
  decltype(&::zip_open) open;
  decltype(&::zip_discard) discard;
  decltype(&::zip_strerror) strerror;
  decltype(&::zip_error_init_with_code) errorInitWithCode;
  decltype(&::zip_error_strerror) errorStrerror;
  decltype(&::zip_error_fini) errorFini;
  decltype(&::zip_get_num_entries) getNumEntries;
  decltype(&::zip_stat_index) statIndex;
  decltype(&::zip_fopen_index) fopenIndex;
  decltype(&::zip_fread) fread;
  decltype(&::zip_fclose) fclose;
  decltype(&::zip_file_strerror) fileStrerror;
};

// libzip's functions, loaded once per process; nullptr when the library cannot be loaded, with
// the reason in *error.
const ZipApi* zipApi(std::string* error = nullptr);

}  // namespace platform::net
