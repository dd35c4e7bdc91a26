/*
 * Finds font files, shares their bytes and opened faces, and answers glyph queries through
 * stb_truetype. Open resolves the path, looks for a live face, then gets the bytes from ReadFile,
 * which maps the file or falls back to reading it. Both caches hold weak pointers, so a face lives
 * as long as its users and the bytes as long as a face needs them. Metrics come back in font units
 * and callers apply ScaleForEm. GlyphSdf does the heavy work: it flattens an outline to segments,
 * measures distances to them and signs each by winding.
 */
#include "engine/ui/FontFace.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/core/Log.h"

// The one stb_truetype implementation of the program, private to this file.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine {

namespace {
// A font file mapped into memory rather than read: a collection of CJK faces runs to tens
// of megabytes, of which a text touches a few tables and the glyphs it shows, and reading
// all of it would be most of the game's start.
struct FontBytes {
    // Points into the mapping or into the read buffer, whichever was filled; readers need not care
    // which.
    const uint8_t* data = nullptr;
    size_t size = 0;
    void* mapped = nullptr;
    std::vector<uint8_t> read;  // where the file could not be mapped
    FontBytes() = default;
    // A copy would unmap the same memory a second time.
    FontBytes(const FontBytes&) = delete;
    FontBytes& operator=(const FontBytes&) = delete;
    ~FontBytes() {
        if (mapped) munmap(mapped, size);
    }
};
}  // namespace

struct FontFace::Impl {
    // stb_truetype keeps a raw pointer to the font data in info, so the face must hold the bytes
    // for as long as it lives.
    std::shared_ptr<FontBytes> bytes;
    stbtt_fontinfo info{};
};

namespace {

// An expired entry stays in the map until the same path is loaded again and overwrites it.
std::map<std::string, std::weak_ptr<FontBytes>>& FileCache() {
    static std::map<std::string, std::weak_ptr<FontBytes>> cache;
    return cache;
}

std::map<std::pair<std::string, int>, std::weak_ptr<FontFace>>& FaceCache() {
    static std::map<std::pair<std::string, int>, std::weak_ptr<FontFace>> cache;
    return cache;
}

// Closing the descriptor does not end the mapping, so only the destructor of FontBytes has to
// release it. An empty file or a failed mapping falls through to the stream, and null means
// neither way gave data.
std::shared_ptr<FontBytes> MapFile(const std::string& path) {
    auto bytes = std::make_shared<FontBytes>();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (fstat(fd, &st) == 0 && st.st_size > 0) {
        void* p = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (p != MAP_FAILED) {
            bytes->mapped = p;
            bytes->data = static_cast<const uint8_t*>(p);
            bytes->size = static_cast<size_t>(st.st_size);
        }
    }
    ::close(fd);
    if (bytes->data) return bytes;
    // Opened at the end, so the first position read is the file's size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return nullptr;
    std::streamoff size = in.tellg();
    if (size <= 0) return nullptr;
    in.seekg(0);
    bytes->read.resize(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes->read.data()), size)) return nullptr;
    bytes->data = bytes->read.data();
    bytes->size = bytes->read.size();
    return bytes;
}

std::shared_ptr<FontBytes> ReadFile(const std::string& path) {
    auto& cache = FileCache();
    if (auto it = cache.find(path); it != cache.end())
        if (auto p = it->second.lock()) return p;
    auto bytes = MapFile(path);
    // Failures are not cached, so a file that turns up later can still be opened.
    if (bytes) cache[path] = bytes;
    return bytes;
}

// Searched in this order; the first folder holding the name wins.
std::vector<std::string> FontFolders() {
    std::vector<std::string> dirs{"/usr/share/fonts", "/usr/local/share/fonts"};
    if (const char* home = std::getenv("HOME")) {
        dirs.push_back(std::string(home) + "/.local/share/fonts");
        dirs.push_back(std::string(home) + "/.fonts");
    }
    return dirs;
}

}  // namespace

FontFace::~FontFace() = default;

// An existing path is returned as it is. Otherwise only the file name counts, so
// "/old/place/Some.ttf" matches any "Some.ttf" below the font folders.
std::string FontFace::Resolve(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!path.empty() && fs::is_regular_file(path, ec)) return path;
    std::string name = fs::path(path).filename().string();
    if (name.empty()) return {};
    for (const std::string& dir : FontFolders()) {
        if (!fs::is_directory(dir, ec)) continue;
        for (auto it =
                 fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (it->path().filename() == name && it->is_regular_file(ec)) return it->path().string();
        }
        // An error while walking one folder ends that folder's search only, and the next one
        // starts with a clean code.
        ec.clear();
    }
    return {};
}

std::shared_ptr<FontFace> FontFace::Open(const std::string& path, int index) {
    std::string file = Resolve(path);
    if (file.empty()) {
        Log::Error("[Font] font file not found: " + path);
        return nullptr;
    }
    // The key uses the resolved file, so two paths that lead to the same file and index share one
    // face.
    auto key = std::make_pair(file, index);
    if (auto it = FaceCache().find(key); it != FaceCache().end())
        if (auto f = it->second.lock()) return f;
    auto bytes = ReadFile(file);
    if (!bytes) {
        Log::Error("[Font] cannot read " + file);
        return nullptr;
    }
    int count = stbtt_GetNumberOfFonts(bytes->data);
    // A plain font file counts as one face, so only index 0 passes; data stb_truetype does not
    // recognise counts as none.
    if (count <= 0 || index < 0 || index >= count) {
        Log::Error("[Font] " + file + " has no face " + std::to_string(index));
        return nullptr;
    }
    int offset = stbtt_GetFontOffsetForIndex(bytes->data, index);
    // The constructor is private, which rules out make_shared here.
    std::shared_ptr<FontFace> face(new FontFace());
    face->impl_ = std::make_unique<Impl>();
    face->impl_->bytes = bytes;
    if (offset < 0 || !stbtt_InitFont(&face->impl_->info, bytes->data, offset)) {
        Log::Error("[Font] " + file + " is not a font stb_truetype can read");
        return nullptr;
    }
    face->path_ = file;
    face->index_ = index;
    // Stored only once the font has initialised, so the cache never hands out a half-built face.
    FaceCache()[key] = face;
    return face;
}

int FontFace::FindGlyph(uint32_t cp) const {
    return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp));
}

// Pixels divided by the font's units per em: 40 pixels with 2048 units give about 0.0195, and an
// advance of 1024 units becomes 20 pixels.
float FontFace::ScaleForEm(float pixels) const {
    return stbtt_ScaleForMappingEmToPixels(&impl_->info, pixels);
}

FontFace::VMetrics FontFace::Metrics() const {
    VMetrics m;
    stbtt_GetFontVMetrics(&impl_->info, &m.ascent, &m.descent, &m.lineGap);
    return m;
}

int FontFace::Advance(int glyph) const {
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, glyph, &advance, &lsb);
    return advance;
}

int FontFace::Kerning(int g1, int g2) const { return stbtt_GetGlyphKernAdvance(&impl_->info, g1, g2); }

FontFace::SdfBitmap FontFace::GlyphSdf(int glyph, float scale, int padding) const {
    // stb_truetype's own distance images skip cubic segments, which is all the
    // outlines of a CFF font (the CJK faces), so the outline is flattened here and the
    // distances measured to its straight pieces.
    SdfBitmap out;
    // The padding is divided by further down, so it must be at least 1.
    if (scale <= 0 || padding < 1) return out;
    int ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;
    stbtt_GetGlyphBitmapBox(&impl_->info, glyph, scale, scale, &ix0, &iy0, &ix1, &iy1);
    // A glyph without an outline, such as a space, has an empty box and ends here.
    if (ix0 == ix1 || iy0 == iy1) return out;
    // Widens the box so the outer falloff fits in the image. A box from 2 to 20 with padding 6
    // becomes -4 to 26, 30 pixels wide, and the offset returned includes that margin.
    ix0 -= padding;
    iy0 -= padding;
    ix1 += padding;
    iy1 += padding;
    const int w = ix1 - ix0, h = iy1 - iy0;

    struct Seg {
        float x0, y0, x1, y1;
    };
    std::vector<Seg> segs;
    stbtt_vertex* verts = nullptr;
    int n = stbtt_GetGlyphShape(&impl_->info, glyph, &verts);
    // Bitmap space: pixels from the image's top-left corner, y down.
    auto X = [&](float fx) { return fx * scale - static_cast<float>(ix0); };
    // Font units run upward, so y is negated before the box's top is taken off.
    auto Y = [&](float fy) { return -fy * scale - static_cast<float>(iy0); };
    float px = 0, py = 0, startX = 0, startY = 0;
    auto lineTo = [&](float x, float y) {
        // Zero-length pieces are dropped, so closing a contour that already ends at its start adds
        // nothing.
        if (x != px || y != py) segs.push_back({px, py, x, y});
        px = x;
        py = y;
    };
    auto closeContour = [&] { lineTo(startX, startY); };
    for (int i = 0; i < n; i++) {
        const stbtt_vertex& v = verts[i];
        float x = X(v.x), y = Y(v.y);
        switch (v.type) {
            case STBTT_vmove:
                // A move begins a new contour, so the previous one is closed first; an open
                // contour would upset the winding count on the rows it spans.
                if (i > 0) closeContour();
                px = startX = x;
                py = startY = y;
                break;
            case STBTT_vline:
                lineTo(x, y);
                break;
            case STBTT_vcurve: {
                float cx = X(v.cx), cy = Y(v.cy);
                // The path through the control point is never shorter than the curve, so it serves
                // as a cheap estimate of length.
                float len = std::hypot(cx - px, cy - py) + std::hypot(x - cx, y - cy);
                // About one piece for every two pixels: a length of 20 gives 12 steps, and from
                // 124 on the count stays at 64.
                int steps = std::clamp(static_cast<int>(len * 0.5f) + 2, 2, 64);
                // lineTo moves px and py, so the curve's start is kept apart for the formula.
                float x0 = px, y0 = py;
                for (int k = 1; k <= steps; k++) {
                    float t = static_cast<float>(k) / static_cast<float>(steps), it = 1 - t;
                    lineTo(it * it * x0 + 2 * it * t * cx + t * t * x,
                           it * it * y0 + 2 * it * t * cy + t * t * y);
                }
                break;
            }
            case STBTT_vcubic: {
                // The same scheme with two control points, cx, cy and cx1, cy1.
                float c1x = X(v.cx), c1y = Y(v.cy), c2x = X(v.cx1), c2y = Y(v.cy1);
                float len = std::hypot(c1x - px, c1y - py) + std::hypot(c2x - c1x, c2y - c1y) +
                            std::hypot(x - c2x, y - c2y);
                int steps = std::clamp(static_cast<int>(len * 0.5f) + 2, 2, 64);
                float x0 = px, y0 = py;
                for (int k = 1; k <= steps; k++) {
                    float t = static_cast<float>(k) / static_cast<float>(steps), it = 1 - t;
                    float a = it * it * it, b = 3 * it * it * t, c = 3 * it * t * t, d = t * t * t;
                    lineTo(a * x0 + b * c1x + c * c2x + d * x, a * y0 + b * c1y + c * c2y + d * y);
                }
                break;
            }
            default:
                break;
        }
    }
    // The last contour has no move after it to close it.
    if (n > 0) closeContour();
    // The segments hold all that is needed from here on, and freeing before the early return
    // covers both ways out.
    stbtt_FreeShape(&impl_->info, verts);
    if (segs.empty()) return out;

    // Distances saturate one padding away, so each piece only touches the pixels
    // within that reach of it.
    const float reach = static_cast<float>(padding) + 1;
    // With padding 6, untouched pixels keep the distance 7. That is past the range, so they end as
    // 0 outside and 255 inside.
    std::vector<float> dist(static_cast<size_t>(w) * static_cast<size_t>(h), reach);
    for (const Seg& sg : segs) {
        // The piece's bounding box grown by the reach and clipped to the image.
        int xa = std::max(0, static_cast<int>(std::floor(std::min(sg.x0, sg.x1) - reach)));
        int xb = std::min(w - 1, static_cast<int>(std::ceil(std::max(sg.x0, sg.x1) + reach)));
        int ya = std::max(0, static_cast<int>(std::floor(std::min(sg.y0, sg.y1) - reach)));
        int yb = std::min(h - 1, static_cast<int>(std::ceil(std::max(sg.y0, sg.y1) + reach)));
        float dx = sg.x1 - sg.x0, dy = sg.y1 - sg.y0;
        float len2 = dx * dx + dy * dy;
        for (int y = ya; y <= yb; y++) {
            float cy = static_cast<float>(y) + 0.5f;
            for (int x = xa; x <= xb; x++) {
                float cx = static_cast<float>(x) + 0.5f;
                // Projects the pixel's centre on the piece and clamps to its ends. For a piece
                // from (0,0) to (10,0) and a centre at (12.5,2.5), t is 1.25, clamped to 1, and
                // the distance is about 3.54.
                float t =
                    len2 > 0 ? std::clamp(((cx - sg.x0) * dx + (cy - sg.y0) * dy) / len2, 0.0f, 1.0f) : 0;
                float ex = sg.x0 + t * dx - cx, ey = sg.y0 + t * dy - cy;
                float d = std::sqrt(ex * ex + ey * ey);
                float& cell = dist[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
                // Pieces may come in any order, as the nearest one wins.
                if (d < cell) cell = d;
            }
        }
    }

    // Inside is where the outline winds around the pixel's centre (non-zero rule),
    // found row by row from the crossings of the row's centre line.
    out.width = w;
    out.height = h;
    out.xoff = ix0;
    out.yoff = iy0;
    out.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    // The outline maps to 128. With padding 6 a pixel of distance is worth about 21.3, so 3 pixels
    // inside gives 192, 3 outside gives 64, and 6 outside gives 0.
    const float k = 128.0f / static_cast<float>(padding);
    std::vector<std::pair<float, int>> crossings;
    for (int y = 0; y < h; y++) {
        float cy = static_cast<float>(y) + 0.5f;
        crossings.clear();
        for (const Seg& sg : segs) {
            // One end counts and the other does not, so a corner lying exactly on the centre line
            // is not counted twice where the outline passes through it. Level pieces match neither
            // test, which also keeps the division below from dividing by zero.
            bool down = sg.y0 <= cy && sg.y1 > cy, up = sg.y1 <= cy && sg.y0 > cy;
            if (!down && !up) continue;
            // A piece from (2,0) to (6,4) meets the line at 1.5 with t 0.375, at x 3.5.
            float t = (cy - sg.y0) / (sg.y1 - sg.y0);
            crossings.push_back({sg.x0 + t * (sg.x1 - sg.x0), down ? 1 : -1});
        }
        // Sorted by x, so one pass along the row can add up the crossings left of each pixel; next
        // only moves forward.
        std::sort(crossings.begin(), crossings.end());
        size_t next = 0;
        int winding = 0;
        for (int x = 0; x < w; x++) {
            float cx = static_cast<float>(x) + 0.5f;
            while (next < crossings.size() && crossings[next].first < cx) winding += crossings[next++].second;
            float d = dist[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
            // The measured distance has no sign; zero winding means outside, which puts the value
            // below 128.
            if (winding == 0) d = -d;
            out.pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                static_cast<uint8_t>(std::clamp(128.0f + d * k, 0.0f, 255.0f));
        }
    }
    return out;
}

}  // namespace engine
