#pragma once
// What the application object asks of the song-bundle download queue: it queues
// downloads by bundle name, answers where a name stands, and is advanced once a frame.
// The queue reports back through GameApplication::OnUpdateDownloadingBundle and
// OnFinishDownloadingBundle, and stores a finished bundle under
// GameApplication::GetPersistentPath(name).
#include <string>

class BundleDownloadQueue {
public:
    virtual ~BundleDownloadQueue() = default;
    virtual void Download(const std::string& name, const std::string& url) = 0;
    virtual void Update() = 0;
    virtual bool IsDownloadingBundle(const std::string& name) const = 0;
    virtual bool IsPendingBundle(const std::string& name) const = 0;
    virtual bool IsErrorBundle(const std::string& name) const = 0;
    virtual void ReDownloadErrorBundle(const std::string& name) = 0;
};
