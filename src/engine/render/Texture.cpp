/*
 * Builds textures from raw pixels, encoded bytes or image files, and edits them afterwards.
 * Encoded images pass through Decode into four-byte pixels; FromPixels or CubeFromFaces then
 * checks the byte counts before PixelTexture stores them. The factories log a failure and return
 * null. Edits to a finished texture go through Changed, which raises the version that tells the
 * backend to upload again.
 */
#include "engine/render/Texture.h"

#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/render/StbImage.h"

namespace engine {

namespace {

struct Decoded {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
};

// flipRows: bottom row first, as 2D textures keep them.
bool Decode(std::span<const uint8_t> bytes, bool flipRows, const std::string& name, Decoded& out) {
    // stb_image takes the length as an int, so a longer buffer would not survive the cast below.
    // An empty file also ends here, since ReadFile reports it as read.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
        Log::Error("Texture '" + name + "': no image data");
        return false;
    }
    int w = 0, h = 0, comp = 0;
    // stb_image keeps this flag for the thread between calls, so it is set both ways each time;
    // otherwise a cube strip decoded after a 2D image would come out upside down.
    stbi_set_flip_vertically_on_load_thread(flipRows ? 1 : 0);
    // The final 4 makes stb_image deliver RGBA whatever channels the file has, which is what the
    // size sums here rely on.
    unsigned char* p = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &comp, 4);
    if (!p) {
        Log::Error("Texture '" + name + "': cannot decode image (" + stbi_failure_reason() + ")");
        return false;
    }
    out.w = w;
    out.h = h;
    out.rgba.assign(p, p + static_cast<size_t>(w) * h * 4);
    stbi_image_free(p);
    return true;
}

bool ReadFile(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return !f.bad();
}

// Texture's constructor is protected, so std::make_shared needs this subclass with a public one.
// Init stores what it is given without checking; its callers compare the sizes first.
class PixelTexture : public Texture {
public:
    explicit PixelTexture(TextureKind k) : Texture(k) {}
    void Init(int w, int h, std::array<std::vector<uint8_t>, 6> faces) {
        width_ = w;
        height_ = h;
        faces_ = std::move(faces);
    }
};

}  // namespace

std::shared_ptr<Texture> Texture::LoadResource(const std::string& resourcePath) {
    // The cube strip is looked up first, so a name that has both a .cube.png and a plain image
    // loads as a cube map.
    std::string cube = Resources::FindFile(resourcePath, {".cube.png"});
    if (!cube.empty()) return LoadCube(cube);
    std::string file = Resources::FindFile(resourcePath, {".png", ".jpg", ".jpeg", ".tga", ".bmp"});
    if (file.empty()) {
        Log::Error("Texture: no image for \"" + resourcePath + "\"");
        return nullptr;
    }
    return Load(file);
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<uint8_t> rgba) {
    // The sign tests come first because a negative size would turn into a huge size_t in the
    // product. A 2x2 image needs exactly 2 * 2 * 4 = 16 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        Log::Error("Texture: pixel data does not match " + std::to_string(width) + "x" +
                   std::to_string(height));
        return nullptr;
    }
    auto t = std::make_shared<PixelTexture>(TextureKind::Texture2D);
    std::array<std::vector<uint8_t>, 6> faces;
    faces[0] = std::move(rgba);
    t->Init(width, height, std::move(faces));
    return t;
}

std::shared_ptr<Texture> Texture::FromEncoded(std::span<const uint8_t> bytes, const std::string& nameForLog) {
    Decoded d;
    if (!Decode(bytes, true, nameForLog, d)) return nullptr;
    auto t = FromPixels(d.w, d.h, std::move(d.rgba));
    if (t) {
        t->SetName(nameForLog);
        // Set directly and not through SetFilter, so the version stays at its first value.
        // Textures made straight from pixels keep the bilinear default.
        t->filter_ = FilterMode::Trilinear;
    }
    return t;
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!ReadFile(path, bytes)) {
        Log::Error("Texture: cannot read '" + path + "'");
        return nullptr;
    }
    return FromEncoded(bytes, path);
}

std::shared_ptr<Texture> Texture::CubeFromFaces(int size, std::array<std::vector<uint8_t>, 6> faces) {
    if (size <= 0) {
        Log::Error("Texture: cube face size must be positive");
        return nullptr;
    }
    for (const auto& f : faces)
        if (f.size() != static_cast<size_t>(size) * size * 4) {
            Log::Error("Texture: cube face data does not match " + std::to_string(size) + "x" +
                       std::to_string(size));
            return nullptr;
        }
    auto t = std::make_shared<PixelTexture>(TextureKind::Cube);
    t->Init(size, size, std::move(faces));
    // Repeating would let filtering at a face's border mix in texels from its opposite edge.
    t->wrap_ = WrapMode::Clamp;
    return t;
}

std::shared_ptr<Texture> Texture::LoadCube(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!ReadFile(path, bytes)) {
        Log::Error("Texture: cannot read '" + path + "'");
        return nullptr;
    }
    Decoded d;
    // No flip here: cube faces keep their rows top to bottom, unlike 2D images.
    if (!Decode(bytes, false, path, d)) return nullptr;
    if (d.w != d.h * 6) {
        Log::Error("Texture '" + path + "': a cube strip must be six square faces side by side");
        return nullptr;
    }
    int s = d.h;
    std::array<std::vector<uint8_t>, 6> faces;
    for (int f = 0; f < 6; f++) {
        faces[f].resize(static_cast<size_t>(s) * s * 4);
        for (int y = 0; y < s; y++) {
            // A strip row spans all six faces, so the step from row to row is d.w pixels while a
            // face starts f * s pixels in. With s = 2 and d.w = 12, row 1 of face 1 starts at byte
            // (12 + 2) * 4 = 56 and its 8 bytes go to byte 8 of that face.
            const uint8_t* src =
                d.rgba.data() + (static_cast<size_t>(y) * d.w + static_cast<size_t>(f) * s) * 4;
            std::copy(src, src + s * 4, faces[f].data() + static_cast<size_t>(y) * s * 4);
        }
    }
    auto t = CubeFromFaces(s, std::move(faces));
    if (t) {
        t->SetName(path);
        t->filter_ = FilterMode::Trilinear;  // rough reflections read its smaller levels
    }
    return t;
}

void Texture::SetFilter(FilterMode f) {
    // Setting the current value again leaves the version alone, so it causes no new upload.
    if (filter_ == f) return;
    filter_ = f;
    Changed();
}

void Texture::SetWrap(WrapMode w) {
    if (wrap_ == w) return;
    wrap_ = w;
    Changed();
}

bool Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
    // All tests run before anything is written, so a refused call leaves the old pixels, size and
    // version in place. The new size may differ from the old one. Cube and render textures are
    // refused too.
    if (kind_ != TextureKind::Texture2D || width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * height * 4) {
        Log::Error("Texture '" + name_ + "': pixel data does not match " + std::to_string(width) + "x" +
                   std::to_string(height));
        return false;
    }
    width_ = width;
    height_ = height;
    faces_[0] = std::move(rgba);
    Changed();
    return true;
}

std::array<uint8_t, 4> Texture::GetPixel(int x, int y) const {
    // Coordinates outside the image give transparent black; they are neither clamped nor wrapped.
    // Inside, with width 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    if (kind_ != TextureKind::Texture2D || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const uint8_t* p = faces_[0].data() + (static_cast<size_t>(y) * width_ + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace engine
