#include "services/downloads/DownloadManager.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/store/AtomicFile.h"
#include "shell/orvane/Logger.h"

namespace Orvane {

namespace {

// Longer names than a file system takes are no bundle either.
constexpr size_t kMaxNameBytes = 200;
// What else lives in the persistent folder (prefixes: a store keeps journals beside itself).
constexpr const char* kOwnFiles[] = {"preferences.db", "bundle_manifest", "game.bin",      "data.db",
                                     "save.bin",       "tracking.bin",    "drivegame.log", "CrossPromoData"};

}  // namespace

DownloadManager::DownloadManager(Hooks h, engine::HttpClient& c) : hooks(std::move(h)), client(c) { Init(); }

DownloadManager::~DownloadManager() {
    // The requests cancel themselves, and the client removes their temporary files.
    bundleDownloadingList.clear();
}

void DownloadManager::Init() {
    curDownloadId = 0;
    numDownloads = 0;
    bundleDownloadingList.clear();
    bundleDownloadingMap.clear();
    bundlePendingList.clear();
    bundlePendingMap.clear();
    bundleErrorMap.clear();
}

bool DownloadManager::IsSafeBundleName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameBytes) return false;
    // A leading dot would be "." or "..", a hidden file or one of the store's temporary names.
    if (name.front() == '.' || name.find("..") != std::string::npos) return false;
    if (name.rfind(TEMP_PREFIX, 0) == 0) return false;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7F) return false;
    }
    // The game's own files share the folder; a bundle must not take their place.
    for (const char* own : kOwnFiles)
        if (name.rfind(own, 0) == 0) return false;
    return true;
}

std::string DownloadManager::PathOf(const std::string& fileName) const {
    return hooks.persistentPath ? hooks.persistentPath(fileName) : fileName;
}

void DownloadManager::Download(const std::string& name, const std::string& url) {
    if (!IsSafeBundleName(name)) {
        Logger::Error("Refused to download the bundle \"" + name + "\": not a plain file name");
        if (hooks.onFinish) hooks.onFinish(name, false);
        return;
    }
    if (bundleDownloadingMap.count(name)) return;
    auto waiting = bundlePendingMap.find(name);
    if (waiting == bundlePendingMap.end()) {
        bundlePendingMap[name] = url;
        bundlePendingList.emplace_back(name, url);
        return;
    }
    // A newer address for a waiting bundle: it keeps its place in the line.
    waiting->second = url;
    for (auto& [n, u] : bundlePendingList)
        if (n == name) u = url;
}

void DownloadManager::ReDownloadErrorBundle(const std::string& name) {
    auto it = bundleErrorMap.find(name);
    if (it == bundleErrorMap.end()) return;
    const std::string url = it->second;
    bundleErrorMap.erase(it);
    Download(name, url);
}

bool DownloadManager::IsDownloadingBundle(const std::string& name) const {
    return bundleDownloadingMap.count(name) > 0;
}

bool DownloadManager::IsPendingBundle(const std::string& name) const {
    return bundlePendingMap.count(name) > 0;
}

bool DownloadManager::IsErrorBundle(const std::string& name) const { return bundleErrorMap.count(name) > 0; }

void DownloadManager::Update() {
    // Reports may queue new downloads (a retry from a failure callback); those wait for the
    // start step below.
    std::vector<DownloadInfo> running = std::move(bundleDownloadingList);
    bundleDownloadingList.clear();
    std::vector<DownloadInfo> kept;
    for (DownloadInfo& info : running) {
        if (!info.request->isDone()) {
            if (hooks.onUpdate) hooks.onUpdate(info.name, info.request->downloadProgress());
            kept.push_back(std::move(info));
            continue;
        }
        bundleDownloadingMap.erase(info.name);
        Finish(info);
    }
    // Anything a report started meanwhile goes behind the downloads that were running.
    for (DownloadInfo& info : bundleDownloadingList) kept.push_back(std::move(info));
    bundleDownloadingList = std::move(kept);
    numDownloads = static_cast<int>(bundleDownloadingList.size());

    while (!bundlePendingList.empty() && numDownloads < MAX_CONCURRENT_DOWNLOAD) {
        auto [name, url] = bundlePendingList.front();
        bundlePendingList.erase(bundlePendingList.begin());
        bundlePendingMap.erase(name);
        Start(name, url);
    }
}

void DownloadManager::Start(const std::string& name, const std::string& url) {
    DownloadInfo info;
    info.id = curDownloadId++;
    info.name = name;
    info.url = url;
    info.tempPath = PathOf(TEMP_PREFIX + std::to_string(info.id));
    engine::HttpRequest request;
    request.url = url;
    // The client writes the body straight into the file and removes it when the request
    // fails or is cancelled. No overall time-out: a large bundle on a slow line takes what it
    // takes; the client's stall abort ends one that stops coming.
    request.downloadPath = info.tempPath;
    info.request = std::make_unique<WebRequest>(std::move(request));
    info.request->Send(client);
    bundleDownloadingMap[name] = info.id;
    bundleDownloadingList.push_back(std::move(info));
    numDownloads = static_cast<int>(bundleDownloadingList.size());
}

void DownloadManager::Finish(DownloadInfo& info) {
    std::error_code ec;
    if (info.request->isNetworkError() || info.request->isHttpError()) {
        Logger::Error(info.request->error());
        std::filesystem::remove(info.tempPath, ec);  // the client's own removal may have failed
        bundleErrorMap[info.name] = info.url;
        if (hooks.onFinish) hooks.onFinish(info.name, false);
        return;
    }
    std::string why;
    if (!engine::AtomicFile::ReplaceWith(info.tempPath, PathOf(info.name), &why)) {
        // Reported as the failure it is: the bundle on the device is not the one downloaded.
        Logger::Error("Cannot store the bundle " + info.name + ": " + why);
        if (std::filesystem::exists(info.tempPath, ec) && !std::filesystem::remove(info.tempPath, ec))
            Logger::Error("Cannot delete " + info.tempPath + ": " + ec.message());
        bundleErrorMap[info.name] = info.url;
        if (hooks.onFinish) hooks.onFinish(info.name, false);
        return;
    }
    if (hooks.onFinish) hooks.onFinish(info.name, true);
}

}  // namespace Orvane
