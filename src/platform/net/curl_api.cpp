/*
 * Loads libcurl at run time and fills a table with pointers to its functions. The first call of
 * curlApi does the work; later calls get the same outcome, so a failed load is not tried again.
 */
#include "platform/net/curl_api.hpp"

#include <mutex>

#include "platform/shared_library.hpp"

namespace platform::net {

namespace {

constexpr const char* kSoname = "libcurl.so.4";

struct Loaded {
  CurlApi api{};
  std::string error;
  bool ok = false;
};

Loaded& load() {
  static Loaded loaded;
  static std::once_flag once;
  std::call_once(once, [] {
    // Static, so that the library object outlives this lambda: the pointers in the table lead into
    // it.
    static SharedLibrary lib(kSoname);
    CurlApi& a = loaded.api;
    // Kept out of the table because it is called just once, below.
    decltype(&::curl_global_init) globalInit = nullptr;
    lib.bind(globalInit, "curl_global_init");
    lib.bind(a.easyInit, "curl_easy_init");
    lib.bind(a.easySetopt, "curl_easy_setopt");
    lib.bind(a.easyGetinfo, "curl_easy_getinfo");
    lib.bind(a.easyCleanup, "curl_easy_cleanup");
    lib.bind(a.easyStrerror, "curl_easy_strerror");
    lib.bind(a.multiInit, "curl_multi_init");
    lib.bind(a.multiAddHandle, "curl_multi_add_handle");
    lib.bind(a.multiRemoveHandle, "curl_multi_remove_handle");
    lib.bind(a.multiPerform, "curl_multi_perform");
    lib.bind(a.multiInfoRead, "curl_multi_info_read");
    lib.bind(a.multiCleanup, "curl_multi_cleanup");
    lib.bind(a.slistAppend, "curl_slist_append");
    lib.bind(a.slistFreeAll, "curl_slist_free_all");
    lib.bind(a.strequal, "curl_strequal");
    lib.bind(a.url, "curl_url");
    lib.bind(a.urlSet, "curl_url_set");
    lib.bind(a.urlGet, "curl_url_get");
    lib.bind(a.urlCleanup, "curl_url_cleanup");
    lib.bind(a.free, "curl_free");
    // Has to come before the call of globalInit, which starts as null and is usable only once
    // bound.
    if (!lib.ok()) {
      loaded.error = "cannot load the HTTP library: " + lib.error();
      return;
    }
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      loaded.error = "cannot initialise the HTTP library";
      return;
    }
    // Set last, so every early return above leaves ok false.
    loaded.ok = true;
  });
  return loaded;
}

}  // namespace

const CurlApi* curlApi(std::string* error) {
  Loaded& l = load();
  if (!l.ok && error) *error = l.error;
  return l.ok ? &l.api : nullptr;
}

}  // namespace platform::net
