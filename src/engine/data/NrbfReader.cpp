/*
 * Reads a binary object image into a tree of NrbfValue, in two phases. Parser first walks the
 * records in stream order and stores each object as a Node, with references kept as bare ids
 * because they may point forward. Once the end record is reached, Build starts at the root id and
 * turns nodes into values, following references through nodeById_ and checking each member and
 * item against its declared type. Depth and value budgets bound both phases. Any problem is thrown
 * as a Failure, which Read catches and turns into an error text.
 */
#include "engine/data/NrbfReader.h"

#include <algorithm>
#include <deque>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/data/NrbfRecord.h"

namespace engine {

namespace {

// Thrown inside the reader only; Read turns it into the error text.
struct Failure {
    std::string text;
};

// Being noreturn, it can end a function or a switch case that would otherwise owe a return value.
[[noreturn]] void Fail(std::string text) { throw Failure{std::move(text)}; }

// Decodes one UTF-8 sequence at s[i]; returns its length, 0 when malformed (overlong
// forms, surrogates and code points past U+10FFFF are malformed).
size_t Utf8Sequence(std::string_view s, size_t i, std::uint32_t* codePoint) {
    // Goes through uint8_t because char may be signed, and a byte such as 0xC3 would then compare
    // as negative.
    auto b = [&](size_t k) { return std::uint8_t(s[k]); };
    std::uint8_t c = b(i);
    size_t len;
    std::uint32_t cp;
    if (c < 0x80) {
        len = 1;
        cp = c;
    } else if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // Has to come before the loop, which would otherwise read past the end when a sequence is cut
    // off.
    if (s.size() - i < len) return 0;
    for (size_t k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        // Each further byte adds six bits: C3 A9 starts with 3 and becomes 3 << 6 | 0x29 = 233,
        // which is U+00E9.
        cp = cp << 6 | (b(i + k) & 0x3F);
    }
    // The lead byte alone cannot rule these out: E0 80 80 has a valid shape but gives 0, which
    // belongs in one byte.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    if (codePoint) *codePoint = cp;
    return len;
}

bool IsUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        size_t n = Utf8Sequence(s, i, nullptr);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// The layout of a class, shared by all instances that name it. memberNames and memberTypes run in
// parallel, and the slots of an instance follow the same order, so Build can use one index for all
// three.
struct ClassMeta {
    std::string name;
    std::string library;
    std::vector<std::string> memberNames;
    std::vector<NrbfType> memberTypes;
};

// A value as read, before references are resolved.
struct Slot {
    // The kind tells which one of the three fields below counts. A default Slot is a Value holding
    // a default NrbfValue, which is how nulls are stored.
    enum class Kind : std::uint8_t { Value, Node, Ref } kind = Kind::Value;
    NrbfValue value;       // Value
    size_t node = 0;       // Node
    std::int32_t ref = 0;  // Ref
};

// A record that has an object id: string, class instance or array.
struct Node {
    // NewNode sets this to String, Object or Array, and Build picks the fields to use by it.
    NrbfValue::Kind kind = NrbfValue::Kind::Null;
    std::string text;                 // string
    // Points into the parser's metas_, which owns the layout.
    const ClassMeta* meta = nullptr;  // object
    NrbfType elementType;             // array
    std::vector<Slot> slots;          // members or items
    // True while Build is working on this node or on something below it; meeting it again then
    // means a cycle.
    bool visiting = false;
};

// Good for one Run over one image: the position, the tables and the budgets are never reset.
class Parser {
public:
    Parser(std::span<const std::uint8_t> bytes, const NrbfReader::Limits& limits)
        : data_(bytes), limits_(limits) {}

    // Reads the header and then records until MessageEnd, and only then builds the root. Building
    // earlier would miss objects that are referenced before they appear.
    NrbfValue Run() {
        if (U8() != std::uint8_t(NrbfRecord::SerializedStreamHeader)) Fail("not an object image (no header)");
        std::int32_t rootId = I32();
        I32();  // header id: only used by remoting calls
        std::int32_t major = I32();
        std::int32_t minor = I32();
        if (major != 1 || minor != 0) Fail("unsupported format version");

        bool any = false;
        bool rootNull = false;
        for (;;) {
            auto kind = NrbfRecord(U8());
            if (kind == NrbfRecord::MessageEnd) break;
            if (kind == NrbfRecord::BinaryLibrary) {
                ReadLibrary();
                continue;
            }
            // A null record is accepted only as the first object, where it stands for a null root.
            // Later ones fall through to the check below.
            if (kind == NrbfRecord::ObjectNull && !any) {
                rootNull = true;
                any = true;
                continue;
            }
            if (!IsReferenceable(kind))
                Fail("unexpected record kind " + std::to_string(int(kind)) + " at top level");
            // The returned index is not needed here, since the object can be found by its id.
            ParseRecord(kind, 1);
            any = true;
        }

        auto root = nodeById_.find(rootId);
        if (root == nodeById_.end()) {
            // An image with no objects, or one that opened with a null, gives a default value.
            // Otherwise a missing root is an error.
            if (rootNull || !any) return NrbfValue();
            Fail("no object with the root id " + std::to_string(rootId));
        }
        return Build(root->second, 1);
    }

private:
    // ---- bytes ----
    void Need(size_t n) const {
        // pos_ never passes the end, so the subtraction cannot wrap, while pos_ + n could for a
        // huge n.
        if (data_.size() - pos_ < n) Fail("truncated at offset " + std::to_string(pos_));
    }
    size_t Remaining() const { return data_.size() - pos_; }
    std::uint8_t U8() {
        Need(1);
        return data_[pos_++];
    }
    // Puts the bytes together low byte first, whatever the byte order of the machine: 2C 01 00 00
    // gives 300. The size may be at most 8.
    std::uint64_t Raw(int size) {
        Need(size_t(size));
        std::uint64_t v = 0;
        for (int i = 0; i < size; ++i) v |= std::uint64_t(data_[pos_ + size_t(i)]) << (8 * i);
        pos_ += size_t(size);
        return v;
    }
    std::int32_t I32() { return std::int32_t(std::uint32_t(Raw(4))); }
    // Lengths are signed in the image, so they must be checked here before callers cast them to
    // size_t.
    std::int32_t Count(const char* what) {
        std::int32_t n = I32();
        if (n < 0) Fail(std::string("negative ") + what);
        return n;
    }
    std::string String() {
        // Length: 7 bits a byte, low first, at most 5 bytes, at most 2^31 - 1.
        std::uint64_t len = 0;
        for (int i = 0;; ++i) {
            if (i == 5) Fail("bad string length");
            std::uint8_t b = U8();
            // The bytes AC 02 give 0x2C + (2 << 7) = 300. The sum is 64 bits wide because five
            // bytes can carry 35 bits.
            len |= std::uint64_t(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) break;
        }
        if (len > 0x7FFFFFFF) Fail("bad string length");
        // Checked before the string is allocated, so a false length cannot claim more memory than
        // the image has bytes.
        Need(size_t(len));
        std::string s(reinterpret_cast<const char*>(data_.data() + pos_), size_t(len));
        pos_ += size_t(len);
        if (!IsUtf8(s)) Fail("string is not UTF-8");
        return s;
    }

    // ---- budget ----
    void Spend(size_t& used, size_t n) {
        // Relies on used never exceeding the limit, so that the subtraction does not wrap. With a
        // limit of 10 and 7 used, 3 more pass and 4 fail.
        if (n > limits_.maxValues - used) Fail("more than " + std::to_string(limits_.maxValues) + " values");
        used += n;
    }
    // Counts text copied into the result, not text read: a string referenced twice is paid for
    // twice.
    void SpendText(size_t n) {
        if (n > limits_.maxTextBytes - builtText_) {
            Fail("more than " + std::to_string(limits_.maxTextBytes) + " bytes of text");
        }
        builtText_ += n;
    }

    // ---- types and primitives ----
    NrbfPrimitiveType PrimitiveCode() {
        std::uint8_t p = U8();
        if (!NrbfType::IsValidPrimitive(p)) Fail("unknown primitive type " + std::to_string(p));
        return NrbfPrimitiveType(p);
    }

    // Decimals are stored as text and a char as one UTF-8 sequence; the rest have a fixed width.
    // Raw bits are passed on without sign extension, so an Int32 of -1 arrives as 0xFFFFFFFF.
    NrbfValue Primitive(NrbfPrimitiveType p) {
        if (p == NrbfPrimitiveType::Decimal) return NrbfValue::Decimal(String());
        if (p == NrbfPrimitiveType::Char) {
            // Utf8Sequence reads its first byte without a check, so there must be one.
            Need(1);
            std::string_view rest(reinterpret_cast<const char*>(data_.data() + pos_), Remaining());
            std::uint32_t cp = 0;
            size_t n = Utf8Sequence(rest, 0, &cp);
            if (n == 0) Fail("bad char at offset " + std::to_string(pos_));
            pos_ += n;
            return NrbfValue::Primitive(p, cp);
        }
        return NrbfValue::Primitive(p, Raw(NrbfType::PrimitiveSize(p)));
    }

    // The least a value can take in the image. A size of 0 counts as 1, which also keeps the
    // division in ParsePrimitiveArray valid.
    size_t MinPrimitiveBytes(NrbfPrimitiveType p) {
        int size = NrbfType::PrimitiveSize(p);
        return size == 0 ? 1 : size_t(size);
    }

    // The library record must have been read already; names are not resolved later as object
    // references are.
    std::string LibraryName(std::int32_t id) {
        auto it = libraries_.find(id);
        if (it == libraries_.end()) Fail("unknown library id " + std::to_string(id));
        return it->second;
    }

    // The extra information that follows a binary type code.
    NrbfType TypeInfo(std::uint8_t code) {
        // The range is checked before the cast, so the switch only sees values up to
        // PrimitiveArray.
        if (code > std::uint8_t(NrbfBinaryType::PrimitiveArray))
            Fail("unknown member type " + std::to_string(code));
        switch (NrbfBinaryType(code)) {
            case NrbfBinaryType::Primitive:
                return NrbfType::Primitive(PrimitiveCode());
            case NrbfBinaryType::PrimitiveArray:
                return NrbfType::PrimitiveArray(PrimitiveCode());
            case NrbfBinaryType::SystemClass:
                return NrbfType::SystemClass(String());
            case NrbfBinaryType::Class: {
                // Read in its own statement because the name comes before the library id, and the
                // order in which call arguments are evaluated is not fixed.
                std::string name = String();
                return NrbfType::Class(std::move(name), LibraryName(I32()));
            }
            case NrbfBinaryType::String:
                return NrbfType::String();
            case NrbfBinaryType::Object:
                return NrbfType::Object();
            case NrbfBinaryType::ObjectArray:
                return NrbfType::ObjectArray();
            case NrbfBinaryType::StringArray:
                return NrbfType::StringArray();
        }
        Fail("unknown member type");
    }

    // ---- records ----
    static bool IsReferenceable(NrbfRecord k) {
        // These are the records that carry an object id and become a Node. ParseRecord must handle
        // every kind listed here.
        switch (k) {
            case NrbfRecord::ClassWithId:
            case NrbfRecord::SystemClassWithMembersAndTypes:
            case NrbfRecord::ClassWithMembersAndTypes:
            case NrbfRecord::BinaryObjectString:
            case NrbfRecord::BinaryArray:
            case NrbfRecord::ArraySinglePrimitive:
            case NrbfRecord::ArraySingleObject:
            case NrbfRecord::ArraySingleString:
                return true;
            default:
                return false;
        }
    }

    void ReadLibrary() {
        std::int32_t id = I32();
        std::string name = String();
        // emplace leaves an existing entry alone, so its result shows a repeated id.
        if (!libraries_.emplace(id, std::move(name)).second)
            Fail("library id " + std::to_string(id) + " repeated");
    }

    // Registers the id and returns an index rather than a reference, because a later call may move
    // the vector's contents. The index is stored before emplace_back, while size() is still the
    // new node's position.
    size_t NewNode(std::int32_t id, NrbfValue::Kind kind) {
        if (id == 0) Fail("object id 0");
        Spend(parsed_, 1);
        if (!nodeById_.emplace(id, nodes_.size()).second)
            Fail("object id " + std::to_string(id) + " repeated");
        nodes_.emplace_back();
        nodes_.back().kind = kind;
        return nodes_.size() - 1;
    }

    // Reads the rest of a record whose kind byte is already consumed and returns its node index.
    // The depth check bounds the recursion through ParseClass, ParseRecordArray and ParseValue.
    size_t ParseRecord(NrbfRecord kind, int depth) {
        if (depth > limits_.maxDepth) Fail("nested deeper than " + std::to_string(limits_.maxDepth));
        switch (kind) {
            case NrbfRecord::BinaryObjectString: {
                size_t n = NewNode(I32(), NrbfValue::Kind::String);
                nodes_[n].text = String();
                return n;
            }
            case NrbfRecord::ClassWithId:
            case NrbfRecord::SystemClassWithMembersAndTypes:
            case NrbfRecord::ClassWithMembersAndTypes:
                return ParseClass(kind, depth);
            case NrbfRecord::ArraySinglePrimitive: {
                std::int32_t id = I32();
                std::int32_t length = Count("array length");
                NrbfPrimitiveType p = PrimitiveCode();
                return ParsePrimitiveArray(id, size_t(length), p);
            }
            case NrbfRecord::ArraySingleObject:
            case NrbfRecord::ArraySingleString: {
                std::int32_t id = I32();
                std::int32_t length = Count("array length");
                NrbfType element =
                    kind == NrbfRecord::ArraySingleString ? NrbfType::String() : NrbfType::Object();
                return ParseRecordArray(id, size_t(length), std::move(element), depth);
            }
            case NrbfRecord::BinaryArray: {
                std::int32_t id = I32();
                std::uint8_t arrayType = U8();
                if (arrayType != 0) Fail("only single-dimension arrays are supported");
                std::int32_t rank = I32();
                if (rank != 1) Fail("array rank " + std::to_string(rank));
                std::int32_t length = Count("array length");
                NrbfType element = TypeInfo(U8());
                // Primitive items follow one another without record bytes, so they need the other
                // parser.
                if (element.kind == NrbfBinaryType::Primitive) {
                    return ParsePrimitiveArray(id, size_t(length), element.primitive);
                }
                return ParseRecordArray(id, size_t(length), std::move(element), depth);
            }
            default:
                Fail("unsupported record kind " + std::to_string(int(kind)));
        }
    }

    // Reads one instance, with its layout either given in the record or, for ClassWithId, borrowed
    // from an earlier object.
    size_t ParseClass(NrbfRecord kind, int depth) {
        std::int32_t id = I32();
        const ClassMeta* meta = nullptr;
        if (kind == NrbfRecord::ClassWithId) {
            std::int32_t metadataId = I32();
            auto it = metaById_.find(metadataId);
            if (it == metaById_.end()) Fail("unknown class metadata id " + std::to_string(metadataId));
            meta = it->second;
        } else {
            ClassMeta m;
            m.name = String();
            std::int32_t count = Count("member count");
            // Every member costs at least a name byte and a type byte.
            if (size_t(count) > Remaining() / 2) Fail("member count larger than the image");
            m.memberNames.reserve(size_t(count));
            for (std::int32_t i = 0; i < count; ++i) m.memberNames.push_back(String());
            // All type codes come first and their extra information after them, so the two loops
            // cannot be merged.
            std::vector<std::uint8_t> codes(static_cast<size_t>(count));
            for (auto& c : codes) c = U8();
            for (std::uint8_t c : codes) m.memberTypes.push_back(TypeInfo(c));
            if (kind == NrbfRecord::ClassWithMembersAndTypes) m.library = LibraryName(I32());
            metas_.push_back(std::move(m));
            meta = &metas_.back();
        }
        size_t n = NewNode(id, NrbfValue::Kind::Object);
        // Only records that bring a layout are registered, so a metadata id must name one of those
        // and not a ClassWithId instance.
        if (kind != NrbfRecord::ClassWithId) metaById_.emplace(id, meta);
        nodes_[n].meta = meta;

        // Collected in a local vector, since ParseValue may add nodes and a reference into nodes_
        // would then dangle.
        std::vector<Slot> slots;
        slots.reserve(meta->memberTypes.size());
        for (const NrbfType& type : meta->memberTypes) {
            Spend(parsed_, 1);
            // A primitive member has no record byte in front; its type is known from the layout
            // alone.
            if (type.kind == NrbfBinaryType::Primitive) {
                slots.push_back({Slot::Kind::Value, Primitive(type.primitive), 0, 0});
            } else {
                // Passing no counter makes ParseValue refuse null runs, which have no meaning for
                // a single member.
                slots.push_back(ParseValue(depth, nullptr));
            }
        }
        nodes_[n].slots = std::move(slots);
        return n;
    }

    size_t ParsePrimitiveArray(std::int32_t id, size_t length, NrbfPrimitiveType p) {
        // Must precede the allocation: with 40 bytes left, an array of 4-byte values can hold at
        // most 10.
        if (length > Remaining() / MinPrimitiveBytes(p)) Fail("array length larger than the image");
        size_t n = NewNode(id, NrbfValue::Kind::Array);
        Spend(parsed_, length);
        std::vector<Slot> slots(length);
        for (Slot& s : slots) s.value = Primitive(p);
        nodes_[n].elementType = NrbfType::Primitive(p);
        nodes_[n].slots = std::move(slots);
        return n;
    }

    size_t ParseRecordArray(std::int32_t id, size_t length, NrbfType element, int depth) {
        // Null runs let a few bytes stand for many items, so the budget bounds the length.
        size_t n = NewNode(id, NrbfValue::Kind::Array);
        // Charged in full before any slot is made, so an excessive length fails at once.
        Spend(parsed_, length);
        std::vector<Slot> slots;
        // Without null runs each item takes at least one byte, so the bytes left bound a sensible
        // reservation.
        slots.reserve(std::min(length, Remaining()));
        while (slots.size() < length) {
            size_t nulls = 0;
            Slot s = ParseValue(depth, &nulls);
            if (nulls > 0) {
                // With 3 of 5 items read, a run of 2 fits and a run of 3 fails.
                if (nulls > length - slots.size()) Fail("null run past the end of an array");
                // The added default slots stand for the nulls.
                slots.resize(slots.size() + nulls);
            } else {
                slots.push_back(std::move(s));
            }
        }
        nodes_[n].elementType = std::move(element);
        nodes_[n].slots = std::move(slots);
        return n;
    }

    // A member value or array item given as a record. Null runs are only allowed where
    // nullRun is given (arrays); their length goes there.
    Slot ParseValue(int depth, size_t* nullRun) {
        auto kind = NrbfRecord(U8());
        // Library records may stand directly before the record that needs them.
        while (kind == NrbfRecord::BinaryLibrary) {
            ReadLibrary();
            kind = NrbfRecord(U8());
        }
        switch (kind) {
            case NrbfRecord::ObjectNull:
                return {};
            case NrbfRecord::MemberReference: {
                std::int32_t ref = I32();
                if (ref == 0) Fail("reference to object id 0");
                // The id is not looked up yet, since its object may come later in the image.
                return {Slot::Kind::Ref, NrbfValue(), 0, ref};
            }
            case NrbfRecord::MemberPrimitiveTyped: {
                NrbfPrimitiveType p = PrimitiveCode();
                return {Slot::Kind::Value, Primitive(p), 0, 0};
            }
            case NrbfRecord::ObjectNullMultiple256:
            case NrbfRecord::ObjectNullMultiple: {
                if (!nullRun) Fail("null run outside an array");
                std::int32_t count = kind == NrbfRecord::ObjectNullMultiple256 ? U8() : Count("null count");
                // A count of 0 would look to ParseRecordArray like an ordinary item and add a
                // null.
                if (count == 0) Fail("empty null run");
                *nullRun = size_t(count);
                return {};
            }
            default:
                if (!IsReferenceable(kind)) Fail("unexpected record kind " + std::to_string(int(kind)));
                return {Slot::Kind::Node, NrbfValue(), ParseRecord(kind, depth + 1), 0};
        }
    }

    // ---- resolution ----
    NrbfValue Resolve(const Slot& s, int depth) {
        // Plain values are charged to the budget here, while nodes are charged in Build, so
        // nothing is counted twice.
        switch (s.kind) {
            case Slot::Kind::Value:
                Spend(built_, 1);
                SpendText(s.value.DecimalText().size());
                return s.value;
            case Slot::Kind::Node:
                return Build(s.node, depth + 1);
            case Slot::Kind::Ref: {
                auto it = nodeById_.find(s.ref);
                if (it == nodeById_.end()) Fail("reference to unknown object id " + std::to_string(s.ref));
                return Build(it->second, depth + 1);
            }
        }
        Fail("bad slot");
    }

    // Makes a fresh value on every call, so an object referenced twice appears twice in the
    // result. The built_ budget keeps this in check: 30 levels that each refer twice to the next
    // would otherwise grow to about 2^30 values.
    NrbfValue Build(size_t index, int depth) {
        if (depth > limits_.maxDepth) Fail("nested deeper than " + std::to_string(limits_.maxDepth));
        // Holding a reference across the recursion works because no nodes are added in this phase.
        Node& node = nodes_[index];
        if (node.visiting) Fail("reference cycle");
        Spend(built_, 1);
        node.visiting = true;
        NrbfValue v;
        if (node.kind == NrbfValue::Kind::String) {
            SpendText(node.text.size());
            v = NrbfValue::String(node.text);
        } else if (node.kind == NrbfValue::Kind::Object) {
            const ClassMeta& meta = *node.meta;
            v = NrbfValue::Object(meta.name, meta.library);
            for (size_t i = 0; i < node.slots.size(); ++i) {
                NrbfValue member = Resolve(node.slots[i], depth);
                // Checked here and not while parsing, because the target of a reference is only
                // known now.
                if (!member.Fits(meta.memberTypes[i])) {
                    Fail("member " + meta.memberNames[i] + " of " + meta.name + " does not fit its type");
                }
                v.Add(meta.memberNames[i], meta.memberTypes[i], std::move(member));
            }
        } else {
            std::vector<NrbfValue> items;
            items.reserve(node.slots.size());
            for (const Slot& s : node.slots) {
                items.push_back(Resolve(s, depth));
                if (!items.back().Fits(node.elementType)) Fail("array item does not fit the element type");
            }
            v = NrbfValue::Array(node.elementType, std::move(items));
        }
        // Cleared on the way out, so that an object shared by two members is not mistaken for a
        // cycle.
        node.visiting = false;
        return v;
    }

    // A view only: the caller's bytes must stay alive until Run returns.
    std::span<const std::uint8_t> data_;
    size_t pos_ = 0;
    NrbfReader::Limits limits_;
    // Values charged while parsing; built_ counts those made for the result, and each is held to
    // maxValues separately.
    size_t parsed_ = 0;
    size_t built_ = 0;
    size_t builtText_ = 0;
    std::unordered_map<std::int32_t, std::string> libraries_;
    // A deque, because push_back leaves its elements in place and both metaById_ and the nodes
    // keep pointers to them.
    std::deque<ClassMeta> metas_;
    std::unordered_map<std::int32_t, const ClassMeta*> metaById_;
    std::vector<Node> nodes_;
    std::unordered_map<std::int32_t, size_t> nodeById_;
};

}  // namespace

std::optional<NrbfValue> NrbfReader::Read(std::span<const std::uint8_t> bytes, std::string* error) {
    return Read(bytes, Limits{}, error);
}

std::optional<NrbfValue> NrbfReader::Read(std::span<const std::uint8_t> bytes, const Limits& limits,
                                          std::string* error) {
    // Only Failure is caught, so other exceptions, such as running out of memory, reach the
    // caller. On success error is left untouched.
    try {
        return Parser(bytes, limits).Run();
    } catch (const Failure& f) {
        if (error) *error = "object image: " + f.text;
        return std::nullopt;
    }
}

}  // namespace engine
