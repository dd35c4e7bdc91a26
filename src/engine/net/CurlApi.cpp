/*
 * Opens libcurl at run time and fills a table of function pointers, which callers use in place of
 * linked functions. Get runs Load and the global initialisation once and publishes the table only
 * when both succeed.
 */
#include "engine/net/CurlApi.h"

#include <dlfcn.h>

#include <mutex>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {
// The library's name by its ABI version, as the linker would have recorded it.
constexpr const char* kLibrary = "libcurl.so.4";
}  // namespace

bool CurlApi::Load(const char* file, const char** why) {
    // RTLD_NOW resolves the library's undefined functions here, so a broken dependency fails the
    // load instead of a later call. RTLD_LOCAL keeps its symbols out of later lookups by other
    // libraries.
    void* lib = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        *why = dlerror();
        return false;
    }
    bool ok = true;
    auto find = [&](auto& entry, const char* name) {
        entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(dlsym(lib, name));
        // The search goes on after a miss, but why keeps the first missing name.
        if (!entry && ok) {
            ok = false;
            *why = name;
        }
    };
    find(global_init, "curl_global_init");
    find(easy_init, "curl_easy_init");
    find(easy_setopt, "curl_easy_setopt");
    find(easy_getinfo, "curl_easy_getinfo");
    find(easy_cleanup, "curl_easy_cleanup");
    find(easy_strerror, "curl_easy_strerror");
    find(multi_init, "curl_multi_init");
    find(multi_add_handle, "curl_multi_add_handle");
    find(multi_remove_handle, "curl_multi_remove_handle");
    find(multi_perform, "curl_multi_perform");
    find(multi_info_read, "curl_multi_info_read");
    find(multi_cleanup, "curl_multi_cleanup");
    find(slist_append, "curl_slist_append");
    find(slist_free_all, "curl_slist_free_all");
    find(url, "curl_url");
    find(url_set, "curl_url_set");
    find(url_get, "curl_url_get");
    find(url_cleanup, "curl_url_cleanup");
    find(url_strerror, "curl_url_strerror");
    find(free, "curl_free");
    // The library stays loaded for the process's life: handles made from it may live as long.
    return ok;
}

const CurlApi* CurlApi::Get() {
    static CurlApi api;
    static const CurlApi* loaded = nullptr;
    static std::once_flag once;
    // A failed attempt returns normally, which also completes the once flag, so later calls get
    // null without trying or logging again.
    std::call_once(once, [] {
        const char* why = "unknown";
        if (!api.Load(kLibrary, &why)) {
            Log::Error(std::string("[Http] cannot load ") + kLibrary + ": " + (why ? why : "unknown") +
                       "; no request can be sent");
            return;
        }
        // Must follow Load, as the call itself goes through a loaded entry.
        if (api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            Log::Error("[Http] the HTTP library would not initialise; no request can be sent");
            return;
        }
        loaded = &api;
    });
    return loaded;
}

}  // namespace engine
