/*
 * Holds one value as a kind tag plus the storage that kind needs: bits for primitives, text for
 * strings and decimals, and a heap-allocated Composite for objects and arrays. The factories set
 * the tag and its storage together, and the accessors test the tag before they touch composite_,
 * which is non-null exactly for objects and arrays. Copying, comparing and destroying recurse
 * through composite_, so their stack use grows with the nesting of the tree.
 */
#include "engine/data/NrbfValue.h"

#include <bit>
#include <utility>

namespace engine {

// Objects use the first three fields and arrays the last two. It is held by pointer because it
// contains NrbfValue items itself.
struct NrbfValue::Composite {
    std::string className;
    std::string library;
    std::vector<Member> members;
    NrbfType elementType;
    std::vector<NrbfValue> items;
};

namespace {

// Accessors return references, so a value of another kind needs something lasting to refer to;
// these constants serve all values.
const std::string kEmpty;
const std::vector<NrbfValue::Member> kNoMembers;
const std::vector<NrbfValue> kNoItems;
const NrbfType kNoType;

// Clears the bits above the type's width, so an Int16 given 0xFFFFFFFFFFFFFFFF stores 0xFFFF and
// equals one made from 0xFFFF. Eight-byte types return early because shifting a 64-bit value by 64
// is undefined; size 0, for Char and Decimal, leaves the bits as given.
std::uint64_t Mask(NrbfPrimitiveType t, std::uint64_t bits) {
    int size = NrbfType::PrimitiveSize(t);
    if (size == 0 || size == 8) return bits;
    return bits & ((std::uint64_t(1) << (size * 8)) - 1);
}

}  // namespace

// Defined here, where Composite is complete, as destroying the unique_ptr requires.
NrbfValue::NrbfValue() = default;
NrbfValue::~NrbfValue() = default;

// A moved-from value is null, so its accessors stay safe.
NrbfValue::NrbfValue(NrbfValue&& o) noexcept
    : kind_(std::exchange(o.kind_, Kind::Null)),
      primitive_(o.primitive_),
      bits_(o.bits_),
      text_(std::move(o.text_)),
      composite_(std::move(o.composite_)) {}

NrbfValue& NrbfValue::operator=(NrbfValue&& o) noexcept {
    if (this != &o) {
        kind_ = std::exchange(o.kind_, Kind::Null);
        primitive_ = o.primitive_;
        bits_ = o.bits_;
        text_ = std::move(o.text_);
        // Moved last: o may sit inside this value's own tree, which is destroyed when composite_
        // is replaced.
        composite_ = std::move(o.composite_);
    }
    return *this;
}
NrbfValue::NrbfValue(const NrbfValue& o)
    : kind_(o.kind_),
      primitive_(o.primitive_),
      bits_(o.bits_),
      text_(o.text_),
      composite_(o.composite_ ? std::make_unique<Composite>(*o.composite_) : nullptr) {}

NrbfValue& NrbfValue::operator=(const NrbfValue& o) {
    // The full copy is made before anything is replaced, so a source inside this value's own tree
    // works and a failed allocation leaves this value unchanged.
    if (this != &o) *this = NrbfValue(o);
    return *this;
}

NrbfValue NrbfValue::Bool(bool v) { return Primitive(NrbfPrimitiveType::Boolean, v ? 1 : 0); }
NrbfValue NrbfValue::Int32(std::int32_t v) { return Primitive(NrbfPrimitiveType::Int32, std::uint32_t(v)); }
NrbfValue NrbfValue::Int64(std::int64_t v) { return Primitive(NrbfPrimitiveType::Int64, std::uint64_t(v)); }
NrbfValue NrbfValue::Double(double v) {
    return Primitive(NrbfPrimitiveType::Double, std::bit_cast<std::uint64_t>(v));
}

NrbfValue NrbfValue::Primitive(NrbfPrimitiveType type, std::uint64_t bits) {
    NrbfValue v;
    v.kind_ = Kind::Primitive;
    v.primitive_ = type;
    v.bits_ = Mask(type, bits);
    return v;
}

NrbfValue NrbfValue::Decimal(std::string text) {
    NrbfValue v;
    v.kind_ = Kind::Primitive;
    v.primitive_ = NrbfPrimitiveType::Decimal;
    // The text is kept unparsed and bits_ stays 0, so equality of decimals rests on the text: 1.0
    // and 1.00 differ.
    v.text_ = std::move(text);
    return v;
}

NrbfValue NrbfValue::String(std::string text) {
    NrbfValue v;
    v.kind_ = Kind::String;
    v.text_ = std::move(text);
    return v;
}

NrbfValue NrbfValue::Object(std::string className, std::string library) {
    NrbfValue v;
    v.kind_ = Kind::Object;
    v.composite_ = std::make_unique<Composite>();
    v.composite_->className = std::move(className);
    v.composite_->library = std::move(library);
    return v;
}

// Items are not checked against elementType here; the writer does that for each item.
NrbfValue NrbfValue::Array(NrbfType elementType, std::vector<NrbfValue> items) {
    NrbfValue v;
    v.kind_ = Kind::Array;
    v.composite_ = std::make_unique<Composite>();
    v.composite_->elementType = std::move(elementType);
    v.composite_->items = std::move(items);
    return v;
}

std::optional<bool> NrbfValue::AsBool() const {
    if (kind_ != Kind::Primitive || primitive_ != NrbfPrimitiveType::Boolean) return std::nullopt;
    return bits_ != 0;
}

// Bits are stored without sign extension, so signed types are cast back at their own width: 0xFF
// reads as 255 for Byte but as -1 for SByte. Boolean, Char, TimeSpan and DateTime give no answer,
// although they keep their value in bits_ too.
std::optional<std::int64_t> NrbfValue::AsInt64() const {
    if (kind_ != Kind::Primitive) return std::nullopt;
    switch (primitive_) {
        case NrbfPrimitiveType::Byte:
        case NrbfPrimitiveType::UInt16:
        case NrbfPrimitiveType::UInt32:
            return std::int64_t(bits_);
        case NrbfPrimitiveType::UInt64:
            if (bits_ > std::uint64_t(INT64_MAX)) return std::nullopt;
            return std::int64_t(bits_);
        case NrbfPrimitiveType::SByte:
            return std::int8_t(bits_);
        case NrbfPrimitiveType::Int16:
            return std::int16_t(bits_);
        case NrbfPrimitiveType::Int32:
            return std::int32_t(bits_);
        case NrbfPrimitiveType::Int64:
            return std::int64_t(bits_);
        default:
            return std::nullopt;
    }
}

std::optional<double> NrbfValue::AsDouble() const {
    if (kind_ != Kind::Primitive) return std::nullopt;
    if (primitive_ == NrbfPrimitiveType::Double) return std::bit_cast<double>(bits_);
    if (primitive_ == NrbfPrimitiveType::Single) return std::bit_cast<float>(std::uint32_t(bits_));
    return std::nullopt;
}

const std::string& NrbfValue::ClassName() const {
    return kind_ == Kind::Object ? composite_->className : kEmpty;
}

const std::string& NrbfValue::Library() const { return kind_ == Kind::Object ? composite_->library : kEmpty; }

const std::vector<NrbfValue::Member>& NrbfValue::Members() const {
    return kind_ == Kind::Object ? composite_->members : kNoMembers;
}

// With duplicate names, which Add accepts, the first one wins. The pointer lasts only until the
// members change, since Add may reallocate them.
const NrbfValue* NrbfValue::Find(std::string_view member) const {
    for (const Member& m : Members()) {
        if (m.name == member) return &m.value;
    }
    return nullptr;
}

NrbfValue& NrbfValue::Add(std::string name, NrbfType type, NrbfValue value) {
    if (kind_ == Kind::Object)
        composite_->members.push_back({std::move(name), std::move(type), std::move(value)});
    return *this;
}

const NrbfType& NrbfValue::ElementType() const {
    return kind_ == Kind::Array ? composite_->elementType : kNoType;
}

const std::vector<NrbfValue>& NrbfValue::Items() const {
    return kind_ == Kind::Array ? composite_->items : kNoItems;
}

// Checks one level only: the members or items inside this value are not looked at. Null fits every
// declaration except a primitive.
bool NrbfValue::Fits(const NrbfType& declared) const {
    switch (declared.kind) {
        case NrbfBinaryType::Primitive:
            return kind_ == Kind::Primitive && primitive_ == declared.primitive;
        case NrbfBinaryType::String:
            return kind_ == Kind::Null || kind_ == Kind::String;
        case NrbfBinaryType::Object:
            return true;
        case NrbfBinaryType::SystemClass:
        case NrbfBinaryType::Class:
            // Class names are not compared, and an array passes whatever its element type.
            return kind_ == Kind::Null || kind_ == Kind::Object || kind_ == Kind::Array;
        case NrbfBinaryType::ObjectArray:
            return kind_ == Kind::Null || (kind_ == Kind::Array && ElementType() == NrbfType::Object());
        case NrbfBinaryType::StringArray:
            return kind_ == Kind::Null || (kind_ == Kind::Array && ElementType() == NrbfType::String());
        case NrbfBinaryType::PrimitiveArray:
            return kind_ == Kind::Null ||
                   (kind_ == Kind::Array && ElementType() == NrbfType::Primitive(declared.primitive));
    }
    return false;
}

bool NrbfValue::operator==(const NrbfValue& o) const {
    if (kind_ != o.kind_) return false;
    switch (kind_) {
        case Kind::Null:
            return true;
        case Kind::Primitive:
            // Comparing bits makes 0.0 and -0.0 unequal; the text matters only for decimals.
            return primitive_ == o.primitive_ && bits_ == o.bits_ && text_ == o.text_;
        case Kind::String:
            return text_ == o.text_;
        case Kind::Object:
            return composite_->className == o.composite_->className &&
                   composite_->library == o.composite_->library &&
                   composite_->members == o.composite_->members;
        case Kind::Array:
            return composite_->elementType == o.composite_->elementType &&
                   composite_->items == o.composite_->items;
    }
    return false;
}

}  // namespace engine
