/*
 * Sends one HTTP request through a client and keeps the shared operation that its reply completes.
 * The error and text readers go through that operation and give an empty string until it is done.
 * A move hands over the client and id, and with them the power to cancel.
 */
#include "shell/orvane/WebRequest.h"

namespace Orvane {

namespace {
const std::string kEmpty;
}

WebRequest::WebRequest(engine::HttpRequest request) : request_(std::move(request)) {}

WebRequest::~WebRequest() { Dispose(); }

WebRequest::WebRequest(WebRequest&& o) noexcept
    : request_(std::move(o.request_)), op_(std::move(o.op_)), client_(o.client_), id_(o.id_) {
    // Cleared so that the destructor of o does not cancel the request that now belongs here.
    o.client_ = nullptr;
    o.id_ = 0;
}

WebRequest& WebRequest::operator=(WebRequest&& o) noexcept {
    if (this != &o) {
        // Comes first because cancelling needs the old client, id and operation.
        Dispose();
        request_ = std::move(o.request_);
        op_ = std::move(o.op_);
        client_ = o.client_;
        id_ = o.id_;
        o.client_ = nullptr;
        o.id_ = 0;
    }
    return *this;
}

std::shared_ptr<WebRequest::Operation> WebRequest::Send(engine::HttpClient& client) {
    if (op_) return op_;
    op_ = std::make_shared<Operation>();
    client_ = &client;
    std::weak_ptr<Operation> weak = op_;
    // The callback holds no pointer to this object, which may therefore move while the request
    // runs.
    id_ = client.Send(request_, [weak](const engine::HttpResponse& response) {
        if (auto op = weak.lock()) op->Finish(response, response.Succeeded() ? "" : response.error);
    });
    return op_;
}

void WebRequest::Dispose() {
    if (client_ && id_ && op_ && !op_->isDone()) client_->Cancel(id_);
    // op_ stays, so a finished reply remains readable and a later Send returns it without sending
    // again.
    client_ = nullptr;
    id_ = 0;
}

std::optional<engine::HttpClient::Progress> WebRequest::Progress() const {
    if (!client_ || !id_ || isDone()) return std::nullopt;
    return client_->GetProgress(id_);
}

float WebRequest::downloadProgress() const {
    if (isDone()) return 1.0f;
    auto p = Progress();
    return p ? p->Fraction() : 0.0f;
}

const std::string& WebRequest::error() const { return isDone() ? op_->result.error : kEmpty; }

const std::string& WebRequest::text() const { return isDone() ? op_->result.body : kEmpty; }

}  // namespace Orvane
