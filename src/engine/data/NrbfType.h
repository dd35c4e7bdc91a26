#pragma once
// Type tags of the [MS-NRBF] binary serialisation format: the primitive types and the
// declared type of a class member or array element.
#include <cstdint>
#include <string>
#include <utility>

namespace engine {

// Numbers are the format's own.
enum class NrbfPrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

enum class NrbfBinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

struct NrbfType {
    NrbfBinaryType kind = NrbfBinaryType::Object;
    NrbfPrimitiveType primitive = NrbfPrimitiveType::Int32;  // for Primitive and PrimitiveArray
    std::string className;                                   // for SystemClass and Class
    std::string library;                                     // for Class

    static NrbfType Primitive(NrbfPrimitiveType p) { return {NrbfBinaryType::Primitive, p, {}, {}}; }
    static NrbfType String() { return {NrbfBinaryType::String, NrbfPrimitiveType::Int32, {}, {}}; }
    static NrbfType Object() { return {NrbfBinaryType::Object, NrbfPrimitiveType::Int32, {}, {}}; }
    static NrbfType SystemClass(std::string name) {
        return {NrbfBinaryType::SystemClass, NrbfPrimitiveType::Int32, std::move(name), {}};
    }
    static NrbfType Class(std::string name, std::string library) {
        return {NrbfBinaryType::Class, NrbfPrimitiveType::Int32, std::move(name), std::move(library)};
    }
    static NrbfType ObjectArray() { return {NrbfBinaryType::ObjectArray, NrbfPrimitiveType::Int32, {}, {}}; }
    static NrbfType StringArray() { return {NrbfBinaryType::StringArray, NrbfPrimitiveType::Int32, {}, {}}; }
    static NrbfType PrimitiveArray(NrbfPrimitiveType p) {
        return {NrbfBinaryType::PrimitiveArray, p, {}, {}};
    }

    // Only the fields that the kind uses take part.
    bool operator==(const NrbfType& o) const;

    // Bytes of a fixed-size primitive; 0 for Char and Decimal, whose size varies.
    static int PrimitiveSize(NrbfPrimitiveType p);
    static bool IsValidPrimitive(std::uint8_t code);
};

}  // namespace engine
