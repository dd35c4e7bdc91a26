/*
 * Turns models and materials into JSON text and puts each on disk through a temporary file that is
 * renamed into place. Materials go first, then each model's mesh followed by its info file. The
 * first failure ends the run, and files finished before it stay.
 */
#include "content/ModelWriter.h"

#include <cmath>
#include <filesystem>
#include <fstream>

namespace Content {

namespace {

// Walks nested arrays and objects in place; integers and strings are left as they are. For example
// 0.123456 becomes 1234.56, then 1235, then 0.1235.
void Round(nlohmann::json& j) {
    if (j.is_array() || j.is_object())
        for (auto& v : j) Round(v);
    else if (j.is_number_float())
        j = std::round(j.get<double>() * 10000.0) / 10000.0 + 0.0;  // + 0.0: no "-0.0"
}

bool WriteText(const std::filesystem::path& path, const std::string& text, std::string* error) {
    std::error_code ec;
    // A failure here is not reported by itself: the open below then fails and gives the error.
    std::filesystem::create_directories(path.parent_path(), ec);
    auto tmp = path;
    tmp += ".tmp";
    {
        // The inner scope closes the stream before the rename. Binary mode keeps "\n" as one byte
        // on every platform.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            if (error) *error = "cannot write " + tmp.string();
            return false;
        }
    }
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        if (error) *error = "cannot rename " + tmp.string() + ": " + ec.message();
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace

nlohmann::json ModelWriter::MeshJson(const engine::Mesh& mesh) {
    nlohmann::json j = mesh.ToJson();
    Round(j);
    return j;
}

nlohmann::json ModelWriter::InfoJson(const Model& m) {
    nlohmann::json j = {
        {"mesh", m.ResourcePath()}, {"materials", m.materials}, {"description", m.description}};
    // The model's own keys are copied after the standard three, so an equal key replaces them;
    // "generatedBy" is set later and cannot be replaced.
    for (auto it = m.info.begin(); it != m.info.end(); ++it) j[it.key()] = *it;
    j["generatedBy"] = "tools/content make-models";
    Round(j);
    return j;
}

bool ModelWriter::Write(const std::string& resourcesDir, const std::vector<Model>& models,
                        const std::map<std::string, nlohmann::json>& materials, std::string* error) {
    const std::filesystem::path root(resourcesDir);
    for (const auto& [path, mat] : materials)
        if (!WriteText(root / (path + ".mat"), mat.dump(2) + "\n", error)) return false;
    for (const Model& m : models) {
        // The mesh pointer is dereferenced unchecked, so each model must have its mesh built.
        if (!WriteText(root / (m.ResourcePath() + ".mesh"), MeshJson(*m.mesh).dump() + "\n", error))
            return false;
        if (!WriteText(root / (m.ResourcePath() + ".json"), InfoJson(m).dump(2) + "\n", error)) return false;
    }
    return true;
}

}  // namespace Content
