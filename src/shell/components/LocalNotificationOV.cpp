/*
 * Loads the record through the shared field-visitor loader, tagging its error lines with
 * [LocalNotification].
 */
#include "shell/components/LocalNotificationOV.h"

#include "shell/components/DataAssetFile.h"

std::shared_ptr<LocalNotificationOV> LocalNotificationOV::LoadResource(const std::string& path) {
    return DataAssetFile::Load<LocalNotificationOV>(path, "[LocalNotification]");
}
