// The SDK helpers: the service request builder (also against a fake service), files in
// the persistent-data folder, streaming-asset readers, object images from outside, and
// times and dates.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/NrbfList.h"
#include "engine/data/NrbfWriter.h"
#include "shell/orvane/JsonHelper.h"
#include "shell/orvane/Utils.h"
#include "support/LoopbackServer.h"
#include "support/TempDataFolder.h"

namespace {

using Orvane::Utils;
using Orvane::WebRequest;

// Checks the Utils and JsonHelper functions against a temporary persistent-data folder, a
// temporary streaming-assets folder and a world on a manual clock, built anew for each test. A web
// request takes one of two routes: Finish sends it through the fixture's own client and polls
// that, while the texture routine is polled on the shared client with the world ticked between
// polls. The streaming readers are routines too, so RunToEnd ticks the world for them. Bad input
// has to show up as an empty result, a missing callback or a captured log entry, and must not
// break the run.
class UtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Many tests provoke errors on purpose. LogCapture still sees them while stderr is off,
        // and gtest calls TearDown even after a fatal failure in SetUp, so the output comes back
        // on.
        engine::Log::SetStderr(false);
        data.emplace("utils-test-data");
        streaming.emplace("utils-test-streaming");
        // A fatal failure in SetUp skips the test body, so no test can build file names on an
        // empty folder path.
        ASSERT_FALSE(data->path().empty());
        ASSERT_FALSE(streaming->path().empty());
        data->SetStreamingAssets(streaming->path());
        world = std::make_unique<engine::World>(std::make_unique<engine::ManualClock>(0.01));
    }
    void TearDown() override {
        // Resetting here, not in the destructors, closes the world while stderr logging is still
        // off.
        world.reset();
        data.reset();
        streaming.reset();
        engine::Log::SetStderr(true);
    }
    // Sends through a client of the test's own and waits for the answer.
    void Finish(WebRequest& r) {
        // PollUntil gives up after its default 15 seconds. The fatal assertion leaves only this
        // helper, so the calling test carries on after a failure.
        r.Send(client);
        ASSERT_TRUE(loopback::PollUntil(client, [&] { return r.isDone(); }));
    }
    // Allows at most five ticks, so a routine that never ends fails the expectation and cannot
    // hang the run.
    void RunToEnd(engine::Routine routine) {
        engine::RoutineHandle h = world->StartRoutine(std::move(routine), nullptr);
        for (int i = 0; i < 5 && h.IsRunning(); ++i) world->Tick();
        EXPECT_FALSE(h.IsRunning());
    }
    // Made in SetUp and gone in TearDown, after the world.
    std::optional<testsupport::TempDataFolder> data;
    std::optional<testsupport::TempFolder> streaming;
    std::unique_ptr<engine::World> world;
    // Separate from HttpClient::Shared(), so PendingCount sees just the requests a test sends
    // here. It is destroyed with the fixture, after the WebRequest locals of the test body.
    engine::HttpClient client;
};

struct Record {
    std::string name;
    int count = 0;
    // The order of these calls is the order of the keys in the written JSON. The exact texts
    // expected below, with name before count, depend on it.
    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("count", count);
    }
};

TEST_F(UtilsTest, RequestBuilder) {
    struct Case {
        const char* what;
        // No value and an empty string are different cases: the first leaves the token header out,
        // the second sends it with an empty value.
        std::optional<std::string> token;
        std::string body;
        bool tokenHeader;
        bool contentType;
    };
    const Case cases[] = {
        {"token and body", std::string("t0k"), "{\"a\":1}", true, true},
        {"no token", std::nullopt, "{\"a\":1}", false, true},
        {"an empty token is sent empty", std::string(), "{}", true, true},
        {"an empty body sends neither body nor type", std::string("t"), "", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WebRequest r = Utils::GetRequest("http://127.0.0.1/x", "POST", c.token, c.body, 5);
        const engine::HttpRequest& h = r.Request();
        EXPECT_EQ(h.method, "POST");
        EXPECT_EQ(h.timeoutSeconds, 5);
        EXPECT_EQ(h.body, c.body);
        // Gives the first header with exactly this name, or null. The pointer leads into the
        // request's own header list, so it holds only while r lives.
        auto header = [&](const char* name) -> const std::string* {
            for (const auto& [n, v] : h.headers)
                if (n == name) return &v;
            return nullptr;
        };
        // Fatal, because the next check dereferences the pointer.
        ASSERT_EQ(header("Orvane-Token") != nullptr, c.tokenHeader);
        if (c.tokenHeader) {
            EXPECT_EQ(*header("Orvane-Token"), *c.token);
        }
        ASSERT_EQ(header("Content-Type") != nullptr, c.contentType);
        if (c.contentType) {
            EXPECT_EQ(*header("Content-Type"), "application/json");
        }
    }
    EXPECT_GT(Utils::GetDownloadRequest("http://127.0.0.1/x").Request().timeoutSeconds, 0);
    // The quote is escaped, while é goes out as its plain UTF-8 bytes and not as an escape
    // sequence.
    EXPECT_EQ(Utils::GetBodyRawFromSerializeClass(Record{"é\"", 3}), "{\"name\":\"é\\\"\",\"count\":3}");
}

TEST_F(UtilsTest, RequestsReachTheServiceAsBuilt) {
    loopback::Server server;
    // Set before sending, since the server answers 404 on a path that has no handler.
    server.Reply("/api/v1", 200, "{\"ok\":true}", "application/json");
    WebRequest r =
        Utils::GetRequest(server.Url("/api/v1"), "POST", std::string("secret"),
                          Utils::GetBodyRawFromSerializeClass(Record{"n", 2}), Utils::SERVICE_TIMEOUT);
    Finish(r);
    EXPECT_FALSE(r.isNetworkError());
    EXPECT_FALSE(r.isHttpError());
    EXPECT_EQ(r.responseCode(), 200);
    EXPECT_EQ(r.text(), "{\"ok\":true}");
    // The server records a request before it runs the handler, so a finished request is sure to be
    // in the list.
    auto seen = server.Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].Header("Orvane-Token"), "secret");
    EXPECT_EQ(seen[0].Header("Content-Type"), "application/json");
    EXPECT_EQ(seen[0].body, "{\"name\":\"n\",\"count\":2}");

    server.Reply("/missing", 404, "gone");
    WebRequest missing = Utils::GetDownloadRequest(server.Url("/missing"));
    Finish(missing);
    // An answer with an error status counts as an HTTP error and keeps its code. A network error
    // means no answer came, and the code is then 0, as the timeout test shows.
    EXPECT_TRUE(missing.isHttpError());
    EXPECT_FALSE(missing.isNetworkError());
    EXPECT_EQ(missing.responseCode(), 404);
    // Index 1 is the second request this server received, the plain download, which carries no
    // token.
    EXPECT_FALSE(server.Requests()[1].Has("Orvane-Token"));
}

TEST_F(UtilsTest, AServiceThatNeverAnswersTimesOut) {
    // The system completes the connection from the listen backlog, so connecting works and it is
    // the wait for an answer that has to time out.
    loopback::SilentPort silent;
    WebRequest r = Utils::GetRequest(silent.Url("/never"), "POST", std::string("t"), "{}", 1);
    auto start = std::chrono::steady_clock::now();
    Finish(r);
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(r.isNetworkError());
    EXPECT_EQ(r.responseCode(), 0);
    EXPECT_FALSE(r.error().empty());
    // The limit is 1 second. The loose bound of 10 leaves room for a slow machine, yet stays under
    // the 15 seconds after which PollUntil gives up.
    EXPECT_LT(took, 10.0);
}

TEST_F(UtilsTest, ADisposedRequestNeverFinishes) {
    loopback::SilentPort silent;
    // Held by pointer so that the request can be destroyed in mid-flight while op, the handle from
    // Send, is still there to be asked.
    auto r = std::make_unique<WebRequest>(Utils::GetDownloadRequest(silent.Url("/never"), 30));
    auto op = r->Send(client);
    EXPECT_EQ(client.PendingCount(), 1u);
    r.reset();  // the routine holding it ended
    EXPECT_EQ(client.PendingCount(), 0u);
    client.Poll();
    // Destroying the request withdraws it from the client, so a later poll must not mark the
    // operation done.
    EXPECT_FALSE(op->isDone());
}

TEST_F(UtilsTest, Base64Address) {
    EXPECT_EQ(Utils::DecodeBase64("aHR0cDovLzEyNy4wLjAuMTo4MDgwLw=="), "http://127.0.0.1:8080/");
    EXPECT_EQ(Utils::DecodeBase64(""), "");
    // Capturing starts here, so the count of one belongs to the malformed text alone.
    engine::LogCapture log;
    EXPECT_EQ(Utils::DecodeBase64("not base64!"), "");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

TEST_F(UtilsTest, PersistentFiles) {
    EXPECT_FALSE(Utils::IsSaveFileExist("a.txt"));
    engine::LogCapture log;
    EXPECT_FALSE(Utils::DeleteSaveFile("a.txt"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);  // a missing file is no error

    ASSERT_TRUE(Utils::SaveString("a longer first text", "a.txt"));
    // Writing over the 19 old bytes without cutting the file would leave "shortger first text".
    ASSERT_TRUE(Utils::SaveString("short", "a.txt"));  // replaced whole, not overwritten in place
    EXPECT_EQ(Utils::LoadString("a.txt"), "short");
    EXPECT_EQ(Utils::LoadTextFile(Utils::GetPersistentPath("a.txt")), "short");
    EXPECT_EQ(Utils::LoadDataFile(Utils::GetPersistentPath("a.txt"))->size(), 5u);
    EXPECT_TRUE(Utils::DeleteSaveFile("a.txt"));
    std::string why;
    EXPECT_FALSE(Utils::LoadString("a.txt", &why));
    EXPECT_FALSE(why.empty());
    // The readers report a missing file differently: LoadString gives no value and a reason,
    // LoadDataFile gives no value, and LoadTextFile gives an empty text, which by itself cannot be
    // told from an empty file.
    EXPECT_EQ(Utils::LoadTextFile(Utils::GetPersistentPath("a.txt")), "");
    EXPECT_FALSE(Utils::LoadDataFile(Utils::GetPersistentPath("a.txt")));

    engine::NrbfValue list = engine::NrbfList::OfStrings({"x", "y"});
    ASSERT_TRUE(Utils::SaveFile(list, "list.bin"));
    auto back = Utils::LoadFile("list.bin", list.ClassName());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, list);
    // The caller names the class it expects. A valid image of another class is refused, and the
    // reason names the expected one.
    EXPECT_FALSE(Utils::LoadFile("list.bin", "GameConfig", &why));
    EXPECT_NE(why.find("GameConfig"), std::string::npos);
    // A value that is no object image is refused, and nothing is written.
    EXPECT_FALSE(Utils::SaveFile(engine::NrbfValue::Int32(3), "int.bin"));
    EXPECT_FALSE(Utils::IsSaveFileExist("int.bin"));
}

TEST_F(UtilsTest, ObjectImagesCutShortOrWithAbsurdCountsAreRefused) {
    std::vector<engine::NrbfValue> items;
    for (int i = 0; i < 3; ++i) items.push_back(engine::NrbfValue::String("item" + std::to_string(i)));
    auto bytes = engine::NrbfWriter::Write(engine::NrbfList::Make(engine::NrbfType::String(), items));
    ASSERT_TRUE(bytes);
    ASSERT_TRUE(Utils::ConvertByteArrayToSerializeObject(*bytes));
    std::string why;
    // Tries each proper prefix, from no bytes to all but the last, so a cut at any point must be
    // noticed.
    for (size_t n = 0; n < bytes->size(); ++n)
        EXPECT_FALSE(Utils::ConvertByteArrayToSerializeObject(std::span(bytes->data(), n), {}, &why)) << n;
    // The string array's length claims two billion items.
    std::vector<uint8_t> absurd = *bytes;
    bool patched = false;
    // Looks for the byte 17, four bytes of any value, then 3 as a four-byte number with the low
    // byte first, which is the count of items made above. Writing the bound as i + 9 <= size keeps
    // absurd[i + 8] in range without an unsigned subtraction.
    for (size_t i = 0; i + 9 <= absurd.size(); ++i) {
        if (absurd[i] == 17 && absurd[i + 5] == 3 && absurd[i + 6] == 0 && absurd[i + 7] == 0 &&
            absurd[i + 8] == 0) {
            // FF FF FF 7F, low byte first, is 2147483647, the largest signed 32-bit number. The
            // data behind it still holds three strings.
            absurd[i + 5] = 0xFF;
            absurd[i + 6] = 0xFF;
            absurd[i + 7] = 0xFF;
            absurd[i + 8] = 0x7F;
            patched = true;
            break;
        }
    }
    // Without a match the image would still be intact and would load, so the refusal below would
    // test nothing.
    ASSERT_TRUE(patched);
    EXPECT_FALSE(Utils::ConvertByteArrayToSerializeObject(absurd, {}, &why));
    EXPECT_FALSE(why.empty());
}

TEST_F(UtilsTest, StreamingAssetReadsReportFailures) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // routine reads it.
    std::ofstream(streaming->File("cp_def.bin")) << "{\"name\":\"x\"}";
    std::vector<std::optional<std::string>> texts;
    RunToEnd(Utils::GetStreamingAssetText("cp_def.bin",
                                          [&](std::optional<std::string> t) { texts.push_back(t); }));
    engine::LogCapture log;
    RunToEnd(Utils::GetStreamingAssetText("missing.bin",
                                          [&](std::optional<std::string> t) { texts.push_back(t); }));
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "{\"name\":\"x\"}");
    EXPECT_FALSE(texts[1]);  // a failure, not an empty text
    EXPECT_TRUE(log.Contains("[Orvane]cannot read the streaming asset missing.bin"));

    std::vector<size_t> sizes;
    // A failed read would be recorded as 0. The text written above is 12 bytes long.
    RunToEnd(Utils::GetStreamingAssetData("cp_def.bin", [&](auto b) { sizes.push_back(b ? b->size() : 0); }));
    EXPECT_EQ(sizes, std::vector<size_t>{12});

    // Bytes that are no object image: logged, the callback not called, the routine ends.
    int called = 0;
    log.Clear();
    // Takes the path of the file itself, where the text and data readers take a name inside the
    // streaming folder.
    RunToEnd(Utils::GetStreamingAssetObject(streaming->File("cp_def.bin"), "",
                                            [&](const engine::NrbfValue&) { called++; }));
    EXPECT_EQ(called, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);

    // An exception thrown by the callback is logged, not passed on.
    log.Clear();
    RunToEnd(Utils::GetStreamingAssetText(
        "cp_def.bin", [](std::optional<std::string>) { throw std::runtime_error("callback broke"); }));
    EXPECT_TRUE(log.Contains("callback broke"));

    log.Clear();
    std::vector<bool> bundles;
    // Unlike the object reader, this one still calls back on failure, with null, so a caller has
    // to test the pointer.
    RunToEnd(Utils::GetStreamingAssetBundle("Songs/none", [&](auto b) { bundles.push_back(b != nullptr); }));
    EXPECT_EQ(bundles, std::vector<bool>{false});
    EXPECT_TRUE(log.Contains("[AssetBundle]"));
}

TEST_F(UtilsTest, TextureDownloads) {
    loopback::Server server;
    // A 1x1 PNG.
    const unsigned char png[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D,
                                 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01,
                                 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00,
                                 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0,
                                 0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF, 0x89, 0x99, 0x3D, 0x1D, 0x00, 0x00,
                                 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    // The explicit size matters: the image contains zero bytes, and a plain C string would end at
    // the first.
    server.Reply("/img.png", 200, std::string(reinterpret_cast<const char*>(png), sizeof png), "image/png");
    server.Reply("/broken.png", 200, "not an image", "image/png");
    std::vector<std::shared_ptr<engine::Texture>> got;
    auto run = [&](const std::string& path) {
        engine::RoutineHandle h = world->StartRoutine(
            Utils::GetTextureFromURL(server.Url(path),
                                     [&](std::shared_ptr<engine::Texture> t) { got.push_back(t); }),
            nullptr);
        // The routine sends through the shared client, so that one is polled. Ticking between
        // polls lets the routine notice the answer and run on to its end.
        ASSERT_TRUE(loopback::PollUntil(
            engine::HttpClient::Shared(), [&] { return !h.IsRunning(); }, [&] { world->Tick(); }));
    };
    run("/img.png");
    ASSERT_EQ(got.size(), 1u);
    ASSERT_NE(got[0], nullptr);
    engine::LogCapture log;
    // Two kinds of failure: a 200 whose body does not decode, and a path without a handler, which
    // gets a 404. Each logs one error and skips the callback, so got keeps its single entry.
    run("/broken.png");
    run("/missing.png");
    EXPECT_EQ(got.size(), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains("[Load Texture Error]"));
}

TEST_F(UtilsTest, JsonArrays) {
    // An empty array is a valid result with no elements, not a failure.
    EXPECT_EQ(JsonHelper::getJsonArray<Record>("[]")->size(), 0u);
    EXPECT_EQ(JsonHelper::getString(std::vector<Record>{}), "[]");
    std::vector<Record> two = {{"a", 1}, {"b", 2}};
    const std::string text = JsonHelper::getString(two);
    EXPECT_EQ(text, "[{\"name\":\"a\",\"count\":1},{\"name\":\"b\",\"count\":2}]");
    auto back = JsonHelper::getJsonArray<Record>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ((*back)[1].name, "b");
    std::string why;
    // Covers empty text, an unclosed array, an object in place of an array, an element that is no
    // object, and a field of the wrong type. The last two literals join into one long run of
    // unclosed brackets, which must also end in a plain refusal.
    for (const char* bad : {"", "[", "{}", "[1]", "[{\"count\":\"x\"}]",
                            "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
                            "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["})
        EXPECT_FALSE(JsonHelper::getJsonArray<Record>(bad, &why)) << bad;
}

TEST_F(UtilsTest, TimesAndDates) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Fractions are cut off, not rounded, so 59.9 gives 0:59. Hours appear from 3600 on and do not
    // roll over into days: 90061 is 25 * 3600 + 60 + 1, so 25:01:01.
    const Case cases[] = {{0, "0:00"},       {59.9, "0:59"},    {125, "2:05"},      {3599, "59:59"},
                          {3600, "1:00:00"}, {3725, "1:02:05"}, {90061, "25:01:01"}};
    for (const Case& c : cases) EXPECT_EQ(Utils::GetTimeString(c.seconds), c.text) << c.seconds;

    Utils::DateTime t = Utils::ConvertTimestampToDateTime(0);
    EXPECT_EQ(Utils::ConvertDateTimeToString(t), "01/01/1970 00:00:00");
    // The argument is in seconds and the result is UTC, whatever the machine's time zone. One
    // second more would be March 1st.
    t = Utils::ConvertTimestampToDateTime(1709251199);  // a leap day
    EXPECT_EQ(Utils::ConvertDateTimeToString(t), "02/29/2024 23:59:59");
    EXPECT_EQ(Utils::ConvertDateTimeToShortDateString(t), "02/29/2024");
    Utils::DateTime back;
    ASSERT_TRUE(Utils::TryParseDateTimeExact("02/29/2024 23:59:59", back));
    EXPECT_EQ(back, t);
    ASSERT_TRUE(Utils::TryParseShortDateString("12/31/1999", back));
    EXPECT_EQ(Utils::ConvertDateTimeToString(back), "12/31/1999 00:00:00");
    // The format is exact: two-digit fields, one space between date and time, nothing after the
    // seconds. Ranges are checked too, so February 30th, month 13, hour 24, minute 60 and year 0
    // all fail.
    for (const char* bad :
         {"02/30/2024 00:00:00", "13/01/2024 00:00:00", "1/01/2024 00:00:00", "01/01/2024 24:00:00",
          "01/01/2024 00:60:00", "01/01/2024T00:00:00", "01/01/2024 00:00:00 ", "", "01/01/0000 00:00:00"})
        EXPECT_FALSE(Utils::TryParseDateTimeExact(bad, back)) << bad;
    // 2023 is not a leap year, so its February 29th is refused.
    for (const char* bad : {"02/29/2023", "2024-01-01", "01/01/24", "01/01/2024 "})
        EXPECT_FALSE(Utils::TryParseShortDateString(bad, back)) << bad;
    int64_t now = Utils::GetTimeStamp();
    // GetTimeStamp counts milliseconds while ConvertTimestampToDateTime takes seconds, so a value
    // passed from one to the other must be divided by 1000.
    EXPECT_GT(now, 1700000000000);  // milliseconds, not seconds
}

TEST_F(UtilsTest, SmallHelpers) {
    std::vector<int> v = {1, 2, 3};
    Utils::Swap(v, 0, 2);
    // The first swap leaves 3, 2, 1, and swapping indexes 0 and 1 of that gives 2, 3, 1.
    EXPECT_EQ(Utils::SwapIList(v, 0, 1), (std::vector<int>{2, 3, 1}));
    for (int i = 0; i < 50; ++i) {
        int r = Utils::Random(3, 5);
        // The upper bound is exclusive: 5 must never come out.
        EXPECT_TRUE(r == 3 || r == 4);
    }
    engine::Vec3 a{0, 0, 0}, b{8, 0, 0};
    EXPECT_EQ(Utils::getMiddlePoint(a, b), (engine::Vec3{4, 0, 0}));
    // The expected points fit halving the way from a until it is shorter than the given length: 8,
    // 4, 2, 1 for 1.5, and 4 at once for 5. No distance is below -1, so that call must still come
    // to an end.
    EXPECT_EQ(Utils::getMiddlePointWithLengh(a, b, 1.5f), (engine::Vec3{1, 0, 0}));
    EXPECT_EQ(Utils::getMiddlePointWithLengh(a, b, 5), (engine::Vec3{4, 0, 0}));
    EXPECT_EQ(Utils::getMiddlePointWithLengh(a, b, -1), a);  // ends, at the first point

    engine::Object* parent = engine::Object::Create("Parent");
    engine::Ref<engine::Object> c1(engine::Object::Create("C1", parent));
    engine::Ref<engine::Object> c2(engine::Object::Create("C2", parent));
    Utils::RemoveAllChildren(&parent->transform(), false);
    // The references read as empty straight after the call, while the parent's child count is
    // checked only after a tick.
    EXPECT_FALSE(c1);
    EXPECT_FALSE(c2);
    world->Tick();
    EXPECT_EQ(parent->transform().childCount(), 0);
    engine::Ref<engine::Object> c3(engine::Object::Create("C3", parent));
    Utils::DestroyChildren(&parent->transform());
    EXPECT_FALSE(c3);
    // A null parent must be accepted and do nothing.
    Utils::RemoveAllChildren(nullptr, true);
}

}  // namespace
