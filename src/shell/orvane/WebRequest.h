#pragma once
// A web request of the SDK layer, as Utils::GetRequest builds it: an HTTP request that
// is sent once, awaited by a routine (co_await request.Send()), then read. Whoever holds
// it disposes of it: destroying it (the routine ended or was stopped) cancels a request
// still running, so an abandoned request calls nothing back.
//
// The client it was sent through must outlive it (the game's is HttpClient::Shared()).
#include <memory>
#include <optional>
#include <string>

#include "engine/core/AsyncOperation.h"
#include "engine/net/HttpClient.h"

namespace Orvane {

class WebRequest {
public:
    using Operation = engine::AsyncResult<engine::HttpResponse>;

    explicit WebRequest(engine::HttpRequest request);
    ~WebRequest();
    WebRequest(WebRequest&& o) noexcept;
    WebRequest& operator=(WebRequest&& o) noexcept;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // What will be sent; may be changed until Send.
    engine::HttpRequest& Request() { return request_; }
    const engine::HttpRequest& Request() const { return request_; }

    // Starts the request; a second call returns the same operation.
    std::shared_ptr<Operation> Send(engine::HttpClient& client = engine::HttpClient::Shared());
    // Cancels a request still running; it then never finishes.
    void Dispose();

    bool isDone() const { return op_ && op_->isDone(); }
    // No HTTP answer: refused address, no connection, time-out, ...
    bool isNetworkError() const { return isDone() && op_->result.networkError; }
    // An answer with a status of 400 or above.
    bool isHttpError() const { return isDone() && op_->result.httpError; }
    long responseCode() const { return isDone() ? op_->result.code : 0; }
    const std::string& error() const;
    // The buffered reply.
    const std::string& text() const;
    const engine::HttpResponse* Response() const { return isDone() ? &op_->result : nullptr; }
    // How much of the reply has come while the request runs (nothing before Send and once
    // it has finished).
    std::optional<engine::HttpClient::Progress> Progress() const;
    // From 0 to 1: 1 once done, 0 while the reply's length is unknown.
    float downloadProgress() const;

private:
    engine::HttpRequest request_;
    std::shared_ptr<Operation> op_;
    engine::HttpClient* client_ = nullptr;
    engine::HttpClient::RequestId id_ = 0;
};

}  // namespace Orvane
