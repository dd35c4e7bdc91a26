#pragma once
// What every event channel asset shares: its file. A channel file under
// assets/Resources is a tiny JSON document naming the channel's type, e.g.
// {"type": "BoolEvent"}; the listeners live only while the asset is loaded.
#include <string>
#include <string_view>

#include "engine/core/Resources.h"

class EventChannelBase : public engine::Asset {
protected:
    // True when the file at resourcePath (".json") holds exactly {"type": typeName};
    // false, with an error line naming the file, otherwise.
    static bool ReadDefinition(const std::string& resourcePath, std::string_view typeName);
};
