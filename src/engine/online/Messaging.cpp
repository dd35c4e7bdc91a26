#include "engine/online/Messaging.h"

#include <map>

#include "engine/online/HandOff.h"
#include "engine/online/RandomId.h"
#include "engine/store/Preferences.h"

namespace engine::online {

namespace {

struct Subscriber {
    Messaging::TokenHandler onToken;
    Messaging::MessageHandler onMessage;
};

struct State {
    int nextId = 1;
    std::map<int, Subscriber> subscribers;
};

State& Registry() {
    static State s;
    return s;
}

}  // namespace

int Messaging::Subscribe(TokenHandler onToken, MessageHandler onMessage) {
    State& s = Registry();
    const int id = s.nextId++;
    s.subscribers[id] = {std::move(onToken), std::move(onMessage)};
    HandOff::Post([id] {
        auto it = Registry().subscribers.find(id);
        if (it == Registry().subscribers.end() || !it->second.onToken) return;
        const std::string token = Token();
        if (!token.empty()) it->second.onToken(token);
    });
    return id;
}

void Messaging::Unsubscribe(int id) { Registry().subscribers.erase(id); }

size_t Messaging::SubscriberCount() { return Registry().subscribers.size(); }

std::string Messaging::Token() {
    Preferences& prefs = Preferences::Shared();
    std::string token = prefs.GetString(kTokenKey);
    if (!token.empty()) return token;
    token = RandomId::Token();
    if (!token.empty()) prefs.SetString(kTokenKey, token);
    return token;
}

void Messaging::InjectMessage(Message message) {
    HandOff::Post([message = std::move(message)] {
        // A handler may unsubscribe itself or others: walk the ids taken at the start and
        // skip those gone meanwhile.
        std::vector<int> ids;
        for (const auto& [id, sub] : Registry().subscribers) ids.push_back(id);
        for (int id : ids) {
            auto it = Registry().subscribers.find(id);
            if (it == Registry().subscribers.end() || !it->second.onMessage) continue;
            MessageHandler handler = it->second.onMessage;
            handler(message);
        }
    });
}

void Messaging::Reset() { Registry().subscribers.clear(); }

}  // namespace engine::online
