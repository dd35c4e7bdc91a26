/*
 * Checks the NRBF writer, reader and list helper against one another, against a stored golden file
 * and against images put together byte by byte. Values built with the helpers at the top go
 * through NrbfWriter::Write and back through NrbfReader::Read, and must compare equal afterwards.
 * The Image builder covers what the writer does not produce by itself: another layout of the same
 * data, and malformed or oversized images that must be refused with a particular reason. The
 * remaining tests cover the caller's limits and the values that the writer and NrbfList::Items
 * turn down.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/data/NrbfList.h"
#include "engine/data/NrbfReader.h"
#include "engine/data/NrbfWriter.h"

namespace engine {
namespace {

const std::string kLib = "DriveGame, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
const NrbfType kInt32 = NrbfType::Primitive(NrbfPrimitiveType::Int32);

// RetryTime is the one member that varies, so Pacing(10) and Pacing(20) are two different objects
// of the same class layout.
NrbfValue Pacing(int retry) {
    NrbfValue v = NrbfValue::Object("DriveGame.Pacing", kLib);
    v.Add("RetryTime", kInt32, NrbfValue::Int32(retry)).Add("NumOfRetry", kInt32, NrbfValue::Int32(3));
    return v;
}

// The value is passed as an NrbfValue rather than a string so that a test can hand in null for a
// member declared as String.
NrbfValue Event(const std::string& name, NrbfValue value, std::int64_t ms) {
    NrbfValue v = NrbfValue::Object("DriveGame.Event", kLib);
    v.Add("eventName", NrbfType::String(), NrbfValue::String(name))
        .Add("value", NrbfType::String(), std::move(value))
        .Add("timeInMs", NrbfType::Primitive(NrbfPrimitiveType::Int64), NrbfValue::Int64(ms));
    return v;
}

// Touches every path of the writer: nested class, lists of strings and of records
// (the second record reuses the first one's layout), null members, typed primitives in
// an object array, null runs, a primitive array and non-ASCII text.
NrbfValue Golden() {
    // Both lists are built before the record because the declared types of their members, further
    // down, are made from ClassName().
    NrbfValue levels = NrbfList::OfStrings({"intro", "drive"});
    NrbfValue events = NrbfList::Make(NrbfType::Class("DriveGame.Event", kLib),
                                      {Event("open", NrbfValue(), 1700000000123),
                                       Event("main_menu", NrbfValue::String("Song"), 1700000000456)});
    std::vector<NrbfValue> bytes;
    // Primitive() takes the raw bits as an unsigned 64-bit number, whatever the type; 255 is the
    // highest value a Byte can hold.
    for (int b : {1, 2, 255})
        bytes.push_back(NrbfValue::Primitive(NrbfPrimitiveType::Byte, std::uint64_t(b)));
    NrbfValue v = NrbfValue::Object("DriveGame.Golden", kLib);
    v.Add("name", NrbfType::String(), NrbfValue::String("golden \xE2\x9C\x93"))
        .Add("missing", NrbfType::String(), NrbfValue())
        .Add("flag", NrbfType::Primitive(NrbfPrimitiveType::Boolean), NrbfValue::Bool(true))
        .Add("count", kInt32, NrbfValue::Int32(-7))
        .Add("ratio", NrbfType::Primitive(NrbfPrimitiveType::Double), NrbfValue::Double(0.25))
        .Add("letter", NrbfType::Primitive(NrbfPrimitiveType::Char),
             NrbfValue::Primitive(NrbfPrimitiveType::Char, 0xE9))
        .Add("pacing", NrbfType::Class("DriveGame.Pacing", kLib), Pacing(10))
        .Add("levels", NrbfType::SystemClass(levels.ClassName()), levels)
        .Add("events", NrbfType::SystemClass(events.ClassName()), events)
        .Add("bytes", NrbfType::PrimitiveArray(NrbfPrimitiveType::Byte),
             NrbfValue::Array(NrbfType::Primitive(NrbfPrimitiveType::Byte), bytes))
        .Add("any", NrbfType::ObjectArray(),
             NrbfValue::Array(NrbfType::Object(), {NrbfValue::Int32(5), NrbfValue(), NrbfValue(),
                                                   NrbfValue::String("text"), Pacing(20)}));
    return v;
}

// A file that cannot be opened gives an empty vector and no error, so the caller has to check for
// emptiness before using the result.
std::vector<std::uint8_t> ReadFixture(const std::string& name) {
    std::ifstream in(std::string(DG_TEST_FIXTURES) + "/data/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Nrbf, GoldenFileIsWhatTheWriterWritesAndReadsBackExactly) {
    // Without this file the comparisons below would fail with a confusing difference, so an empty
    // result stops the test at once.
    std::vector<std::uint8_t> golden = ReadFixture("golden.nrbf");
    ASSERT_FALSE(golden.empty());

    std::string error;
    auto written = NrbfWriter::Write(Golden(), &error);
    ASSERT_TRUE(written) << error;
    // Comparing bytes fixes the exact output: a change in record order, object ids or layout reuse
    // fails here even if the reader would still accept the result. Changing Golden() therefore
    // means changing the stored file too.
    EXPECT_EQ(*written, golden);

    auto read = NrbfReader::Read(golden, &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, Golden());

    // Spot checks through the accessors the game uses.
    EXPECT_EQ(*read->Find("name")->AsString(), "golden \xE2\x9C\x93");
    // A null member is still a member: Find() finds it, and the value it points to reports
    // IsNull().
    EXPECT_TRUE(read->Find("missing")->IsNull());
    EXPECT_EQ(read->Find("count")->AsInt64(), -7);
    EXPECT_EQ(read->Find("ratio")->AsDouble(), 0.25);
    EXPECT_EQ(read->Find("pacing")->Find("RetryTime")->AsInt64(), 10);
    auto levels = NrbfList::Items(*read->Find("levels"), &error);
    ASSERT_TRUE(levels) << error;
    ASSERT_EQ(levels->size(), 2u);
    EXPECT_EQ(*(*levels)[1].AsString(), "drive");
    auto events = NrbfList::Items(*read->Find("events"), &error);
    ASSERT_TRUE(events) << error;
    ASSERT_EQ(events->size(), 2u);
    EXPECT_EQ((*events)[1].Find("timeInMs")->AsInt64(), 1700000000456);
}

TEST(Nrbf, NullRootAndStringRootRoundTrip) {
    // Neither root is an object or an array, so these are the smallest images that can be written:
    // a lone null and a lone string.
    for (const NrbfValue& root : {NrbfValue(), NrbfValue::String("alone")}) {
        auto bytes = NrbfWriter::Write(root);
        ASSERT_TRUE(bytes);
        auto read = NrbfReader::Read(*bytes);
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, root);
    }
}

TEST(Nrbf, ListRoundTripKeepsOrderAndLength) {
    std::vector<NrbfValue> events;
    // The index goes into both the name and the time, so a lost, doubled or swapped item shows up
    // in the comparison of the two vectors below.
    for (int i = 0; i < 300; ++i) events.push_back(Event("e" + std::to_string(i), NrbfValue(), i));
    NrbfValue list = NrbfList::Make(NrbfType::Class("DriveGame.Event", kLib), events);
    auto bytes = NrbfWriter::Write(list);
    ASSERT_TRUE(bytes);
    auto read = NrbfReader::Read(*bytes);
    ASSERT_TRUE(read);
    auto items = NrbfList::Items(*read);
    ASSERT_TRUE(items);
    EXPECT_EQ(*items, events);
}

// Builds images by hand, the way the format describes them.
struct Image {
    std::vector<std::uint8_t> b;
    // Takes an int so that callers can pass plain literals; just the low eight bits are kept.
    // Returning *this lets the calls be chained in the order in which the bytes appear in the
    // image.
    Image& U8(int v) {
        b.push_back(std::uint8_t(v));
        return *this;
    }
    // Writes the low byte first, so 10 becomes 0A 00 00 00 and -1 becomes FF FF FF FF. The value
    // is made unsigned before shifting so that a negative number has a well-defined bit pattern.
    Image& I32(std::int32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(std::uint32_t(v) >> (8 * i)));
        return *this;
    }
    Image& I64(std::int64_t v) {
        for (int i = 0; i < 8; ++i) b.push_back(std::uint8_t(std::uint64_t(v) >> (8 * i)));
        return *this;
    }
    // Writes the length before the text, seven bits to a byte with the low group first; a set high
    // bit says that another length byte follows. A length of 300 becomes AC 02: 300 & 7F is 2C,
    // plus the 80 flag, and 300 >> 7 is 2. The loop tests at its end so that an empty string still
    // writes its single 0 byte.
    Image& Str(const std::string& s) {
        size_t n = s.size();
        do {
            U8(int((n & 0x7F) | (n > 0x7F ? 0x80 : 0)));
            n >>= 7;
        } while (n);
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // The numbers after the record kind 0 are the root's object id, a header id of -1, and the
    // major and minor version, 1 and 0. The root id decides which object Read() returns, so it has
    // to match an object written later.
    Image& Header(std::int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    // The id given here is what class records name as their library, so the record must come
    // before the classes that use it.
    Image& Library(std::int32_t id, const std::string& name) { return U8(12).I32(id).Str(name); }
    Image& End() { return U8(11); }
    // A class record with the given members, all of one binary type code (no extra info).
    Image& Class(std::int32_t id, const std::string& name, const std::vector<std::string>& members, int code,
                 std::int32_t library) {
        // The names stand together as one block and the type codes as another, with the library id
        // last. Member values are not written: the caller appends them straight after this record,
        // in the order of the names.
        U8(5).I32(id).Str(name).I32(std::int32_t(members.size()));
        for (const auto& m : members) Str(m);
        for (size_t i = 0; i < members.size(); ++i) U8(code);
        return I32(library);
    }
};

// The layout the format's usual writer produces for a configuration record: the
// library first, strings inline, the nested record and the list after the root by
// reference, the list's array longer than the list with its tail as a null run, and
// one string instance shared by reference.
TEST(Nrbf, ReadsTheUsualWritersLayout) {
    // The same name is used twice, in the declared type of levelsData and in the list's own
    // record, so that the declaration and the object agree.
    const std::string listName =
        "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
        "PublicKeyToken=b77a5c561934e089]]";
    Image img;
    img.Header(1).Library(2, kLib);
    img.U8(5).I32(1).Str("Cfg").I32(5).Str("cfgId").Str("again").Str("skip").Str("pacing").Str("levelsData");
    img.U8(1).U8(1).U8(0).U8(4).U8(3);             // String, String, Primitive, Class, SystemClass
    // Extra type information follows the codes in member order, and just for members that need it:
    // the two strings have none, the primitive names its type, the class gives a name and library
    // id, and the system class a name alone.
    img.U8(1).Str("Pacing").I32(2).Str(listName);  // Boolean; class info; system class name
    img.I32(2);                                    // library
    // Strings take object ids as well. Id 3 is given out here and used again by the next member
    // and by an item of the string array.
    img.U8(6).I32(3).Str("remote");                // cfgId
    img.U8(9).I32(3);                              // again: the same string instance
    img.U8(1);                                     // skip = true
    // Objects 4 and 5 have not appeared yet at this point, so the reader cannot settle a reference
    // at the moment it meets one.
    img.U8(9).I32(4);                              // pacing, later
    img.U8(9).I32(5);                              // levelsData, later
    img.U8(5).I32(4).Str("Pacing").I32(1).Str("RetryTime").U8(0).U8(8).I32(2).I32(10);
    // A system class record, kind 4, carries no library id, so the member types are followed
    // directly by the values.
    img.U8(4).I32(5).Str(listName).I32(3).Str("_items").Str("_size").Str("_version");
    img.U8(6).U8(0).U8(0).U8(8).U8(8);
    img.U8(9).I32(6).I32(2).I32(7);  // _items later, _size 2, _version 7
    img.U8(17).I32(6).I32(4);        // string array of capacity 4
    // One inline string, one reference to id 3 and a run of two nulls fill the four slots: 1 + 1 +
    // 2 = 4.
    img.U8(6).I32(7).Str("intro").U8(9).I32(3).U8(13).U8(2);
    img.End();

    std::string error;
    auto v = NrbfReader::Read(img.b, &error);
    ASSERT_TRUE(v) << error;
    EXPECT_EQ(v->ClassName(), "Cfg");
    EXPECT_EQ(v->Library(), kLib);
    EXPECT_EQ(*v->Find("cfgId")->AsString(), "remote");
    EXPECT_EQ(*v->Find("again")->AsString(), "remote");
    EXPECT_EQ(v->Find("skip")->AsBool(), true);
    EXPECT_EQ(v->Find("pacing")->Find("RetryTime")->AsInt64(), 10);
    auto levels = NrbfList::Items(*v->Find("levelsData"), &error);
    ASSERT_TRUE(levels) << error;
    // The list's length comes from _size, which is 2, and not from the array, which has 4 slots.
    // The two null slots at the end must not turn into items.
    ASSERT_EQ(levels->size(), 2u);
    EXPECT_EQ(*(*levels)[0].AsString(), "intro");
    EXPECT_EQ(*(*levels)[1].AsString(), "remote");
    // Read through Find(), the list is an ordinary object and its array keeps the unused slots.
    EXPECT_EQ(v->Find("levelsData")->Find("_items")->Items().size(), 4u);

    // And what we read, we can write and read again unchanged.
    auto again = NrbfWriter::Write(*v, &error);
    ASSERT_TRUE(again) << error;
    auto reread = NrbfReader::Read(*again, &error);
    ASSERT_TRUE(reread) << error;
    // Values are compared here and not bytes, because the writer is free to lay the same data out
    // differently from the image above.
    EXPECT_EQ(*reread, *v);
}

TEST(Nrbf, EveryTruncationOfAnImageIsRefused) {
    auto golden = NrbfWriter::Write(Golden());
    ASSERT_TRUE(golden);
    // Runs from the empty image up to the one that lacks just its last byte. A cut may fall inside
    // a number, inside a string or exactly between two records, and each of these has to be
    // noticed.
    for (size_t n = 0; n < golden->size(); ++n) {
        std::vector<std::uint8_t> cut(golden->begin(), golden->begin() + std::ptrdiff_t(n));
        std::string error;
        EXPECT_FALSE(NrbfReader::Read(cut, &error)) << "prefix of " << n << " bytes";
    }
}

// Each array has one slot, which holds the next array inline, and the innermost slot holds null.
// Depth 2 is array 1 containing array 2 containing null, so the reader has to go down one level
// per array.
Image ObjectArrayOfDepth(int depth) {
    Image img;
    img.Header(1);
    for (int i = 0; i < depth; ++i) img.U8(16).I32(i + 1).I32(1);
    img.U8(10);
    img.End();
    return img;
}

// A chain of top-level arrays, each holding references to the next one.
Image ReferenceChain(int length, int refsEach) {
    // The arrays are numbered 1 to length and stand side by side, so the records themselves are
    // not nested; depth appears when the references are followed. The last array holds nulls. With
    // two references each, the number of paths doubles at every link: 30 arrays take about 600
    // bytes, yet lead to 2^30, over a billion, nulls.
    Image img;
    img.Header(1);
    for (int i = 1; i <= length; ++i) {
        img.U8(16).I32(i).I32(refsEach);
        for (int r = 0; r < refsEach; ++r) {
            if (i < length) {
                img.U8(9).I32(i + 1);
            } else {
                img.U8(10);
            }
        }
    }
    img.End();
    return img;
}

// Class "A" whose member "me" (declared as class "A") refers to the object itself.
Image SelfReference() {
    // The declared class and library match the object, so the member's type fits and the cycle is
    // what remains to be refused.
    Image img;
    img.Header().Library(2, "L").U8(5).I32(1).Str("A").I32(1).Str("me").U8(4).Str("A").I32(2).I32(2);
    img.U8(9).I32(1).End();
    return img;
}

// Class "A" whose member declared as class "B" holds a string.
Image StringForClassMember() {
    // The string record is well formed in itself; what is wrong is that it stands where the
    // member's type asks for an object of class "B".
    Image img;
    img.Header().Library(2, "L").U8(5).I32(1).Str("A").I32(1).Str("m").U8(4).Str("B").I32(2).I32(2);
    img.U8(6).I32(3).Str("text").End();
    return img;
}

// One long string, and an array of references to it.
Image SharedLongString(int copies) {
    // The first slot holds the text inline as id 2 and the other slots refer to it. With 1000
    // copies the image is about 105 thousand bytes, but the text counted once per slot comes to
    // 100 million.
    Image img;
    img.Header(1).U8(17).I32(1).I32(copies).U8(6).I32(2).Str(std::string(100000, 's'));
    for (int i = 1; i < copies; ++i) img.U8(9).I32(2);
    img.End();
    return img;
}

TEST(Nrbf, HostileImagesAreRefusedWithAReason) {
    // The error is a part of the expected message, not the whole of it, so the wording around it
    // can change without breaking the case.
    struct Case {
        const char* name;
        Image image;
        const char* error;
    };
    // The chained calls return a reference to a temporary Image. That is fine here because the
    // Image is copied into its Case before the temporary ends. Bad counts are chosen to be far
    // larger than the data behind them: the string length FF FF FF 07, for example, decodes to
    // 16777215 bytes, while the image goes on for just one more.
    std::vector<Case> cases = {
        {"empty", Image(), "truncated"},
        {"no header", Image().U8(5), "no header"},
        {"wrong version", Image().U8(0).I32(1).I32(-1).I32(2).I32(0).End(), "version"},
        {"no end", Image().Header().U8(6).I32(1).Str("x"), "truncated"},
        {"method call record", Image().Header().U8(21).End(), "record kind 21"},
        {"class without member types", Image().Header().U8(3).I32(1).Str("A").I32(0).End(), "record kind 3"},
        {"unknown record kind", Image().Header().U8(99).End(), "record kind 99"},
        {"unknown primitive type", Image().Header().U8(15).I32(1).I32(1).U8(4).U8(0).End(),
         "primitive type 4"},
        {"string primitive type", Image().Header().U8(15).I32(1).I32(1).U8(18).End(), "primitive type 18"},
        {"unknown member type", Image().Header().Library(2, "L").Class(1, "A", {"m"}, 8, 2).End(),
         "member type"},
        {"unknown library", Image().Header().Class(1, "A", {}, 0, 7).End(), "library id 7"},
        {"repeated library", Image().Header().Library(2, "L").Library(2, "M").End(), "repeated"},
        {"huge primitive array", Image().Header().U8(15).I32(1).I32(0x7FFFFFFF).U8(8).End(),
         "larger than the image"},
        {"huge null run", Image().Header().U8(16).I32(1).I32(0x7FFFFFFF).U8(14).I32(0x7FFFFFFF).End(),
         "values"},
        {"null run past the array", Image().Header().U8(16).I32(1).I32(2).U8(13).U8(3).End(), "null run"},
        {"null run in a class",
         Image().Header().Library(2, "L").Class(1, "A", {"m"}, 2, 2).U8(13).U8(2).End(), "null run outside"},
        {"negative length", Image().Header().U8(17).I32(1).I32(-1).End(), "negative"},
        {"huge member count", Image().Header().Library(2, "L").U8(5).I32(1).Str("A").I32(1 << 30).End(),
         "member count"},
        {"huge string length", Image().Header().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x07).End(),
         "truncated"},
        {"string length of six bytes",
         Image().Header().U8(6).I32(1).U8(0x80).U8(0x80).U8(0x80).U8(0x80).U8(0x80).U8(0).End(),
         "string length"},
        {"not UTF-8", Image().Header().U8(6).I32(1).U8(2).U8(0xC3).U8(0x28).End(), "UTF-8"},
        {"repeated object id", Image().Header().U8(6).I32(1).Str("a").U8(6).I32(1).Str("b").End(),
         "repeated"},
        {"object id 0", Image().Header().U8(6).I32(0).Str("a").End(), "id 0"},
        {"missing root", Image().Header(5).U8(6).I32(1).Str("a").End(), "root id 5"},
        {"dangling reference", Image().Header().U8(16).I32(1).I32(1).U8(9).I32(42).End(),
         "unknown object id 42"},
        {"unknown class metadata", Image().Header().U8(1).I32(1).I32(9).End(), "metadata id 9"},
        {"jagged array", Image().Header().U8(7).I32(1).U8(1).I32(1).I32(0).U8(2).End(), "single-dimension"},
        {"rank 2", Image().Header().U8(7).I32(1).U8(0).I32(2).I32(0).I32(0).U8(2).End(), "rank 2"},
        {"reference at top level", Image().Header().U8(9).I32(1).End(), "at top level"},
        {"self reference", SelfReference(), "reference cycle"},
        {"string where a class is declared", StringForClassMember(), "does not fit"},
        {"deep inline nesting", ObjectArrayOfDepth(100), "nested deeper"},
        {"deep reference chain", ReferenceChain(100, 1), "nested deeper"},
        {"exponential sharing", ReferenceChain(30, 2), "values"},
        {"one long string shared many times", SharedLongString(1000), "bytes of text"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto v = NrbfReader::Read(c.image.b, &error);
        EXPECT_FALSE(v) << c.name;
        // Checking the reason as well keeps a case from passing because the image was refused for
        // some unrelated fault.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

TEST(Nrbf, LimitsAreTheCallersToSet) {
    NrbfReader::Limits tight;
    tight.maxDepth = 3;
    auto bytes = NrbfWriter::Write(Golden());  // list -> array -> event -> string is deeper than 3
    ASSERT_TRUE(bytes);
    std::string error;
    EXPECT_FALSE(NrbfReader::Read(*bytes, tight, &error));
    EXPECT_NE(error.find("nested deeper than 3"), std::string::npos) << error;

    NrbfReader::Limits few;
    // Depth is back at its default here, so the number of values is what stops the reader.
    few.maxValues = 10;
    EXPECT_FALSE(NrbfReader::Read(*bytes, few, &error));
    EXPECT_NE(error.find("more than 10 values"), std::string::npos) << error;

    // The shared string reads when the text budget allows it.
    NrbfReader::Limits roomy;
    // The budget equals the expanded text to the byte, 1000 strings of 100000, so a total that
    // just reaches the limit has to be accepted.
    roomy.maxTextBytes = 1000 * 100000;
    auto shared = NrbfReader::Read(SharedLongString(1000).b, roomy, &error);
    ASSERT_TRUE(shared) << error;
    // The last slot is a reference, which must give the full text and not a placeholder.
    EXPECT_EQ(*shared->Items()[999].AsString(), std::string(100000, 's'));
}

TEST(Nrbf, WriterRefusesWhatCannotBeReadBack) {
    struct Case {
        const char* name;
        NrbfValue root;
        const char* error;
    };
    // Add() accepts the mismatch between declared type and value; it is Write() that has to report
    // it.
    NrbfValue misfit = NrbfValue::Object("A", kLib);
    misfit.Add("n", kInt32, NrbfValue::String("not a number"));
    NrbfValue badItem = NrbfValue::Array(NrbfType::String(), {NrbfValue::Int32(1)});
    // D800 is half of a UTF-16 surrogate pair. Alone it is no character and has no UTF-8 form.
    NrbfValue surrogate = NrbfValue::Object("A", kLib);
    surrogate.Add("c", NrbfType::Primitive(NrbfPrimitiveType::Char),
                  NrbfValue::Primitive(NrbfPrimitiveType::Char, 0xD800));
    std::vector<Case> cases = {
        {"primitive root", NrbfValue::Int32(1), "primitive"},
        {"member of the wrong type", misfit, "does not fit"},
        {"array item of the wrong type", badItem, "does not fit"},
        {"char outside Unicode", surrogate, "Unicode"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(NrbfWriter::Write(c.root, &error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

TEST(Nrbf, ListItemsRefusesMalformedLists) {
    // Used for its class name, so that the two lists below pass as lists and are judged by their
    // members.
    NrbfValue good = NrbfList::OfStrings({"a"});
    // Claims two items while the array holds one; trusting _size would read past the end.
    NrbfValue longSize = NrbfValue::Object(good.ClassName());
    longSize
        .Add("_items", NrbfType::StringArray(),
             NrbfValue::Array(NrbfType::String(), {NrbfValue::String("a")}))
        .Add("_size", kInt32, NrbfValue::Int32(2));
    // A null array is acceptable as long as _size is 0, and gives an empty result instead of a
    // failure.
    NrbfValue emptyWithoutArray = NrbfValue::Object(good.ClassName());
    emptyWithoutArray.Add("_items", NrbfType::StringArray(), NrbfValue())
        .Add("_size", kInt32, NrbfValue::Int32(0));

    // Neither a string nor an object of an ordinary class is a list.
    EXPECT_FALSE(NrbfList::Items(NrbfValue::String("x")));
    EXPECT_FALSE(NrbfList::Items(Pacing(1)));
    EXPECT_FALSE(NrbfList::Items(longSize));
    auto empty = NrbfList::Items(emptyWithoutArray);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

}  // namespace
}  // namespace engine
