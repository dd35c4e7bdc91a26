#pragma once
// The cloud database as a realtime JSON-tree database's REST service:
//   read        GET    <base>/<path>.json
//   ordered     GET    <base>/<path>.json?orderBy="<child>"&limitToLast=<n> (the service
//               picks the children; they are put in database order here, as its JSON
//               object carries no order)
//   write       PUT    <base>/<path>.json with the value in tree form (an empty value: DELETE)
//   remove      DELETE <base>/<path>.json
// Keys are percent-encoded; the app's current user's token goes in an Authorization header
// ("Bearer <token>"); each request has its own time-out (15 s). A refusal of the service
// faults with its "error" text ("Permission denied"); no answer faults with what happened.
// Destroying the client cancels what is still on its way (those tasks end cancelled).
//
// Main thread only; the HTTP client is polled by the frame loop.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/net/HttpClient.h"
#include "engine/online/Database.h"

namespace engine::online {

class RestDatabase : public Database {
public:
    struct Options {
        std::string baseUrl;  // "https://host/..." without ".json"; a trailing "/" is dropped
        int timeoutSeconds = 15;
    };

    RestDatabase(Options options, HttpClient& http, std::function<AuthSession()> session);
    ~RestDatabase() override;

    // The address of a path, with a query when given (tests, logs without tokens).
    std::string Url(const std::vector<std::string>& keys, const std::string& query = {}) const;

protected:
    void Read(const std::vector<std::string>& keys, const AuthSession& session,
              TaskSource<DataSnapshot> done) override;
    void Query(const std::vector<std::string>& keys, const std::string& child, int limitToLast,
               const AuthSession& session, TaskSource<DataSnapshot> done) override;
    void Write(const std::vector<std::string>& keys, Json tree, const AuthSession& session,
               TaskSource<Done> done) override;
    AuthSession Session() const override { return session_ ? session_() : AuthSession{}; }

private:
    using Reply = std::function<void(const HttpResponse&)>;
    void Send(HttpRequest request, const AuthSession& session, Reply reply, std::function<void()> cancel);

    Options options_;
    HttpClient& http_;
    std::function<AuthSession()> session_;
    // Requests on their way, with what ends their task as cancelled.
    std::shared_ptr<std::map<HttpClient::RequestId, std::function<void()>>> pending_;
};

}  // namespace engine::online
