#pragma once
// The song-bundle download queue the application object owns: bundles wait in the order
// they were asked for, at most MAX_CONCURRENT_DOWNLOAD download at once, and Update (once
// a frame) reports each running download's progress and each finished one's result, in
// start order, then starts waiting ones in the places that came free.
//
// A download streams into the temporary file "tmp_<n>" of the persistent folder (n never
// repeats within a run) and, once complete, is renamed over the bundle's file, so a bundle
// is either the old one or the whole new one, never half of either. A download that fails
// leaves no temporary file. A bundle name that is not one plain file name of the persistent
// folder is refused and reported as failed at once.
//
// Reports go through Hooks (the application object fills them in); main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/HttpClient.h"
#include "shell/catalogue/BundleDownloadQueue.h"
#include "shell/orvane/WebRequest.h"

namespace Orvane {

class DownloadManager : public BundleDownloadQueue {
public:
    static constexpr int MAX_CONCURRENT_DOWNLOAD = 3;
    static constexpr const char* TEMP_PREFIX = "tmp_";

    struct Hooks {
        std::function<void(const std::string& name, float progress)> onUpdate;
        std::function<void(const std::string& name, bool result)> onFinish;
        // Where a file of the persistent folder lives.
        std::function<std::string(const std::string& fileName)> persistentPath;
    };

    explicit DownloadManager(Hooks hooks, engine::HttpClient& client = engine::HttpClient::Shared());
    ~DownloadManager() override;

    void Init();
    void Download(const std::string& name, const std::string& url) override;
    void Update() override;
    void ReDownloadErrorBundle(const std::string& name) override;
    bool IsDownloadingBundle(const std::string& name) const override;
    bool IsPendingBundle(const std::string& name) const override;
    bool IsErrorBundle(const std::string& name) const override;

    int NumDownloads() const { return numDownloads; }
    // Whether a name can be a bundle's file: one plain file name, nothing that leads out of
    // the persistent folder or hides among its own files.
    static bool IsSafeBundleName(const std::string& name);

private:
    struct DownloadInfo {
        std::unique_ptr<WebRequest> request;
        int id = 0;
        std::string name;
        std::string url;
        std::string tempPath;
    };

    void Finish(DownloadInfo& info);
    void Start(const std::string& name, const std::string& url);
    std::string PathOf(const std::string& fileName) const;

    Hooks hooks;
    engine::HttpClient& client;
    int curDownloadId = 0;
    int numDownloads = 0;
    std::vector<DownloadInfo> bundleDownloadingList;
    std::map<std::string, int> bundleDownloadingMap;  // name -> download id
    std::vector<std::pair<std::string, std::string>> bundlePendingList;
    std::map<std::string, std::string> bundlePendingMap;
    std::map<std::string, std::string> bundleErrorMap;
};

}  // namespace Orvane
