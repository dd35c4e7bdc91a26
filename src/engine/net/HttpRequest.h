#pragma once
// An HTTP request as the game describes it, before HttpClient sends it.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct HttpRequest {
    std::string method = "GET";
    std::string url;  // http:// or https:// only; anything else is refused when sent
    std::vector<std::pair<std::string, std::string>> headers;  // sent as given; an empty value is sent empty
    std::string body;                                          // bytes to upload; none when empty
    // Whole seconds for the whole exchange; 0 sets no overall limit, but the client's
    // connect time-out and stall abort still apply, so no request can hang for ever.
    int timeoutSeconds = 0;
    // When set, the reply body streams into this file (created or truncated at send,
    // removed again when the request fails or is cancelled) instead of the buffer.
    std::string downloadPath;
    // A buffered reply larger than this fails the request.
    size_t maxBufferBytes = size_t(64) << 20;
    // A reply to downloadPath larger than this fails the request (and removes the file):
    // a server must not be able to fill the disk.
    size_t maxDownloadBytes = size_t(256) << 20;

    // Sets a header, replacing any of the same name (names match without regard to case).
    void SetHeader(std::string name, std::string value);
};

}  // namespace engine
