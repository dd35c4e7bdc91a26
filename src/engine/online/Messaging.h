#pragma once
// Push messaging as the desktop stands in for it. A subscriber gets the device's messaging
// token one frame after it subscribes, and every message that arrives afterwards. The token
// is random, made once and kept in the preferences store ("messaging_token"), so it stays the
// same across runs as a phone's does. Nothing comes from outside: messages arrive only
// through InjectMessage (tests; the console's command).
//
// Deliveries go through HandOff: on the main thread, in a later frame, never inside the call
// that caused them. An unsubscribed handler is never called again. Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine::online {

class Messaging {
public:
    static constexpr const char* kTokenKey = "messaging_token";

    struct Notification {
        std::string title;
        std::string body;
    };
    struct Message {
        std::string from;
        std::optional<Notification> notification;  // a data-only message has none
        std::vector<std::pair<std::string, std::string>> data;
    };
    using TokenHandler = std::function<void(const std::string& token)>;
    using MessageHandler = std::function<void(const Message& message)>;

    // The id to unsubscribe with; either handler may be empty.
    static int Subscribe(TokenHandler onToken, MessageHandler onMessage);
    static void Unsubscribe(int id);
    static size_t SubscriberCount();

    // The device's token, made and stored on first need; empty when no random source answers.
    static std::string Token();

    // Delivers a message to every subscriber, in the next frame.
    static void InjectMessage(Message message);
    // Forgets every subscriber (tests).
    static void Reset();
};

}  // namespace engine::online
