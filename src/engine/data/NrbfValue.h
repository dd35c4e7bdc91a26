#pragma once
// One value of an [MS-NRBF] object image, as a plain tree that owns its parts:
// null, a primitive, a string, a class instance (class name, library, members with
// their declared types and values) or a single-dimension array (element type, items).
// References inside an image are resolved into copies when it is read, so a value
// never points into anything else. Copies are deep.
//
// Library names are the writer's choice; an empty library marks a system class (one
// from the runtime's core library, such as a generic list).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/NrbfType.h"

namespace engine {

class NrbfValue {
public:
    enum class Kind : std::uint8_t { Null, Primitive, String, Object, Array };
    struct Member;

    NrbfValue();  // null
    NrbfValue(const NrbfValue& o);
    NrbfValue(NrbfValue&& o) noexcept;
    NrbfValue& operator=(const NrbfValue& o);
    NrbfValue& operator=(NrbfValue&& o) noexcept;
    ~NrbfValue();

    static NrbfValue Bool(bool v);
    static NrbfValue Int32(std::int32_t v);
    static NrbfValue Int64(std::int64_t v);
    static NrbfValue Double(double v);
    // Any primitive but Decimal from its little-endian bit pattern (Char: a code point).
    static NrbfValue Primitive(NrbfPrimitiveType type, std::uint64_t bits);
    static NrbfValue Decimal(std::string text);
    static NrbfValue String(std::string text);
    static NrbfValue Object(std::string className, std::string library = {});
    static NrbfValue Array(NrbfType elementType, std::vector<NrbfValue> items = {});

    Kind kind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }

    // Primitives. The typed reads answer only for a primitive of a fitting type.
    NrbfPrimitiveType PrimitiveType() const { return primitive_; }
    std::uint64_t Bits() const { return bits_; }
    std::optional<bool> AsBool() const;
    std::optional<std::int64_t> AsInt64() const;  // any integral type whose value fits
    std::optional<double> AsDouble() const;       // Double or Single
    const std::string& DecimalText() const { return text_; }

    // Strings; null for any other kind.
    const std::string* AsString() const { return kind_ == Kind::String ? &text_ : nullptr; }

    // Class instances.
    const std::string& ClassName() const;
    const std::string& Library() const;
    const std::vector<Member>& Members() const;
    const NrbfValue* Find(std::string_view member) const;  // null when absent or not an object
    // Appends a member (ignored unless this is an object); returns *this for chaining.
    NrbfValue& Add(std::string name, NrbfType type, NrbfValue value);

    // Arrays.
    const NrbfType& ElementType() const;
    const std::vector<NrbfValue>& Items() const;

    // Whether this value may stand where `declared` is the member or element type; the
    // reader and the writer both hold images to this rule.
    bool Fits(const NrbfType& declared) const;

    // Deep equality; primitives compare by type and bits (so NaN equals itself).
    bool operator==(const NrbfValue& o) const;

private:
    struct Composite;
    Kind kind_ = Kind::Null;
    NrbfPrimitiveType primitive_ = NrbfPrimitiveType::Int32;
    std::uint64_t bits_ = 0;
    std::string text_;                      // string value or decimal text
    std::unique_ptr<Composite> composite_;  // object or array parts
};

struct NrbfValue::Member {
    std::string name;
    NrbfType type;
    NrbfValue value;
    bool operator==(const Member&) const = default;
};

}  // namespace engine
