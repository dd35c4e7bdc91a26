#pragma once
// A local notification's texts, as ids of the localised title and message. A JSON asset
// under assets/Resources: {"AlertTitleID": "...", "AlertDescriptionID": "..."}.
// Desktops have no notification centre to schedule it with, so scheduling and
// cancelling do nothing here.
#include <memory>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Resources.h"

class LocalNotificationOV : public engine::Asset {
public:
    std::string AlertTitleID;
    std::string AlertDescriptionID;

    template <class V>
    void Fields(V& v) {
        v("AlertTitleID", AlertTitleID);
        v("AlertDescriptionID", AlertDescriptionID);
    }

    // Null, with a log line naming the file and the field, for a missing or malformed file.
    static std::shared_ptr<LocalNotificationOV> LoadResource(const std::string& path);

    // time: seconds from now.
    void ScheduleNotification(double time) {}
    void CancelNotification() {}
};
