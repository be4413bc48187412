#pragma once
// The libcurl functions the HTTP client calls, loaded on the first transfer: most starts make no
// request, and libcurl with its TLS and protocol libraries takes longer to load than the rest of
// a start.
#include <curl/curl.h>

#include <string>

namespace platform::net {

struct CurlApi {
  decltype(&::curl_easy_init) easyInit;
  decltype(&::curl_easy_setopt) easySetopt;
  decltype(&::curl_easy_getinfo) easyGetinfo;
  decltype(&::curl_easy_cleanup) easyCleanup;
  decltype(&::curl_easy_strerror) easyStrerror;
  decltype(&::curl_multi_init) multiInit;
  decltype(&::curl_multi_add_handle) multiAddHandle;
  decltype(&::curl_multi_remove_handle) multiRemoveHandle;
  decltype(&::curl_multi_perform) multiPerform;
  decltype(&::curl_multi_info_read) multiInfoRead;
  decltype(&::curl_multi_cleanup) multiCleanup;
  decltype(&::curl_slist_append) slistAppend;
  decltype(&::curl_slist_free_all) slistFreeAll;
  decltype(&::curl_strequal) strequal;
  decltype(&::curl_url) url;
  decltype(&::curl_url_set) urlSet;
  decltype(&::curl_url_get) urlGet;
  decltype(&::curl_url_cleanup) urlCleanup;
  decltype(&::curl_free) free;
};

// libcurl's functions, loaded and globally initialised once per process; nullptr when the
// library cannot be loaded, with the reason in *error.
const CurlApi* curlApi(std::string* error = nullptr);

}  // namespace platform::net
