#pragma once
// The SDK layer's helpers: the one builder of maker service requests, record-to-JSON
// bodies, the base64 service address, files in the persistent-data folder (UTF-8 text
// and object images), streaming-asset readers, texture downloads, time stamps and date
// formats, and a few small helpers.
//
// Every maker service call is a POST with the "Orvane-Token" header, a JSON body and a
// time-out of SERVICE_TIMEOUT seconds (IMPRESSION_TIMEOUT for ad impressions). Plain
// downloads (configuration files, textures, the game data archive) are GETs without
// token or body, and they too have a time-out, so no download can hold up the game.
//
// Files written here go through engine::AtomicFile: a failed or interrupted write
// leaves the old file whole. Readers of outside files are bounded in size.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/data/NrbfValue.h"
#include "shell/orvane/JsonRecord.h"
#include "shell/orvane/WebRequest.h"

namespace engine {
class Texture;
class Transform;
}  // namespace engine
class SongBundle;

namespace Orvane {

class Utils {
public:
    static constexpr int SERVICE_TIMEOUT = 5;
    static constexpr int IMPRESSION_TIMEOUT = 30;
    static constexpr int DOWNLOAD_TIMEOUT = 30;
    static constexpr size_t MAX_FILE_BYTES = size_t(16) << 20;

    // ---------------------------------------------------------------- service requests

    // The UTF-8 text of base64 bytes; empty (with an error line) when the text is not base64.
    static std::string DecodeBase64(std::string_view encodeStr);
    // The record's JSON text, UTF-8 without a byte-order mark.
    template <class T>
    static std::string GetBodyRawFromSerializeClass(const T& data) {
        return JsonRecord::ToText(data);
    }
    // An unsent request: the method; "Orvane-Token" when a token is given (an empty one is
    // sent empty); a non-empty body with "Content-Type" "application/json"; the reply
    // buffered; a time-out of whole seconds.
    static WebRequest GetRequest(const std::string& url, const std::string& method,
                                 const std::optional<std::string>& token, std::string_view bodyRaw,
                                 int timeout);
    // A plain GET, buffered, no token, no body.
    static WebRequest GetDownloadRequest(const std::string& url, int timeout = DOWNLOAD_TIMEOUT);

    // ---------------------------------------------------------------- persistent-data files

    // fileName joined onto the persistent-data folder.
    static std::string GetPersistentPath(const std::string& fileName);
    static bool IsSaveFileExist(const std::string& fileName);
    // False when there is no such file; errors logged with "[Orvane]".
    static bool DeleteSaveFile(const std::string& fileName);
    // The whole file, replaced atomically; errors logged with "[Exception Catched]".
    static bool SaveString(std::string_view data, const std::string& fileName);
    // Nothing (with the reason) when the file is missing or unreadable.
    static std::optional<std::string> LoadString(const std::string& fileName, std::string* error = nullptr);
    // The value as one object image; errors logged with "[Exception Catched]".
    static bool SaveFile(const engine::NrbfValue& data, const std::string& fileName);
    // One object image; a null image reads as a null value. When className is given, an
    // object of another class is refused. Nothing, with the reason, on any failure.
    static std::optional<engine::NrbfValue> LoadFile(const std::string& fileName,
                                                     std::string_view className = {},
                                                     std::string* error = nullptr);
    static std::optional<engine::NrbfValue> LoadFileFullPath(const std::string& dataPath,
                                                             std::string_view className = {},
                                                             std::string* error = nullptr);
    static std::optional<engine::NrbfValue> ConvertByteArrayToSerializeObject(
        std::span<const std::uint8_t> data, std::string_view className = {}, std::string* error = nullptr);
    // Full paths: the text, or empty when there is no such file; the bytes, or nothing.
    static std::string LoadTextFile(const std::string& dataPath);
    static std::optional<std::vector<std::uint8_t>> LoadDataFile(const std::string& dataPath);

    // ---------------------------------------------------------------- streaming assets and downloads

    // The file dataPath under the streaming-assets folder, passed to the callback; a file
    // that cannot be read is logged ("[Orvane]") and passed as nothing, never as an empty
    // success. An exception from the callback is logged.
    static engine::Routine GetStreamingAssetText(std::string dataPath,
                                                 std::function<void(std::optional<std::string>)> callback);
    static engine::Routine GetStreamingAssetData(
        std::string dataPath, std::function<void(std::optional<std::vector<std::uint8_t>>)> callback);
    // dataPath is the complete path; the bytes are read as one object image (of className
    // when given). A file or image that cannot be read is logged and the callback not called.
    static engine::Routine GetStreamingAssetObject(std::string dataPath, std::string className,
                                                   std::function<void(const engine::NrbfValue&)> callback);
    // Opens the song bundle dataPath under the streaming-assets folder now, passes it
    // (null when it does not open, logged with "[AssetBundle]"), then waits one frame.
    static engine::Routine GetStreamingAssetBundle(std::string dataPath,
                                                   std::function<void(std::shared_ptr<SongBundle>)> callback);
    // Downloads a PNG or JPEG; on failure logs "[Load Texture Error]" and the reason and
    // does not call the callback.
    static engine::Routine GetTextureFromURL(std::string url,
                                             std::function<void(std::shared_ptr<engine::Texture>)> callback);
    // Waits timer seconds of real time, then calls the callback when set.
    static engine::Routine DelayRun(double timer, std::function<void()> callback);

    // ---------------------------------------------------------------- time and dates

    using DateTime = std::chrono::sys_seconds;  // UTC
    // Now, in milliseconds since 1970-01-01 UTC.
    static std::int64_t GetTimeStamp();
    // 1970-01-01 plus timestamp seconds.
    static DateTime ConvertTimestampToDateTime(std::int64_t timestamp);
    // "h:mm:ss" from an hour up, else "m:ss", of the whole seconds.
    static std::string GetTimeString(double totalSeconds);
    // "MM/dd/yyyy HH:mm:ss"; parsing is exact and checks the calendar.
    static std::string ConvertDateTimeToString(DateTime time);
    static bool TryParseDateTimeExact(std::string_view text, DateTime& time);
    // "MM/dd/yyyy".
    static std::string ConvertDateTimeToShortDateString(DateTime time);
    static bool TryParseShortDateString(std::string_view text, DateTime& time);

    // ---------------------------------------------------------------- small helpers

    template <class T>
    static void Swap(std::vector<T>& list, size_t indexA, size_t indexB) {
        std::swap(list[indexA], list[indexB]);
    }
    template <class T>
    static std::vector<T>& SwapIList(std::vector<T>& list, size_t indexA, size_t indexB) {
        std::swap(list[indexA], list[indexB]);
        return list;
    }
    // From paramMin inclusive to paramMax exclusive.
    static int Random(int paramMin, int paramMax);
    // Destroys the children, last first: at once, or deactivated first and gone at the end of
    // the frame; then releases the assets nothing uses any more.
    static void RemoveAllChildren(engine::Transform* paramParent, bool paramInstant);
    static void DestroyChildren(engine::Transform* tf);
    static engine::Vec3 getMiddlePoint(engine::Vec3 a, engine::Vec3 b);
    // From the midpoint of a and b, halves towards a while the distance from a exceeds length.
    static engine::Vec3 getMiddlePointWithLengh(engine::Vec3 a, engine::Vec3 b, float length);
};

}  // namespace Orvane
