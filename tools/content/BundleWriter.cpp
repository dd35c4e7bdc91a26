/*
 * Checks all names first, then queues the entries with libzip and lets zip_close write them. Each
 * way out after a successful zip_open ends the handle exactly once, by a successful zip_close or
 * by zip_discard.
 */
#include "content/BundleWriter.h"

#include <zip.h>

#include <cstdio>
#include <set>

namespace Content {

bool BundleWriter::Write(const std::string& path, const std::vector<Entry>& entries, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    std::set<std::string> names;
    for (const Entry& e : entries)
        if (e.name.empty() || !names.insert(e.name).second)
            return fail("entry names must be unique and not empty");
    std::remove(path.c_str());
    int code = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, code);
        std::string why = "cannot create " + path + ": " + zip_error_strerror(&ze);
        zip_error_fini(&ze);
        return fail(why);
    }
    for (const Entry& e : entries) {
        // The last argument 0 leaves the buffer with the caller. libzip reads it only in
        // zip_close, so entries must live until then.
        zip_source_t* src = zip_source_buffer(za, e.bytes.data(), e.bytes.size(), 0);
        zip_int64_t idx = src ? zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
        if (idx < 0) {
            // A source belongs to the archive once zip_file_add succeeds; only a refused one is
            // freed here.
            if (src) zip_source_free(src);
            std::string why = std::string("cannot add ") + e.name + ": " + zip_strerror(za);
            zip_discard(za);
            return fail(why);
        }
        zip_set_file_compression(za, static_cast<zip_uint64_t>(idx),
                                 e.compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, e.compress ? 9 : 0);
        // A fixed stamp (1 January 2020) for reproducible archives.
        zip_file_set_mtime(za, static_cast<zip_uint64_t>(idx), 1577836800, 0);
    }
    // libzip writes a temporary file and renames it over the target on close.
    if (zip_close(za) != 0) {
        // The message is copied before zip_discard, as zip_strerror's text belongs to the handle,
        // which a failed zip_close leaves open.
        std::string why = std::string("cannot write ") + path + ": " + zip_strerror(za);
        zip_discard(za);
        std::remove(path.c_str());
        return fail(why);
    }
    return true;
}

}  // namespace Content
