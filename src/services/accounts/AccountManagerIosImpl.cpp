/*
 * Signs a player in through an Apple client and leaves the outcome in the inherited processResult
 * and credential, where the account manager's flows pick it up. LoginApple drives the work as a
 * coroutine: a silent call tries the stored user id first, then a quick login, then the full
 * login, and a call that is not silent goes straight to the full login. The client answers through
 * callbacks that fill a shared slot, which the coroutines poll once a frame while Update passes
 * the tick on to the client. A successful login stores the Apple user id that the next silent call
 * starts from.
 */
#include "services/accounts/AccountManagerIosImpl.h"

#include <stdexcept>

#include "engine/data/Digest.h"
#include "engine/data/SecureRandom.h"
#include "engine/online/Auth.h"
#include "engine/online/Cloud.h"
#include "engine/online/ScriptedAppleAuthClient.h"
#include "shell/orvane/Logger.h"
#include "shell/orvane/OfflineData.h"

namespace Orvane::Accounts {

using engine::online::AppleAuthClient;
using engine::online::Credential;

namespace {
// 10 digits, 25 capitals (no W), 26 small letters and 3 signs make 64 characters; the assertion's
// extra 1 is the closing zero. GenerateRandomString indexes this with a byte below 64, so a
// shorter alphabet would be read past its end.
constexpr const char kNonceAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._";
static_assert(sizeof(kNonceAlphabet) == 64 + 1);

std::string Describe(const AppleAuthClient::Error& e) { return e.code + " " + e.description; }
}  // namespace

AccountManagerIosImpl::AccountManagerIosImpl(std::unique_ptr<AppleAuthClient> client)
    : appleAuthManager(std::move(client)) {}

AccountManagerIosImpl::~AccountManagerIosImpl() = default;

// A client given to the constructor is kept. With neither a client nor a cloud the pointer stays
// null, and LoginApple then answers Unsupported().
void AccountManagerIosImpl::Init(AccountManager* am) {
    AccountManagerImpl::Init(am);
    if (!appleAuthManager && am && am->GetCloud())
        appleAuthManager = std::make_unique<engine::online::ScriptedAppleAuthClient>(am->GetCloud()->file());
}

void AccountManagerIosImpl::Update() {
    if (appleAuthManager) appleAuthManager->Update();
}

// Draws 16 bytes at a time and drops those of 64 and above. A quarter of all byte values pass, so
// a batch gives about 4 characters and a 32-character nonce takes about 8 batches.
std::string AccountManagerIosImpl::GenerateRandomString(int length) {
    if (length <= 0) throw std::invalid_argument("Expected nonce to have positive length");
    std::string out;
    out.reserve(size_t(length));
    while (out.size() < size_t(length)) {
        auto bytes = engine::SecureRandom::Bytes(16);
        if (!bytes) throw std::runtime_error("The secure random source failed");
        // Only bytes below 64 are taken: each character is then equally likely.
        for (uint8_t b : *bytes) {
            // A batch can hold more usable bytes than are still needed; without this stop the text
            // could grow beyond the asked length.
            if (out.size() == size_t(length)) break;
            if (b < 64) out += kNonceAlphabet[b];
        }
    }
    return out;
}

// Gives an empty string when the digest yields nothing.
std::string AccountManagerIosImpl::GenerateSHA256NonceFromRawNonce(const std::string& rawNonce) {
    auto hash = engine::Digest::Sha256(rawNonce);
    return hash ? engine::Digest::Hex(*hash) : std::string();
}

// The authorization code travels in the accessToken field. The raw nonce goes along so that its
// hash can be compared with the one in the identity token.
Credential AccountManagerIosImpl::CreateAppleCredential(const std::string& appleUserId,
                                                        const std::string& identityToken,
                                                        const std::string& rawNonce,
                                                        const std::string& authorizationCode) {
    Credential c;
    c.provider = AppleProviderName;
    c.identity = appleUserId;
    c.token = identityToken;
    c.rawNonce = rawNonce;
    c.accessToken = authorizationCode;
    return c;
}

std::string AccountManagerIosImpl::GetCachedDisplayName(SignInState state) const {
    return state == SignInState::APPLE ? OfflineData::GetString(AppleDisplayNameKey) : std::string();
}

// An empty name is dropped: LoginWithCredential passes on the account's display name even when it
// is empty, and that must not wipe the name Apple gave at the first login.
void AccountManagerIosImpl::SetCachedDisplayName(SignInState state, const std::string& name) {
    if (state == SignInState::APPLE && !name.empty()) OfflineData::SetString(AppleDisplayNameKey, name);
}

engine::Routine AccountManagerIosImpl::LoginApple(bool silent) {
    if (!appleAuthManager) return Unsupported();
    // The lambda captures nothing and takes its values as parameters, because those are copied
    // into the coroutine's frame, while captures would die with the temporary lambda at the
    // return. The guard expires with this object and is tested after a wait, before self is used
    // again.
    return [](AccountManagerIosImpl* self, bool silent, std::weak_ptr<bool> guard) -> engine::Routine {
        self->processResult = ProcessResult::UNKNOWN;
        self->credential.reset();
        const std::string stored = OfflineData::GetString(AppleUserIdKey);
        if (silent && !stored.empty()) {
            co_await self->CheckCredentialStatusForUserId(stored);
            if (guard.expired()) co_return;
            auto* am = self->accountManager;
            // Ends with SUCCESS and no credential. LoginProvider accepts that pair only while the
            // cloud still has a current user, hence the same test here.
            if (self->processResult == ProcessResult::SUCCESS && am && am->GetFirebaseUser()) co_return;
        }
        // Forgotten before the new attempt and written again only by TakeCredential, so after a
        // failed login the next silent call skips the credential check.
        OfflineData::ClearKey(AppleUserIdKey);
        std::string rawNonce;
        try {
            rawNonce = GenerateRandomString(32);
        } catch (const std::exception& e) {
            Logger::Error(std::string("Sign in with Apple failed ") + e.what());
            self->processResult = ProcessResult::FAILURE;
            co_return;
        }
        const std::string nonce = GenerateSHA256NonceFromRawNonce(rawNonce);
        if (silent) {
            co_await self->AttemptQuickLogin(rawNonce, nonce);
            // A quick login that did not succeed falls through to the full login with the same
            // nonce pair.
            if (guard.expired() || self->processResult == ProcessResult::SUCCESS) co_return;
        }
        co_await self->SignInWithApple(rawNonce, nonce);
    }(this, silent, alive);
}

engine::Routine AccountManagerIosImpl::CheckCredentialStatusForUserId(std::string appleUserId) {
    processResult = ProcessResult::UNKNOWN;
    auto answer = std::make_shared<std::optional<ProcessResult>>();
    // The callbacks hold the shared slot and not this object, so the slot lives as long as either
    // side still needs it.
    appleAuthManager->GetCredentialState(
        appleUserId,
        [answer](AppleAuthClient::CredentialState state) {
            // A transferred account (moved to another team) is not this game's sign-in any more.
            *answer = state == AppleAuthClient::CredentialState::Authorized ? ProcessResult::SUCCESS
                                                                            : ProcessResult::FAILURE;
        },
        [answer](const AppleAuthClient::Error& e) {
            Logger::Warning("Error while trying to get credential state " + Describe(e));
            *answer = ProcessResult::FAILURE;
        });
    while (!answer->has_value()) co_await engine::NextFrame();
    processResult = **answer;
}

engine::Routine AccountManagerIosImpl::AttemptQuickLogin(std::string rawNonce, std::string nonce) {
    return AppleLogin(true, std::move(rawNonce), std::move(nonce));
}

engine::Routine AccountManagerIosImpl::SignInWithApple(std::string rawNonce, std::string nonce) {
    return AppleLogin(false, std::move(rawNonce), std::move(nonce));
}

engine::Routine AccountManagerIosImpl::AppleLogin(bool quick, std::string rawNonce, std::string nonce) {
    processResult = ProcessResult::UNKNOWN;
    credential.reset();
    std::weak_ptr<bool> guard = alive;
    auto got = std::make_shared<std::optional<AppleAuthClient::LoginCredential>>();
    auto failed = std::make_shared<bool>(false);
    auto onCredential = [got](const AppleAuthClient::LoginCredential& c) { *got = c; };
    // An error also fills the slot, with an empty credential, because the loop below waits for a
    // value and would otherwise never end.
    auto onError = [got, failed, quick](const AppleAuthClient::Error& e) {
        Logger::Warning(std::string(quick ? "Quick Login Failed " : "Sign in with Apple failed ") +
                        Describe(e));
        *failed = true;
        *got = AppleAuthClient::LoginCredential{};
    };
    if (quick)
        appleAuthManager->QuickLogin(nonce, onCredential, onError);
    else
        appleAuthManager->LoginWithAppleId(true, true, nonce, onCredential, onError);
    while (!got->has_value()) co_await engine::NextFrame();
    if (guard.expired()) co_return;
    const auto& appleId = (*got)->appleId;
    if (*failed || !appleId) {
        processResult = ProcessResult::FAILURE;
        co_return;
    }
    TakeCredential(*appleId, rawNonce);
    processResult = ProcessResult::SUCCESS;
}

void AccountManagerIosImpl::TakeCredential(const AppleAuthClient::AppleIdCredential& c,
                                           const std::string& rawNonce) {
    if (c.fullName) {
        std::string name = c.fullName->givenName;
        // The space is added only between two parts: "Ana" and "Lee" give "Ana Lee", a missing
        // given name gives "Lee" with no leading space.
        if (!c.fullName->familyName.empty()) name += (name.empty() ? "" : " ") + c.fullName->familyName;
        SetCachedDisplayName(SignInState::APPLE, name);
    }
    credential = CreateAppleCredential(c.user, c.identityToken, rawNonce, c.authorizationCode);
    OfflineData::SetString(AppleUserIdKey, c.user);
}

}  // namespace Orvane::Accounts
