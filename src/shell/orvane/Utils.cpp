/*
 * Builds HTTP requests, reads and writes files, loads assets inside engine routines, converts
 * dates and clears transform trees. Save files go through engine::AtomicFile under the
 * persistent-data folder; object images pass NrbfWriter on the way out and
 * ConvertByteArrayToSerializeObject on the way in. File failures come back as false, an empty text
 * or no value, with the reason logged or left in the caller's error string where there is one.
 * Routines deliver through a callback, and they differ on failure: the streaming text and data
 * readers still call it, while the object and texture loaders do not.
 */
#include "shell/orvane/Utils.h"

#include <charconv>
#include <exception>
#include <filesystem>
#include <system_error>

#include "engine/core/Numbers.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/data/Base64.h"
#include "engine/data/ImageDecoder.h"
#include "engine/data/NrbfReader.h"
#include "engine/data/NrbfWriter.h"
#include "engine/render/Texture.h"
#include "engine/store/AtomicFile.h"
#include "engine/store/Folders.h"
#include "engine/bundle/SongBundle.h"
#include "shell/orvane/Logger.h"

namespace Orvane {

namespace {

constexpr std::string_view EXCEPTION_TAG = "[Exception Catched]";

// Runs fn and turns whatever it throws into a log line, so a failing callback does not end the
// calling routine with an exception.
template <class F>
void Guarded(F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Logger::Error(e.what());
    } catch (...) {
        Logger::Error("unknown exception");
    }
}

std::string StreamingPath(const std::string& dataPath) {
    return engine::Folders::StreamingAssets() + "/" + dataPath;
}

// Two digits of a number below 100, zero-padded.
void Append2(std::string& out, unsigned v) {
    out.push_back(static_cast<char>('0' + v / 10 % 10));
    out.push_back(static_cast<char>('0' + v % 10));
}

// Exactly n digits at text[pos].
bool Digits(std::string_view text, size_t pos, size_t n, int& out) {
    // Checked before the loop so that text[pos + i] stays inside the view. out is written only
    // after the last digit passes, so "4x" leaves it unchanged.
    if (pos + n > text.size()) return false;
    int v = 0;
    for (size_t i = 0; i < n; ++i) {
        char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

std::string ShortDate(Utils::DateTime time) {
    using namespace std::chrono;
    // The time point counts from the UTC epoch, so this is the UTC date, not the local one.
    year_month_day ymd{floor<days>(time)};
    std::string out;
    Append2(out, static_cast<unsigned>(ymd.month()));
    out += '/';
    Append2(out, static_cast<unsigned>(ymd.day()));
    out += '/';
    out += engine::Numbers::FormatPadded(static_cast<int>(ymd.year()), 4);
    return out;
}

// "MM/dd/yyyy" at the start of text.
bool ParseShortDate(std::string_view text, Utils::DateTime& time) {
    using namespace std::chrono;
    int mm = 0, dd = 0, yyyy = 0;
    // The size test comes first because the indexing of text[2] and text[5] relies on it. Longer
    // text is accepted here, which lets TryParseDateTimeExact parse the date part of a longer
    // string; callers check the full length.
    if (text.size() < 10 || !Digits(text, 0, 2, mm) || text[2] != '/' || !Digits(text, 3, 2, dd) ||
        text[5] != '/' || !Digits(text, 6, 4, yyyy))
        return false;
    year_month_day ymd{year(yyyy), month(static_cast<unsigned>(mm)), day(static_cast<unsigned>(dd))};
    // ok() refuses dates such as 02/30/2024 or month 13. Year 0 is valid for chrono, so it needs
    // its own test.
    if (!ymd.ok() || yyyy < 1) return false;
    time = sys_days(ymd);
    return true;
}

}  // namespace

// ---------------------------------------------------------------- service requests

std::string Utils::DecodeBase64(std::string_view encodeStr) {
    std::string why;
    auto bytes = engine::Base64::Decode(encodeStr, &why);
    if (!bytes) {
        Logger::Error("the service address is not base64: " + why);
        return "";
    }
    return std::string(bytes->begin(), bytes->end());
}

// Only prepares the request; the caller still has to await Send. A token that is present but empty
// still adds its header, while no token adds none. An empty body sets neither body nor
// Content-Type.
WebRequest Utils::GetRequest(const std::string& url, const std::string& method,
                             const std::optional<std::string>& token, std::string_view bodyRaw, int timeout) {
    Logger::Info("Request to : " + url);
    engine::HttpRequest r;
    r.url = url;
    r.method = method;
    if (token) r.SetHeader("Orvane-Token", *token);
    if (!bodyRaw.empty()) {
        r.body = std::string(bodyRaw);
        r.SetHeader("Content-Type", "application/json");
    }
    r.timeoutSeconds = timeout;
    return WebRequest(std::move(r));
}

// Carries no service token header, unlike a GetRequest call that is given a token.
WebRequest Utils::GetDownloadRequest(const std::string& url, int timeout) {
    engine::HttpRequest r;
    r.url = url;
    r.method = "GET";
    r.timeoutSeconds = timeout;
    return WebRequest(std::move(r));
}

// ---------------------------------------------------------------- persistent-data files

std::string Utils::GetPersistentPath(const std::string& fileName) {
    return engine::Folders::PersistentData() + "/" + fileName;
}

bool Utils::IsSaveFileExist(const std::string& fileName) {
    std::error_code ec;
    // The error_code form makes a file system error read as false instead of throwing. A folder of
    // that name is not a regular file, so DeleteSaveFile leaves it alone.
    return std::filesystem::is_regular_file(GetPersistentPath(fileName), ec);
}

// False covers both a file that was not there and one that could not be removed; only the second
// is logged.
bool Utils::DeleteSaveFile(const std::string& fileName) {
    if (!IsSaveFileExist(fileName)) return false;
    std::error_code ec;
    if (!std::filesystem::remove(GetPersistentPath(fileName), ec)) {
        Logger::Error("cannot delete " + fileName + ": " + ec.message());
        return false;
    }
    return true;
}

bool Utils::SaveString(std::string_view data, const std::string& fileName) {
    std::string why;
    if (engine::AtomicFile::Write(GetPersistentPath(fileName), data, &why)) return true;
    Logger::Error("cannot write " + fileName + ": " + why, EXCEPTION_TAG);
    return false;
}

std::optional<std::string> Utils::LoadString(const std::string& fileName, std::string* error) {
    return engine::AtomicFile::ReadText(GetPersistentPath(fileName), MAX_FILE_BYTES, error);
}

bool Utils::SaveFile(const engine::NrbfValue& data, const std::string& fileName) {
    std::string why;
    auto bytes = engine::NrbfWriter::Write(data, &why);
    // The image is built completely in memory first, and || skips the file write when that failed,
    // so an unwritable value does not touch the existing save. why then holds the reason of
    // whichever step failed.
    if (!bytes || !engine::AtomicFile::Write(GetPersistentPath(fileName),
                                             std::span<const std::uint8_t>(*bytes), &why)) {
        Logger::Error("cannot write " + fileName + ": " + why, EXCEPTION_TAG);
        return false;
    }
    return true;
}

std::optional<engine::NrbfValue> Utils::ConvertByteArrayToSerializeObject(std::span<const std::uint8_t> data,
                                                                          std::string_view className,
                                                                          std::string* error) {
    auto value = engine::NrbfReader::Read(data, error);
    if (!value) return std::nullopt;
    // An empty className accepts any kind of value. A null value passes even when a class is
    // named, so callers that need an object must test IsNull themselves.
    if (!className.empty() && !value->IsNull() &&
        (value->kind() != engine::NrbfValue::Kind::Object || value->ClassName() != className)) {
        if (error) *error = "the image does not hold a " + std::string(className);
        return std::nullopt;
    }
    return value;
}

std::optional<engine::NrbfValue> Utils::LoadFileFullPath(const std::string& dataPath,
                                                         std::string_view className, std::string* error) {
    auto bytes = engine::AtomicFile::ReadBytes(dataPath, MAX_FILE_BYTES, error);
    if (!bytes) return std::nullopt;
    return ConvertByteArrayToSerializeObject(*bytes, className, error);
}

std::optional<engine::NrbfValue> Utils::LoadFile(const std::string& fileName, std::string_view className,
                                                 std::string* error) {
    return LoadFileFullPath(GetPersistentPath(fileName), className, error);
}

// A missing or unreadable file gives the same empty text as an empty file, and nothing is logged.
// Use LoadString or LoadDataFile where the difference matters.
std::string Utils::LoadTextFile(const std::string& dataPath) {
    auto text = engine::AtomicFile::ReadText(dataPath, MAX_FILE_BYTES);
    return text ? *text : std::string();
}

std::optional<std::vector<std::uint8_t>> Utils::LoadDataFile(const std::string& dataPath) {
    return engine::AtomicFile::ReadBytes(dataPath, MAX_FILE_BYTES);
}

// ---------------------------------------------------------------- streaming assets and downloads

engine::Routine Utils::GetStreamingAssetText(std::string dataPath,
                                             std::function<void(std::optional<std::string>)> callback) {
    std::string why;
    auto text = engine::AtomicFile::ReadText(StreamingPath(dataPath), MAX_FILE_BYTES, &why);
    if (!text) Logger::Error("cannot read the streaming asset " + dataPath + ": " + why);
    // Also reached after a failed read, with no value, so the callback must test its argument.
    if (callback) Guarded([&] { callback(std::move(text)); });
    co_return;
}

engine::Routine Utils::GetStreamingAssetData(
    std::string dataPath, std::function<void(std::optional<std::vector<std::uint8_t>>)> callback) {
    std::string why;
    auto bytes = engine::AtomicFile::ReadBytes(StreamingPath(dataPath), MAX_FILE_BYTES, &why);
    if (!bytes) Logger::Error("cannot read the streaming asset " + dataPath + ": " + why);
    if (callback) Guarded([&] { callback(std::move(bytes)); });
    co_return;
}

engine::Routine Utils::GetStreamingAssetObject(std::string dataPath, std::string className,
                                               std::function<void(const engine::NrbfValue&)> callback) {
    std::string why;
    auto value = LoadFileFullPath(dataPath, className, &why);
    // On failure the routine ends without calling the callback, so the callback can take a plain
    // reference to a value that exists.
    if (!value) {
        Logger::Error("cannot read the object image " + dataPath + ": " + why);
        co_return;
    }
    if (callback) Guarded([&] { callback(*value); });
}

engine::Routine Utils::GetStreamingAssetBundle(std::string dataPath,
                                               std::function<void(std::shared_ptr<SongBundle>)> callback) {
    std::shared_ptr<SongBundle> bundle;
    try {
        bundle = SongBundle::Open(StreamingPath(dataPath));  // logs with "[AssetBundle]" itself
        // The callback gets whatever Open returned, with no null test here. It runs inside the
        // same try, so a standard exception from it is logged under the bundle tag as well.
        if (callback) callback(bundle);
    } catch (const std::exception& e) {
        Logger::Error(e.what(), "[AssetBundle]");
    }
    // Sits after the try block, so the routine waits one more frame whether or not the bundle
    // opened.
    co_await engine::NextFrame();
}

// url is taken by value because it is used after the wait, when a reference into the caller could
// be gone. The callback runs only once a texture exists; network, HTTP and decoding errors end the
// routine with just a log line.
engine::Routine Utils::GetTextureFromURL(std::string url,
                                         std::function<void(std::shared_ptr<engine::Texture>)> callback) {
    WebRequest request = GetDownloadRequest(url);
    co_await request.Send();
    if (request.isNetworkError() || request.isHttpError()) {
        Logger::Error("[Load Texture Error]" + request.error());
        co_return;
    }
    const std::string& body = request.text();
    std::string why;
    auto image = engine::ImageDecoder::Decode(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()), &why);
    if (!image) {
        Logger::Error("[Load Texture Error]" + url + ": " + why);
        co_return;
    }
    // Decoded rows come top first; textures keep the bottom row first.
    const size_t row = static_cast<size_t>(image->width) * 4;
    std::vector<std::uint8_t> flipped(image->rgba.size());
    // Copies row y to row height - 1 - y. With a height of 3, row 0 goes to 2, row 1 stays and row
    // 2 goes to 0. A row is width * 4 bytes, so a width of 2 moves 8 bytes at a time.
    for (int y = 0; y < image->height; ++y)
        std::copy_n(image->rgba.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                    flipped.begin() + static_cast<std::ptrdiff_t>((image->height - 1 - y) * row));
    auto texture = engine::Texture::FromPixels(image->width, image->height, std::move(flipped));
    if (texture && callback) Guarded([&] { callback(texture); });
}

// The callback runs after the wait, so whatever it captures must still be alive then. It is not
// wrapped in Guarded, so an exception from it leaves this body.
engine::Routine Utils::DelayRun(double timer, std::function<void()> callback) {
    co_await engine::WaitRealSeconds(timer);
    if (callback) callback();
}

// ---------------------------------------------------------------- time and dates

std::int64_t Utils::GetTimeStamp() {
    using namespace std::chrono;
    // Milliseconds since the epoch. ConvertTimestampToDateTime takes seconds, so a value from here
    // must be divided by 1000 before it is passed there.
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

Utils::DateTime Utils::ConvertTimestampToDateTime(std::int64_t timestamp) {
    return DateTime(std::chrono::seconds(timestamp));
}

// Drops the fraction, then shows hours only from 3600 seconds on, and the leading part is not
// padded. 65 gives "1:05"; 3725.9 becomes 3725, which is 1 hour, 2 minutes and 5 seconds, so
// "1:02:05".
std::string Utils::GetTimeString(double totalSeconds) {
    const long long s = static_cast<long long>(totalSeconds);
    const long long hours = s / 3600, minutes = (s % 3600) / 60, seconds = s % 60;
    std::string out;
    if (s >= 3600)
        out = std::to_string(hours) + ":" + engine::Numbers::FormatPadded(minutes, 2);
    else
        out = std::to_string(minutes);
    return out + ":" + engine::Numbers::FormatPadded(seconds, 2);
}

std::string Utils::ConvertDateTimeToShortDateString(DateTime time) { return ShortDate(time); }

std::string Utils::ConvertDateTimeToString(DateTime time) {
    using namespace std::chrono;
    // floor rounds towards the past, so the time of day is not negative even before 1970. One
    // second before the epoch falls on 12/31/1969 and leaves 23:59:59.
    hh_mm_ss<seconds> hms{time - floor<days>(time)};
    std::string out = ShortDate(time) + " ";
    Append2(out, static_cast<unsigned>(hms.hours().count()));
    out += ':';
    Append2(out, static_cast<unsigned>(hms.minutes().count()));
    out += ':';
    Append2(out, static_cast<unsigned>(hms.seconds().count()));
    return out;
}

bool Utils::TryParseShortDateString(std::string_view text, DateTime& time) {
    // ParseShortDate tolerates trailing text, so the exact length is enforced here.
    return text.size() == 10 && ParseShortDate(text, time);
}

bool Utils::TryParseDateTimeExact(std::string_view text, DateTime& time) {
    DateTime day;
    int hh = 0, mm = 0, ss = 0;
    // The length of 19 is tested first, which makes the fixed positions 10, 13 and 16 valid to
    // index.
    if (text.size() != 19 || !ParseShortDate(text, day) || text[10] != ' ' || !Digits(text, 11, 2, hh) ||
        text[13] != ':' || !Digits(text, 14, 2, mm) || text[16] != ':' || !Digits(text, 17, 2, ss))
        return false;
    // Two digits can reach 99, so the ranges are checked separately; 24:00:00 and a leap second
    // such as 23:59:60 are refused. The date went into a local, so time keeps its old value on
    // every failure.
    if (hh > 23 || mm > 59 || ss > 59) return false;
    time = day + std::chrono::hours(hh) + std::chrono::minutes(mm) + std::chrono::seconds(ss);
    return true;
}

// ---------------------------------------------------------------- small helpers

int Utils::Random(int paramMin, int paramMax) { return engine::Random::Range(paramMin, paramMax); }

// With paramInstant false each child is made inactive first; Destroy is called in both cases. The
// unload of unused assets follows the loop, even when there were no children.
void Utils::RemoveAllChildren(engine::Transform* paramParent, bool paramInstant) {
    if (!paramParent) return;
    // Going from the last index down keeps the remaining indices valid whether or not Destroy
    // takes the child out of its parent at once.
    for (int i = paramParent->childCount() - 1; i >= 0; --i) {
        engine::Object* child = paramParent->GetChild(i)->gameObject();
        if (!paramInstant) child->SetActive(false);
        engine::Object::Destroy(child);
    }
    engine::Resources::UnloadUnusedAssets();
}

// Unlike RemoveAllChildren, this neither deactivates the children nor unloads unused assets.
void Utils::DestroyChildren(engine::Transform* tf) {
    if (!tf) return;
    for (int i = tf->childCount() - 1; i >= 0; --i) engine::Object::Destroy(tf->GetChild(i)->gameObject());
}

engine::Vec3 Utils::getMiddlePoint(engine::Vec3 a, engine::Vec3 b) { return (a + b) * 0.5f; }

// Halves the way towards a until the point lies within length of it, so the result is usually
// nearer than length, not exactly at it. With b 8 units from a and a length of 3, the midpoint at
// 4 is too far and the next one, at 2, is returned. A first midpoint already within length is
// returned as it is.
engine::Vec3 Utils::getMiddlePointWithLengh(engine::Vec3 a, engine::Vec3 b, float length) {
    engine::Vec3 m = getMiddlePoint(a, b);
    // Stops once the point cannot come closer to a (a negative length would loop for ever).
    while (engine::Vec3::Distance(a, m) > length) {
        engine::Vec3 next = getMiddlePoint(a, m);
        if (next == m) break;
        m = next;
    }
    return m;
}

}  // namespace Orvane
