/*
 * Compares declared types and answers size and validity questions about the format's primitive
 * codes. Equality decides whether an array's element type matches a declaration and whether two
 * class layouts can share metadata, so it looks only at the fields in use.
 */
#include "engine/data/NrbfType.h"

namespace engine {

bool NrbfType::operator==(const NrbfType& o) const {
    if (kind != o.kind) return false;
    switch (kind) {
        case NrbfBinaryType::Primitive:
        case NrbfBinaryType::PrimitiveArray:
            return primitive == o.primitive;
        case NrbfBinaryType::SystemClass:
            return className == o.className;
        case NrbfBinaryType::Class:
            return className == o.className && library == o.library;
        default:
            return true;
    }
}

int NrbfType::PrimitiveSize(NrbfPrimitiveType p) {
    switch (p) {
        case NrbfPrimitiveType::Boolean:
        case NrbfPrimitiveType::Byte:
        case NrbfPrimitiveType::SByte:
            return 1;
        case NrbfPrimitiveType::Int16:
        case NrbfPrimitiveType::UInt16:
            return 2;
        case NrbfPrimitiveType::Int32:
        case NrbfPrimitiveType::UInt32:
        case NrbfPrimitiveType::Single:
            return 4;
        case NrbfPrimitiveType::Int64:
        case NrbfPrimitiveType::UInt64:
        case NrbfPrimitiveType::Double:
        case NrbfPrimitiveType::TimeSpan:
        case NrbfPrimitiveType::DateTime:
            return 8;
        case NrbfPrimitiveType::Char:
        case NrbfPrimitiveType::Decimal:
            return 0;
    }
    // Reached only by a value outside the enumeration, which gets 0 as well.
    return 0;
}

// Code 4 is a gap in the enumeration, so 3 and 5 pass while 0, 4 and 17 are refused.
bool NrbfType::IsValidPrimitive(std::uint8_t code) { return code >= 1 && code <= 16 && code != 4; }

}  // namespace engine
