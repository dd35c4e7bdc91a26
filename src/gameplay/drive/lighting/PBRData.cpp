/*
 * Loads a lighting asset and hands it out only if its contents have the shape the lighting code
 * relies on; every refusal returns null.
 */
#include "gameplay/drive/lighting/PBRData.h"

#include "engine/core/Log.h"
#include "shell/components/DataAssetFile.h"

namespace DriveGame {

std::shared_ptr<PBRData> PBRData::LoadResource(const std::string& path) {
    static constexpr const char* TAG = "[PBRData]";
    auto data = DataAssetFile::Load<PBRData>(path, TAG);
    if (!data) return nullptr;
    // The count must match exactly, because the coefficients are later read by fixed index, 0 to
    // 8.
    if (data->shCoeffs.size() != SH_COEFF_COUNT) {
        engine::Log::Error(std::string(TAG) + " " + path + ": shCoeffs holds " +
                           std::to_string(data->shCoeffs.size()) + " coefficients, not " +
                           std::to_string(SH_COEFF_COUNT));
        return nullptr;
    }
    // An asset with no environment map passes; only a map of another kind is refused.
    if (data->environmentMap && data->environmentMap->Kind() != engine::TextureKind::Cube) {
        engine::Log::Error(std::string(TAG) + " " + path + ": environmentMap \"" +
                           data->environmentMap->resourcePath + "\" is not a cube map");
        return nullptr;
    }
    return data;
}

}  // namespace DriveGame
