/*
 * Turns shader text into a Shader by reading its "//!" directive lines, and keeps loaded shaders
 * by name. Find looks in the cache, then calls Load, which reads the file and passes its text to
 * Parse. Parse does not log but hands its error back, Load logs it, and a failure at any stage
 * reaches the caller as null. The cache and the search folder are shared by the whole process.
 */
#include "engine/render/Shader.h"

#include <charconv>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {

std::string& SearchDirRef() {
    static std::string dir;  // empty: the shader folder of the assets root
    return dir;
}

// The cache shares ownership, so a shader found once stays alive until SetSearchDir clears the
// map, even when no material uses it.
std::map<std::string, std::shared_ptr<Shader>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<Shader>, std::less<>> cache;
    return cache;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The whole text must be a number: "12a" stops short of the end and fails, as does an empty text.
// On such a failure out may already hold 12, so a caller must go by the result.
bool ParseInt(std::string_view s, int& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

// Stops at the first bad line and returns null, dropping the half-filled shader; error may be null
// when the caller does not want the reason. The full text is kept as the source, directives
// included, since they are ordinary comments to GLSL.
std::shared_ptr<Shader> Shader::Parse(std::string name, std::string_view text, std::string* error) {
    auto shader = std::make_shared<Shader>();
    shader->name_ = std::move(name);
    shader->source_ = std::string(text);
    auto fail = [&](int line, const std::string& why) -> std::shared_ptr<Shader> {
        if (error) *error = "shader '" + shader->name_ + "' line " + std::to_string(line) + ": " + why;
        return nullptr;
    };
    int lineNo = 0;
    size_t pos = 0;
    // A last line without a line break ends at text.size(), and pos then becomes size + 1, which
    // ends the loop. The equal case reads one empty line, which matches nothing.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = Trim(text.substr(pos, end - pos));
        pos = end + 1;
        lineNo++;
        if (line.starts_with("#version")) return fail(lineNo, "the backend writes the #version line");
        // Directives are taken anywhere in the text, not just at the top, and a repeated one
        // overrides the earlier.
        if (!line.starts_with("//!")) continue;
        std::string_view rest = Trim(line.substr(3));
        size_t sp = rest.find_first_of(" \t");
        // Without a blank, sp is npos and the whole rest is the key. The value is then empty,
        // which the directives below refuse as unknown or malformed.
        std::string_view key = rest.substr(0, sp);
        std::string_view value = sp == std::string_view::npos ? std::string_view{} : Trim(rest.substr(sp));
        if (key == "queue") {
            static const std::map<std::string_view, int> kQueues = {{"background", RenderQueue::Background},
                                                                    {"geometry", RenderQueue::Geometry},
                                                                    {"alphatest", RenderQueue::AlphaTest},
                                                                    {"transparent", RenderQueue::Transparent},
                                                                    {"overlay", RenderQueue::Overlay}};
            // Names are tried first and then a plain number, so "//! queue 2450" sets the queue to
            // 2450.
            auto it = kQueues.find(value);
            if (it != kQueues.end())
                shader->queue_ = it->second;
            else if (!ParseInt(value, shader->queue_))
                return fail(lineNo, "unknown queue '" + std::string(value) + "'");
        } else if (key == "blend") {
            static const std::map<std::string_view, BlendMode> kModes = {
                {"off", BlendMode::Off},
                {"alpha", BlendMode::Alpha},
                {"additive", BlendMode::Additive},
                {"premultiplied", BlendMode::Premultiplied}};
            auto it = kModes.find(value);
            if (it == kModes.end()) return fail(lineNo, "unknown blend mode '" + std::string(value) + "'");
            shader->blend_ = it->second;
        } else if (key == "zwrite") {
            if (value != "on" && value != "off") return fail(lineNo, "zwrite takes on or off");
            shader->zwrite_ = value == "on";
        } else if (key == "ztest") {
            static const std::map<std::string_view, DepthTest> kTests = {
                {"less", DepthTest::Less}, {"lequal", DepthTest::LessEqual}, {"always", DepthTest::Always}};
            auto it = kTests.find(value);
            if (it == kTests.end()) return fail(lineNo, "unknown depth test '" + std::string(value) + "'");
            shader->ztest_ = it->second;
        } else if (key == "cull") {
            static const std::map<std::string_view, CullMode> kCull = {
                {"back", CullMode::Back}, {"front", CullMode::Front}, {"off", CullMode::Off}};
            auto it = kCull.find(value);
            if (it == kCull.end()) return fail(lineNo, "unknown cull mode '" + std::string(value) + "'");
            shader->cull_ = it->second;
        } else if (key == "passes") {
            // ParseInt writes straight into the shader, which does no harm because a refused value
            // discards the shader with it.
            if (!ParseInt(value, shader->passes_) || shader->passes_ < 1 || shader->passes_ > 16)
                return fail(lineNo, "passes takes a number from 1 to 16");
        } else {
            return fail(lineNo, "unknown directive '" + std::string(key) + "'");
        }
    }
    return shader;
}

std::shared_ptr<Shader> Shader::Load(const std::string& path, const std::string& name) {
    // Binary mode leaves Windows line ends in the text; Trim removes the carriage return from each
    // line before it is matched.
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        Log::Error("Shader: cannot read '" + path + "'");
        return nullptr;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    std::string error;
    auto s = Parse(name, ss.str(), &error);
    if (!s) Log::Error("Shader: " + error + " (" + path + ")");
    return s;
}

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    auto& cache = Cache();
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    // Checked before the name becomes part of a path. A cached name passed this test when it was
    // first loaded.
    if (!Resources::IsSafeRelativePath(name)) {
        Log::Error("Shader: refused name \"" + name + "\"");
        return nullptr;
    }
    auto s = Load(SearchDir() + "/" + name + ".glsl", name);
    // Failures are not cached, so a later Find reads the file again, and can succeed once it is
    // mended, but logs again until then.
    if (s) cache.emplace(name, s);
    return s;
}

void Shader::SetSearchDir(std::string dir) {
    SearchDirRef() = std::move(dir);
    // The cache goes by name alone, so without this an old folder's shader would still answer for
    // its name. Shaders held elsewhere live on through their shared pointers.
    Cache().clear();
}
std::string Shader::SearchDir() {
    // Worked out at each call, so with no folder set it follows the current resources root.
    return SearchDirRef().empty() ? Resources::ResourcesRoot() + "/Shaders" : SearchDirRef();
}

}  // namespace engine
