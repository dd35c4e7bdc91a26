#pragma once
// libcurl, loaded the first time a request is made rather than with the program: the library
// and the two dozen it brings (TLS, Kerberos, LDAP, SSH, ...) cost a start of the game some
// milliseconds of loading and relocation, and most starts (headless runs, tests, offline play)
// never send a request. Get() is null when the library cannot be loaded; the reason is logged
// once. The entries are the functions of the same names, declared by <curl/curl.h>.
#include <curl/curl.h>

namespace engine {

class CurlApi {
public:
    // Loads the library and initialises it (once, thread-safe); null when it cannot be loaded.
    static const CurlApi* Get();

    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
    decltype(&::curl_url) url = nullptr;
    decltype(&::curl_url_set) url_set = nullptr;
    decltype(&::curl_url_get) url_get = nullptr;
    decltype(&::curl_url_cleanup) url_cleanup = nullptr;
    decltype(&::curl_url_strerror) url_strerror = nullptr;
    decltype(&::curl_free) free = nullptr;

    // Fills the entries from the library in `file`: false (and why) when it or one of its
    // functions is missing. Get() does this once with the system's library.
    bool Load(const char* file, const char** why);
};

}  // namespace engine
