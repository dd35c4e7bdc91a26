/*
 * Turns an NrbfValue tree into the bytes of one object image. Write runs a fresh Emitter, which
 * puts out the header, the root record, then the records waiting in pending_, and last the end
 * record. Strings are written where they occur, while nested objects and arrays leave a reference
 * in place and join the queue, so deep nesting does not deepen the call stack. Objects and
 * libraries draw ids from one counter. Any failure is thrown as Failure and becomes an empty
 * result in Write.
 */
#include "engine/data/NrbfWriter.h"

#include <deque>
#include <map>
#include <utility>

#include "engine/data/NrbfRecord.h"

namespace engine {

namespace {

struct Failure {
    std::string text;
};

[[noreturn]] void Fail(std::string text) { throw Failure{std::move(text)}; }

// The key for sharing class metadata: two objects share it only if class name, library and all
// member names and types agree, in the same order.
struct ClassLayout {
    std::string name;
    std::string library;
    std::vector<std::string> memberNames;
    std::vector<NrbfType> memberTypes;
    bool operator==(const ClassLayout&) const = default;
};

class Emitter {
public:
    // Good for one call, since out_ is moved away and the ids, libraries and layouts belong to
    // that image.
    std::vector<std::uint8_t> Run(const NrbfValue& root) {
        if (root.kind() == NrbfValue::Kind::Primitive) Fail("a primitive cannot be the root");
        bool isNull = root.IsNull();
        Put(NrbfRecord::SerializedStreamHeader);
        // The root takes the first id from NewId, which is 1, so the header can name it before the
        // record exists.
        I32(isNull ? 0 : 1);  // root id
        I32(-1);              // header id
        I32(1);               // major version
        I32(0);               // minor version
        if (isNull) {
            Put(NrbfRecord::ObjectNull);
        } else {
            Record(root, NewId());
            while (!pending_.empty()) {
                // Copied out because pop_front destroys the entry, and Record may append new ones.
                auto [value, id] = pending_.front();
                pending_.pop_front();
                Record(*value, id);
            }
        }
        Put(NrbfRecord::MessageEnd);
        return std::move(out_);
    }

private:
    // ---- bytes ----
    void U8(std::uint8_t b) { out_.push_back(b); }
    void Put(NrbfRecord r) { U8(std::uint8_t(r)); }
    // Lowest byte first: 0x01020304 with size 4 comes out as 04 03 02 01.
    void Raw(std::uint64_t v, int size) {
        for (int i = 0; i < size; ++i) U8(std::uint8_t(v >> (8 * i)));
    }
    void I32(std::int32_t v) { Raw(std::uint32_t(v), 4); }
    // Lengths and counts are signed 32-bit in the image, so larger sizes fail instead of wrapping.
    std::int32_t Length(size_t n, const char* what) {
        if (n > 0x7FFFFFFF) Fail(std::string(what) + " too large");
        return std::int32_t(n);
    }
    // The byte length goes first, seven bits at a time from the low end, with the top bit set
    // while more follow. Length 300 gives AC 02: 300 & 0x7F is 0x2C, plus 0x80, then 300 >> 7 is
    // 2. An empty string still writes one zero byte, which is why the test comes last.
    void String(const std::string& s) {
        std::uint32_t len = std::uint32_t(Length(s.size(), "string"));
        do {
            std::uint8_t b = len & 0x7F;
            len >>= 7;
            U8(len ? b | 0x80 : b);
        } while (len);
        out_.insert(out_.end(), s.begin(), s.end());
    }

    std::int32_t NewId() {
        // Stops before the increment could overflow the signed counter.
        if (nextId_ == 0x7FFFFFFF) Fail("too many objects");
        return nextId_++;
    }

    // The first use of a name emits a record at the current position, so a call in the middle of
    // another record would corrupt it. Later uses only return the known id.
    std::int32_t Library(const std::string& name) {
        auto it = libraries_.find(name);
        if (it != libraries_.end()) return it->second;
        std::int32_t id = NewId();
        Put(NrbfRecord::BinaryLibrary);
        I32(id);
        String(name);
        libraries_.emplace(name, id);
        return id;
    }

    // Library records must come before the record that names them.
    void DeclareLibrary(const NrbfType& t) {
        if (t.kind == NrbfBinaryType::Class) Library(t.library);
    }

    void TypeCode(const NrbfType& t) { U8(std::uint8_t(t.kind)); }
    void TypeInfo(const NrbfType& t) {
        switch (t.kind) {
            case NrbfBinaryType::Primitive:
            case NrbfBinaryType::PrimitiveArray:
                U8(std::uint8_t(t.primitive));
                break;
            case NrbfBinaryType::SystemClass:
                String(t.className);
                break;
            case NrbfBinaryType::Class:
                String(t.className);
                // The library must already be declared, as at() throws an exception that Write
                // does not catch; callers run DeclareLibrary over the types first.
                I32(libraries_.at(t.library));
                break;
            default:
                break;
        }
    }

    // Writes the bare value without a type code, so the type must already be known from the class
    // layout, the array header or a code written just before.
    void Primitive(const NrbfValue& v) {
        NrbfPrimitiveType p = v.PrimitiveType();
        if (p == NrbfPrimitiveType::Decimal) {
            String(v.DecimalText());
        } else if (p == NrbfPrimitiveType::Char) {
            std::uint64_t cp = v.Bits();
            // Surrogates are refused along with values past the last code point, since UTF-8
            // cannot encode them.
            if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) Fail("char outside Unicode");
            if (cp < 0x80) {
                U8(std::uint8_t(cp));
            } else if (cp < 0x800) {
                // Two-byte form: 0xE9 gives C3 from its top bits (0xE9 >> 6 is 3) and A9 from its
                // low six (0x29).
                U8(std::uint8_t(0xC0 | cp >> 6));
                U8(std::uint8_t(0x80 | (cp & 0x3F)));
            } else if (cp < 0x10000) {
                U8(std::uint8_t(0xE0 | cp >> 12));
                U8(std::uint8_t(0x80 | ((cp >> 6) & 0x3F)));
                U8(std::uint8_t(0x80 | (cp & 0x3F)));
            } else {
                U8(std::uint8_t(0xF0 | cp >> 18));
                U8(std::uint8_t(0x80 | ((cp >> 12) & 0x3F)));
                U8(std::uint8_t(0x80 | ((cp >> 6) & 0x3F)));
                U8(std::uint8_t(0x80 | (cp & 0x3F)));
            }
        } else {
            Raw(v.Bits(), NrbfType::PrimitiveSize(p));
        }
    }

    // ---- records ----
    void Record(const NrbfValue& v, std::int32_t id) {
        switch (v.kind()) {
            case NrbfValue::Kind::String:
                Put(NrbfRecord::BinaryObjectString);
                I32(id);
                String(*v.AsString());
                break;
            case NrbfValue::Kind::Object:
                Object(v, id);
                break;
            case NrbfValue::Kind::Array:
                Array(v, id);
                break;
            default:
                Fail("only strings, objects and arrays are records");
        }
    }

    // All members are checked before any byte of this record is written. The first object of a
    // layout carries the full class description; later ones name that object's id and go straight
    // to their values.
    void Object(const NrbfValue& v, std::int32_t id) {
        ClassLayout layout{v.ClassName(), v.Library(), {}, {}};
        for (const NrbfValue::Member& m : v.Members()) {
            if (!m.value.Fits(m.type))
                Fail("member " + m.name + " of " + v.ClassName() + " does not fit its type");
            layout.memberNames.push_back(m.name);
            layout.memberTypes.push_back(m.type);
        }
        // Ids start at 1, so 0 can stand for no match.
        std::int32_t metadataId = 0;
        for (const auto& [known, knownId] : layouts_) {
            if (known == layout) metadataId = knownId;
        }
        if (metadataId != 0) {
            Put(NrbfRecord::ClassWithId);
            I32(id);
            I32(metadataId);
        } else {
            // Both library steps may emit records of their own, so they must finish before this
            // record's first byte.
            std::int32_t libraryId = v.Library().empty() ? 0 : Library(v.Library());
            for (const NrbfType& t : layout.memberTypes) DeclareLibrary(t);
            Put(v.Library().empty() ? NrbfRecord::SystemClassWithMembersAndTypes
                                    : NrbfRecord::ClassWithMembersAndTypes);
            I32(id);
            String(v.ClassName());
            I32(Length(layout.memberNames.size(), "member count"));
            for (const std::string& name : layout.memberNames) String(name);
            // The format wants the codes of all members first, then the extra details of those
            // that have any, so the two loops cannot be merged.
            for (const NrbfType& t : layout.memberTypes) TypeCode(t);
            for (const NrbfType& t : layout.memberTypes) TypeInfo(t);
            if (libraryId != 0) I32(libraryId);
            // Stored under this object's own id, which is what a later ClassWithId record refers
            // to. The layout is moved from here on, so the values below are read from v.
            layouts_.emplace_back(std::move(layout), id);
        }
        for (const NrbfValue::Member& m : v.Members()) {
            // The declared type decides, not the value: an Int32 in an Int32 member is four bare
            // bytes, while the same value in an Object member goes through Inline and carries its
            // type code.
            if (m.type.kind == NrbfBinaryType::Primitive) {
                Primitive(m.value);
            } else {
                Inline(m.value);
            }
        }
    }

    // Picks the record from the element type: primitives are packed without tags, strings and
    // objects have compact forms, and other types need the general form that spells out the
    // element type.
    void Array(const NrbfValue& v, std::int32_t id) {
        const NrbfType& element = v.ElementType();
        const std::vector<NrbfValue>& items = v.Items();
        for (const NrbfValue& item : items) {
            if (!item.Fits(element)) Fail("array item does not fit the element type");
        }
        std::int32_t length = Length(items.size(), "array");
        if (element.kind == NrbfBinaryType::Primitive) {
            Put(NrbfRecord::ArraySinglePrimitive);
            I32(id);
            I32(length);
            U8(std::uint8_t(element.primitive));
            for (const NrbfValue& item : items) Primitive(item);
            return;
        }
        if (element.kind == NrbfBinaryType::String || element.kind == NrbfBinaryType::Object) {
            Put(element.kind == NrbfBinaryType::String ? NrbfRecord::ArraySingleString
                                                       : NrbfRecord::ArraySingleObject);
            I32(id);
            I32(length);
        } else {
            DeclareLibrary(element);
            Put(NrbfRecord::BinaryArray);
            I32(id);
            U8(0);   // single dimension
            I32(1);  // rank
            I32(length);
            TypeCode(element);
            TypeInfo(element);
        }
        for (size_t i = 0; i < items.size();) {
            if (!items[i].IsNull()) {
                Inline(items[i]);
                ++i;
                continue;
            }
            // Adjacent nulls are folded into one record: one null is ObjectNull, 3 become
            // ObjectNullMultiple256 with a count byte of 3, and 300 need ObjectNullMultiple with a
            // 32-bit count. The count fits because Length has already bounded the array.
            size_t run = 0;
            while (i < items.size() && items[i].IsNull()) {
                ++run;
                ++i;
            }
            if (run == 1) {
                Put(NrbfRecord::ObjectNull);
            } else if (run < 256) {
                Put(NrbfRecord::ObjectNullMultiple256);
                U8(std::uint8_t(run));
            } else {
                Put(NrbfRecord::ObjectNullMultiple);
                I32(std::int32_t(run));
            }
        }
    }

    // A member value or item that is not a bare primitive.
    void Inline(const NrbfValue& v) {
        switch (v.kind()) {
            case NrbfValue::Kind::Null:
                Put(NrbfRecord::ObjectNull);
                break;
            case NrbfValue::Kind::Primitive:
                Put(NrbfRecord::MemberPrimitiveTyped);
                U8(std::uint8_t(v.PrimitiveType()));
                Primitive(v);
                break;
            case NrbfValue::Kind::String:
                Record(v, NewId());
                break;
            case NrbfValue::Kind::Object:
            case NrbfValue::Kind::Array: {
                std::int32_t id = NewId();
                Put(NrbfRecord::MemberReference);
                I32(id);
                // Keeps a pointer, not a copy, so the tree must stay unchanged until Run returns.
                // Equal subtrees are not merged; each occurrence gets its own id and record.
                pending_.emplace_back(&v, id);
                break;
            }
        }
    }

    std::vector<std::uint8_t> out_;
    std::int32_t nextId_ = 1;
    std::map<std::string, std::int32_t> libraries_;
    // Searched linearly for each object, so the cost grows with the number of distinct layouts.
    std::vector<std::pair<ClassLayout, std::int32_t>> layouts_;
    std::deque<std::pair<const NrbfValue*, std::int32_t>> pending_;
};

}  // namespace

// Bytes written before a failure are dropped with the Emitter, so the caller gets a whole image or
// nothing. On success error is left untouched.
std::optional<std::vector<std::uint8_t>> NrbfWriter::Write(const NrbfValue& root, std::string* error) {
    try {
        return Emitter().Run(root);
    } catch (const Failure& f) {
        if (error) *error = "object image: " + f.text;
        return std::nullopt;
    }
}

}  // namespace engine
