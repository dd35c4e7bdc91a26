// libcurl is loaded when the first request needs it: every function the client calls is
// found in the system's library, and a library that is not there is a reason, not a crash.
#include <gtest/gtest.h>

#include <string>

#include "engine/net/CurlApi.h"

namespace engine {
namespace {

TEST(CurlApiTest, TheSystemLibraryGivesEveryFunctionAndAMissingOneSaysWhy) {
    const CurlApi* api = CurlApi::Get();
    ASSERT_NE(api, nullptr);
    EXPECT_NE(api->easy_setopt, nullptr);
    EXPECT_NE(api->free, nullptr);
    EXPECT_EQ(CurlApi::Get(), api) << "loaded once";

    CurlApi missing;
    const char* why = nullptr;
    EXPECT_FALSE(missing.Load("libcurl-not-installed-here.so.0", &why));
    ASSERT_NE(why, nullptr);
    EXPECT_NE(std::string(why).find("libcurl-not-installed-here"), std::string::npos) << why;
}

}  // namespace
}  // namespace engine
