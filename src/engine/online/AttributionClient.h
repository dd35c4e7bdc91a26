#pragma once
// The install-attribution service as the desktop stands in for it: one client per API key,
// recording the calls a phone would make (connect: an install or a session start; the
// subscription to the ad mediation's impression revenue) in memory, where tests and a
// developer can read them. Nothing leaves the machine.
//
// Safe from any thread.
#include <string>
#include <vector>

namespace engine::online {

class AttributionClient {
public:
    struct Call {
        std::string apiKey;
        std::string name;  // "connect", "subscribe_ad_impressions"
    };

    // The client for that key, made on first use.
    static AttributionClient& ForKey(const std::string& apiKey);

    void Connect();
    void SubscribeAdImpressions();
    const std::string& apiKey() const { return apiKey_; }

    static std::vector<Call> Calls();
    // Forgets the calls (tests).
    static void Reset();

    explicit AttributionClient(std::string apiKey) : apiKey_(std::move(apiKey)) {}

private:
    std::string apiKey_;
};

}  // namespace engine::online
