#pragma once
// Reading and writing the members of our records' object images ("save.bin", "data.bin",
// "tracking.bin"). Our classes are recorded under one library name. Reading is lenient
// about what is missing (an absent member keeps the record's default) and strict about
// what is there: a member of the wrong kind refuses the image.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/NrbfValue.h"

namespace Orvane::ObjectImage {

inline constexpr const char* kLibrary = "DriveGame, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// Writing: a string member (an absent one as null), and primitives.
void AddString(engine::NrbfValue& object, const char* name, const std::string& value);
void AddOptionalString(engine::NrbfValue& object, const char* name, const std::optional<std::string>& value);
void AddInt32(engine::NrbfValue& object, const char* name, std::int32_t value);
void AddInt64(engine::NrbfValue& object, const char* name, std::int64_t value);
void AddBool(engine::NrbfValue& object, const char* name, bool value);

// Reading: false (with the reason) when the member is there with another kind. A null
// string reads as empty (or as nothing, for the optional form).
bool ReadString(const engine::NrbfValue& object, const char* name, std::string& out, std::string* error);
bool ReadOptionalString(const engine::NrbfValue& object, const char* name, std::optional<std::string>& out,
                        std::string* error);
bool ReadInt32(const engine::NrbfValue& object, const char* name, int& out, std::string* error);
bool ReadInt64(const engine::NrbfValue& object, const char* name, std::int64_t& out, std::string* error);
bool ReadBool(const engine::NrbfValue& object, const char* name, bool& out, std::string* error);
// An object of exactly this class.
bool IsObjectOf(const engine::NrbfValue& value, const char* className, std::string* error);

}  // namespace Orvane::ObjectImage
