#include "shell/orvane/JsonRecord.h"

// The engine's JSON helpers; kept out of the header, whose users also see the engine's
// field-visitor alias of the same name.
#include "engine/data/SafeJson.h"

namespace Orvane {

std::optional<JsonRecord::Json> JsonRecord::Parse(std::string_view text, std::string* error) {
    return engine::SafeJson::Parse<Json>(text, error);
}

std::string JsonRecord::Dump(const Json& j) { return engine::SafeJson::Dump(j); }

}  // namespace Orvane
