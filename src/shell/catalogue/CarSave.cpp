/*
 * Converts a CarSave to and from JSON text by handing both directions to Orvane::JsonRecord.
 */
#include "shell/catalogue/CarSave.h"

#include "shell/orvane/JsonRecord.h"

std::string CarSave::ToJson() const { return Orvane::JsonRecord::ToText(*this); }

std::optional<CarSave> CarSave::FromJson(std::string_view text, std::string* error) {
    return Orvane::JsonRecord::FromText<CarSave>(text, error);
}
