// pack-data: packs the catalogue sources (one INI text per catalogue) into the game data
// archive "data.db", a zip archive whose entries are named without extension.
//
// The archive is the same bytes for the same sources (fixed entry order and dates), so
// the build only replaces the shipped copy when a source changed.
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const kEntries[] = {"game_params", "song_list", "wheel_list",
                                "hat_list",    "car_list",  "coin_pack_list"};

// 2020-01-01 00:00:00 as a DOS date and time, whatever the time zone.
constexpr zip_uint16_t kDosDate = ((2020 - 1980) << 9) | (1 << 5) | 1;
constexpr zip_uint16_t kDosTime = 0;

void Usage() {
    std::puts(
        "usage: pack-data --out FILE SOURCE_DIR\n"
        "  Packs SOURCE_DIR/<name>.ini for each of game_params, song_list, wheel_list,\n"
        "  hat_list, car_list and coin_pack_list into the zip archive FILE, as the\n"
        "  entries <name>. Every source must exist.");
}

bool ReadFile(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "pack-data: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, source;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        }
        if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (source.empty() && !a.starts_with("-")) {
            source = a;
        } else {
            Usage();
            return 2;
        }
    }
    if (out.empty() || source.empty()) {
        Usage();
        return 2;
    }

    // Read every source first: the archive is written only when all are there.
    std::vector<std::string> texts;
    for (const char* name : kEntries) {
        fs::path path = fs::path(source) / (std::string(name) + ".ini");
        std::string text;
        if (!ReadFile(path, text)) return Fail("cannot read " + path.string());
        texts.push_back(std::move(text));
    }

    // Written next to the target and renamed over it, so a failed run leaves the old archive.
    const std::string tmp = out + ".tmp";
    int err = 0;
    zip_t* z = zip_open(tmp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) return Fail("cannot create " + tmp);
    for (size_t i = 0; i < texts.size(); ++i) {
        zip_source_t* src = zip_source_buffer(z, texts[i].data(), texts[i].size(), 0);
        zip_int64_t index = src ? zip_file_add(z, kEntries[i], src, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (src) zip_source_free(src);
            std::string why = zip_strerror(z);
            zip_discard(z);
            return Fail(std::string("cannot add ") + kEntries[i] + ": " + why);
        }
        zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
        zip_file_set_dostime(z, static_cast<zip_uint64_t>(index), kDosTime, kDosDate, 0);
    }
    if (zip_close(z) != 0) {
        std::string why = zip_strerror(z);
        zip_discard(z);
        return Fail("cannot write " + tmp + ": " + why);
    }
    std::error_code ec;
    fs::rename(tmp, out, ec);
    if (ec) return Fail("cannot move " + tmp + " to " + out + ": " + ec.message());
    return 0;
}
