/*
 * Adds typed members to an object image and reads them back by name. A reader that does not find
 * its member returns true and leaves the output as it was, so callers put the default there first
 * and chain the readers with &&. ReadString and ReadInt32 go through the optional and the 64-bit
 * reader and share their rules.
 */
#include "services/config/ObjectImageFields.h"

#include <limits>

namespace Orvane::ObjectImage {

namespace {

using engine::NrbfPrimitiveType;
using engine::NrbfType;
using engine::NrbfValue;

// Returns false so that a reader can give the reason and refuse in one statement, as in "member
// level is not a string". The error pointer may be null.
bool Fail(std::string* error, const char* name, const char* what) {
    if (error) *error = std::string("member ") + name + " " + what;
    return false;
}

}  // namespace

void AddString(NrbfValue& object, const char* name, const std::string& value) {
    object.Add(name, NrbfType::String(), NrbfValue::String(value));
}

void AddOptionalString(NrbfValue& object, const char* name, const std::optional<std::string>& value) {
    // The member is added even without a value, still declared as a string, so the written object
    // has the same members either way.
    object.Add(name, NrbfType::String(), value ? NrbfValue::String(*value) : NrbfValue());
}

void AddInt32(NrbfValue& object, const char* name, std::int32_t value) {
    object.Add(name, NrbfType::Primitive(NrbfPrimitiveType::Int32), NrbfValue::Int32(value));
}

void AddInt64(NrbfValue& object, const char* name, std::int64_t value) {
    object.Add(name, NrbfType::Primitive(NrbfPrimitiveType::Int64), NrbfValue::Int64(value));
}

void AddBool(NrbfValue& object, const char* name, bool value) {
    object.Add(name, NrbfType::Primitive(NrbfPrimitiveType::Boolean), NrbfValue::Bool(value));
}

bool ReadOptionalString(const NrbfValue& object, const char* name, std::optional<std::string>& out,
                        std::string* error) {
    const NrbfValue* v = object.Find(name);
    if (!v) return true;
    if (v->IsNull()) {
        out.reset();
        return true;
    }
    if (!v->AsString()) return Fail(error, name, "is not a string");
    out = *v->AsString();
    return true;
}

bool ReadString(const NrbfValue& object, const char* name, std::string& out, std::string* error) {
    // Starts from the current value to tell absent from null: with "localConfig" as the default,
    // an absent member gives "localConfig" again, a null one gives "".
    std::optional<std::string> s = out;
    if (!ReadOptionalString(object, name, s, error)) return false;
    out = s.value_or(std::string());
    return true;
}

bool ReadInt64(const NrbfValue& object, const char* name, std::int64_t& out, std::string* error) {
    const NrbfValue* v = object.Find(name);
    if (!v) return true;
    auto n = v->AsInt64();
    if (!n) return Fail(error, name, "is not a whole number");
    out = *n;
    return true;
}

bool ReadInt32(const NrbfValue& object, const char* name, int& out, std::string* error) {
    // Read in 64 bits so that a number too big for the field is refused, not cut: 2147483648 fails
    // the range check below instead of turning negative. An absent member leaves n at the old
    // value, which passes the check and is written back unchanged.
    std::int64_t n = out;
    if (!ReadInt64(object, name, n, error)) return false;
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
        return Fail(error, name, "is out of range");
    out = static_cast<int>(n);
    return true;
}

bool ReadBool(const NrbfValue& object, const char* name, bool& out, std::string* error) {
    const NrbfValue* v = object.Find(name);
    if (!v) return true;
    auto b = v->AsBool();
    if (!b) return Fail(error, name, "is not true or false");
    out = *b;
    return true;
}

bool IsObjectOf(const NrbfValue& value, const char* className, std::string* error) {
    // The kind and the class name decide; the library name recorded with the object is not
    // compared.
    if (value.kind() == NrbfValue::Kind::Object && value.ClassName() == className) return true;
    if (error) *error = std::string("not a ") + className;
    return false;
}

}  // namespace Orvane::ObjectImage
