/*
 * Keeps one process-wide record behind one mutex: the reporting calls append to it in order
 * through Note, and the queries and Reset lock the same record.
 */
#include "engine/online/AdAnalytics.h"

#include <mutex>

namespace engine::online {
namespace {

struct Record {
    std::mutex mu;
    bool started = false;
    std::vector<AdAnalytics::Call> calls;
};

Record& State() {
    static Record* r = new Record();  // never destroyed: callers may come during exit
    return *r;
}

void Note(const char* name, const std::string& value) {
    Record& r = State();
    std::lock_guard<std::mutex> lock(r.mu);
    r.calls.push_back({name, value});
}

}  // namespace

void AdAnalytics::Start(const std::string& appKey) {
    {
        // This scope ends before Note locks the same mutex, which is not recursive, so holding it
        // across the call could deadlock. Another thread may briefly see started set with no
        // "start" call listed.
        Record& r = State();
        std::lock_guard<std::mutex> lock(r.mu);
        r.started = true;
    }
    Note("start", appKey);
}

void AdAnalytics::AddExtraUserId(const std::string& userId) { Note("add_extra_user_id", userId); }

void AdAnalytics::ChangeUserId(const std::string& userId) { Note("change_user_id", userId); }

bool AdAnalytics::IsStarted() {
    Record& r = State();
    std::lock_guard<std::mutex> lock(r.mu);
    return r.started;
}

std::vector<AdAnalytics::Call> AdAnalytics::Calls() {
    Record& r = State();
    std::lock_guard<std::mutex> lock(r.mu);
    // Copied under the lock, so the caller can walk the list while other threads append.
    return r.calls;
}

void AdAnalytics::Reset() {
    Record& r = State();
    std::lock_guard<std::mutex> lock(r.mu);
    r.started = false;
    r.calls.clear();
}

}  // namespace engine::online
