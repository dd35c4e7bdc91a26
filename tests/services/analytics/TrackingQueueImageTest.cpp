// The analytics queue file "tracking.bin": the exact bytes of a one-event list, round
// trips of 0, 1 and 7 events, and damaged files refused without harm.
#include <gtest/gtest.h>

#include "engine/data/NrbfList.h"
#include "engine/data/NrbfReader.h"
#include "engine/data/NrbfWriter.h"
#include "services/ImageBytes.h"
#include "services/analytics/TrackingQueueImage.h"

namespace {

using engine::NrbfReader;
using engine::NrbfWriter;
using Orvane::SDK::TrackingEvent;
using Orvane::SDK::TrackingQueueImage;
using servicestest::ImageBytes;
using servicestest::kLib;

// Stops at the first difference. The size check comes first so that b[i] is in range for each i of
// a. A new event field has to be compared here too, or the round trips below would pass without
// testing it.
bool Same(const std::vector<TrackingEvent>& a, const std::vector<TrackingEvent>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const TrackingEvent &x = a[i], &y = b[i];
        if (x.eventName != y.eventName || x.value != y.value || x.timeInMs != y.timeInMs || x.id != y.id ||
            x.cfgId != y.cfgId || x.appVersion != y.appVersion || x.level != y.level)
            return false;
    }
    return true;
}

TEST(TrackingQueueImageTest, WritesTheFormatsExactBytes) {
    // The empty "value" is there to reach the null record in the expected bytes.
    const std::vector<TrackingEvent> one = {{"open", "", 1700000000123, "s1", "localConfig", "0.1.0-1", "3"}};
    const std::string element = "Orvane.SDK.TrackingEvent";
    ImageBytes i;
    i.Header().Library(2, kLib);
    // The generic list: a system class whose items array is of our class.
    i.U8(4).I32(1).Str("System.Collections.Generic.List`1[[" + element + ", " + kLib + "]]").I32(3);
    i.Str("_items").Str("_size").Str("_version");
    // One kind byte per member: 4 for a class from a library, 0 for a primitive. The details
    // follow in the same order: the array's class name with library 2, then 8 (Int32) for _size
    // and again for _version.
    i.U8(4).U8(0).U8(0);
    i.Str(element + "[]").I32(2).U8(8).U8(8);
    i.Ref(3).I32(1).I32(0);
    // BinaryArray: single, rank 1, one item of class TrackingEvent (library 2).
    i.U8(7).I32(3).U8(0).I32(1).I32(1).U8(4).Str(element).I32(2);
    i.Ref(4);
    // The event, its members in field order; the absent value is null.
    i.U8(5).I32(4).Str(element).I32(7);
    for (const char* m : {"eventName", "value", "timeInMs", "id", "cfgId", "appVersion", "level"}) i.Str(m);
    // 1 is a string and 0 a primitive, so timeInMs is the one member with a type byte after the
    // kinds.
    for (int k : {1, 1, 0, 1, 1, 1, 1}) i.U8(std::uint8_t(k));
    i.U8(9);  // Int64
    i.I32(2);
    // Object ids run on from the event's 4: "open" takes 5, the null takes none, so "s1" is 6.
    i.String(5, "open")
        .Null()
        .I64(1700000000123)
        .String(6, "s1")
        .String(7, "localConfig")
        .String(8, "0.1.0-1");
    i.String(9, "3").End();

    auto bytes = NrbfWriter::Write(TrackingQueueImage::ToImage(one));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, i.b);
    // Reads the hand-made bytes rather than the written ones, so the reader is tested against the
    // format and not against the writer.
    auto back = TrackingQueueImage::FromImage(*NrbfReader::Read(i.b));
    ASSERT_TRUE(back);
    EXPECT_TRUE(Same(*back, one));
}

TEST(TrackingQueueImageTest, RoundTripsZeroOneAndSevenEvents) {
    std::vector<TrackingEvent> seven;
    // Mixes filled and empty texts: "value" is empty for even n, "level" for 0, 3 and 6. Times run
    // from 0 down to -6000, so negative numbers are covered too.
    for (int n = 0; n < 7; ++n)
        seven.push_back({"e" + std::to_string(n), n % 2 ? "v" : "", -n * 1000LL, "s", "c", "1.0-2",
                         n % 3 ? std::to_string(n) : ""});
    for (size_t count : {0u, 1u, 7u}) {
        std::vector<TrackingEvent> events(seven.begin(), seven.begin() + static_cast<std::ptrdiff_t>(count));
        auto bytes = NrbfWriter::Write(TrackingQueueImage::ToImage(events));
        ASSERT_TRUE(bytes) << count;
        auto value = NrbfReader::Read(*bytes);
        ASSERT_TRUE(value) << count;
        auto back = TrackingQueueImage::FromImage(*value);
        ASSERT_TRUE(back) << count;
        EXPECT_TRUE(Same(*back, events)) << count;
    }
}

TEST(TrackingQueueImageTest, RefusesWhatIsNotAQueue) {
    auto good = *NrbfWriter::Write(TrackingQueueImage::ToImage({{"a", "", 1, "s", "c", "v", ""}}));
    // The right class name with a text where the time belongs. It serves twice below: alone at the
    // root, and as the single item of a well-formed list.
    engine::NrbfValue wrongEvent = engine::NrbfValue::Object(TrackingQueueImage::CLASS_NAME, kLib);
    wrongEvent.Add("timeInMs", engine::NrbfType::String(), engine::NrbfValue::String("soon"));
    engine::NrbfValue list = TrackingQueueImage::ToImage({});
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"cut short", std::vector<std::uint8_t>(good.begin(),
                                                good.begin() + static_cast<std::ptrdiff_t>(good.size() - 9))},
        {"a bare event", *NrbfWriter::Write(wrongEvent)},
        {"a list of an event with a text time",
         *NrbfWriter::Write(engine::NrbfList::Make(
             engine::NrbfType::Class(TrackingQueueImage::CLASS_NAME, kLib), {wrongEvent}))},
        {"a list of strings", *NrbfWriter::Write(engine::NrbfList::OfStrings({"a"}))},
    };
    for (const Case& c : cases) {
        std::string why;
        std::optional<std::vector<TrackingEvent>> events;
        // Either step may refuse. If the reader fails, FromImage is not called and events stays
        // empty; both steps share "why", so the reason is there whichever one gave up.
        if (auto v = NrbfReader::Read(c.bytes, &why)) events = TrackingQueueImage::FromImage(*v, &why);
        EXPECT_FALSE(events) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
}

}  // namespace
