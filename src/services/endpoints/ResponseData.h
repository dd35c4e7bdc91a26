#pragma once
#include <string>

namespace Orvane::SDK {

// The service's reply to the configuration and version requests: for the first the
// configuration file's address (or a text without "http" when there is none), for the
// second the newest build number in decimal digits.
struct ResponseData {
    std::string message;

    template <class V>
    void Fields(V& v) {
        v("message", message);
    }
};

}  // namespace Orvane::SDK
