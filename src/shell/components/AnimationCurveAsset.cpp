/*
 * Loads a curve asset by passing its type and log tag to DataAssetFile::Load.
 */
#include "shell/components/AnimationCurveAsset.h"

#include "shell/components/DataAssetFile.h"

std::shared_ptr<AnimationCurveAsset> AnimationCurveAsset::LoadResource(const std::string& path) {
    return DataAssetFile::Load<AnimationCurveAsset>(path, "[AnimationCurveAsset]");
}
