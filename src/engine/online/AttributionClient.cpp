/*
 * Keeps the clients made by ForKey and the list of recorded calls in one process-wide record
 * behind a single mutex. Connect and SubscribeAdImpressions append their key and a fixed name
 * through Note, and Calls returns a copy taken under the lock.
 */
#include "engine/online/AttributionClient.h"

#include <map>
#include <memory>
#include <mutex>

namespace engine::online {
namespace {

struct Record {
    std::mutex mu;
    std::map<std::string, std::unique_ptr<AttributionClient>> clients;
    std::vector<AttributionClient::Call> calls;
};

Record& State() {
    static Record* r = new Record();  // never destroyed: callers may come during exit
    return *r;
}

void Note(const std::string& key, const char* name) {
    Record& r = State();
    std::lock_guard<std::mutex> lock(r.mu);
    r.calls.push_back({key, name});
}

}  // namespace

AttributionClient& AttributionClient::ForKey(const std::string& apiKey) {
    Record& r = State();
    std::lock_guard<std::mutex> lock(r.mu);
    // A new key gets an empty slot here and is filled under the same lock, so two threads asking
    // at once share one client. The map holds pointers, so the returned reference stays good as
    // more keys arrive.
    auto& c = r.clients[apiKey];
    if (!c) c = std::make_unique<AttributionClient>(apiKey);
    return *c;
}

void AttributionClient::Connect() { Note(apiKey_, "connect"); }

void AttributionClient::SubscribeAdImpressions() { Note(apiKey_, "subscribe_ad_impressions"); }

std::vector<AttributionClient::Call> AttributionClient::Calls() {
    Record& r = State();
    std::lock_guard<std::mutex> lock(r.mu);
    return r.calls;
}

void AttributionClient::Reset() {
    Record& r = State();
    std::lock_guard<std::mutex> lock(r.mu);
    // Clients stay, so references from ForKey remain usable.
    r.calls.clear();
}

}  // namespace engine::online
