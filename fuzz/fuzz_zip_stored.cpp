// Song bundle files through ZipStoredEntry: find where a stored entry's bytes lie by reading
// the archive's directory from the file itself. Whatever it finds must lie inside the file.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/bundle/ZipStoredEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const int fd = ::memfd_create("bundle", MFD_CLOEXEC);
    if (fd < 0) return 0;
    if (::write(fd, data, size) != static_cast<ssize_t>(size)) {
        ::close(fd);
        return 0;
    }
    for (const char* name : {"music", "music.ogg", "normal"}) {
        auto found = ZipStoredEntry::Locate(fd, name);
        if (!found) continue;
        if (!found->section || found->section->Offset() + found->section->Length() > size) std::abort();
        found->Intact();
    }
    ::close(fd);
    return 0;
}
