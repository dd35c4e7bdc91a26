/*
 * Keeps users, identities, sessions and provider accounts through SQL statements that the
 * constructor prepares once; each call restarts one with Start, binds its parameters by number and
 * steps it. The statements are shared state, so one must be finished with before it is started
 * again. Tokens are looked up in the sessions_ map; the sessions table only backs the default app,
 * and SavedDefaultSession brings its row into the map. Begin and End put several changes into one
 * transaction.
 */
#include "engine/online/LocalAccountStore.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/online/RandomId.h"
#include "engine/online/SqlStatement.h"

namespace engine::online {
namespace {

// Compares without stopping at the first difference, so the time taken tells nothing.
bool SameSecret(const std::string& a, const std::string& b) {
    // An empty secret matches nothing, not even another empty one, so a blank token cannot stand
    // for a session. Only the contents are compared in full; a different length returns at once.
    if (a.size() != b.size() || a.empty()) return false;
    unsigned char diff = 0;
    for (size_t i = 0; i < a.size(); i++) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// Relies on the column order provider, identity, display_name, photo_url, which the queries behind
// listProvider_, findProvider_ and remembered_ all keep.
ProviderAccount ProviderRow(const SqlStatement& s) { return {s.Text(0), s.Text(1), s.Text(2), s.Text(3)}; }

}  // namespace

LocalAccountStore::LocalAccountStore(sqlite3* db) {
    auto make = [&](const char* sql) { return std::make_unique<SqlStatement>(db, sql); };
    userOfIdentity_ = make("SELECT uid FROM identities WHERE provider = ?1 AND identity = ?2");
    loadUser_ = make("SELECT display_name, photo_url FROM accounts WHERE uid = ?1");
    userProviders_ = make("SELECT provider FROM identities WHERE uid = ?1 ORDER BY provider");
    createUser_ = make("INSERT INTO accounts (uid, display_name, photo_url) VALUES (?1, ?2, ?3)");
    updateProfile_ = make("UPDATE accounts SET display_name = ?2, photo_url = ?3 WHERE uid = ?1");
    addIdentity_ = make("INSERT INTO identities (provider, identity, uid) VALUES (?1, ?2, ?3)");
    holds_ = make("SELECT 1 FROM identities WHERE provider = ?1 AND identity = ?2 AND uid = ?3");
    // REPLACE lets a new session take the place of a row that conflicts on a unique key, where a
    // plain INSERT would fail.
    saveSession_ = make("INSERT OR REPLACE INTO sessions (app, uid, token) VALUES (?1, ?2, ?3)");
    deleteSession_ = make("DELETE FROM sessions WHERE app = ?1");
    loadSession_ = make("SELECT uid, token FROM sessions WHERE app = ?1");
    listProvider_ = make(
        "SELECT provider, identity, display_name, photo_url FROM provider_accounts WHERE provider = ?1 "
        "ORDER BY seq");
    findProvider_ = make(
        "SELECT provider, identity, display_name, photo_url FROM provider_accounts "
        "WHERE provider = ?1 AND identity = ?2");
    // A new account gets the highest seq plus one, or 1 in an empty table, so ordering by seq
    // gives the order of creation.
    createProvider_ = make(
        "INSERT INTO provider_accounts (provider, identity, display_name, photo_url, seq) "
        "VALUES (?1, ?2, ?3, ?4, (SELECT IFNULL(MAX(seq), 0) + 1 FROM provider_accounts))");
    setProviderToken_ = make("UPDATE provider_accounts SET token = ?3 WHERE provider = ?1 AND identity = ?2");
    providerToken_ = make("SELECT token FROM provider_accounts WHERE provider = ?1 AND identity = ?2");
    forget_ = make("UPDATE provider_accounts SET remembered = 0 WHERE provider = ?1 AND remembered = 1");
    remember_ = make("UPDATE provider_accounts SET remembered = 1 WHERE provider = ?1 AND identity = ?2");
    remembered_ = make(
        "SELECT provider, identity, display_name, photo_url FROM provider_accounts "
        "WHERE provider = ?1 AND remembered = 1");
    // The join leaves out friends that have no account row and supplies the seq to sort by.
    listFriends_ = make(
        "SELECT f.friend FROM provider_friends AS f JOIN provider_accounts AS a "
        "ON a.provider = f.provider AND a.identity = f.friend "
        "WHERE f.provider = ?1 AND f.identity = ?2 ORDER BY a.seq LIMIT ?3");
    // A friendship is two rows, (a, b) and (b, a), so a lookup from either side filters on
    // identity alone. OR IGNORE skips a row that conflicts with one already there.
    addFriend_ = make(
        "INSERT OR IGNORE INTO provider_friends (provider, identity, friend) VALUES (?1, ?2, ?3), (?1, ?3, "
        "?2)");
    removeFriend_ = make(
        "DELETE FROM provider_friends WHERE provider = ?1 AND "
        "((identity = ?2 AND friend = ?3) OR (identity = ?3 AND friend = ?2))");
    // IMMEDIATE takes SQLite's write lock at the start, so a busy database shows in Begin and not
    // at a write halfway through.
    begin_ = make("BEGIN IMMEDIATE");
    commit_ = make("COMMIT");
    rollback_ = make("ROLLBACK");
    ready_ = true;
    // One statement that fails to prepare makes Ready false. A newly added statement must be
    // listed here too, or its failure goes unnoticed.
    for (auto* s :
         {userOfIdentity_.get(), loadUser_.get(),         userProviders_.get(), createUser_.get(),
          updateProfile_.get(),  addIdentity_.get(),      holds_.get(),         saveSession_.get(),
          deleteSession_.get(),  loadSession_.get(),      listProvider_.get(),  findProvider_.get(),
          createProvider_.get(), setProviderToken_.get(), providerToken_.get(), forget_.get(),
          remember_.get(),       remembered_.get(),       begin_.get(),         commit_.get(),
          rollback_.get(),       listFriends_.get(),      addFriend_.get(),     removeFriend_.get()})
        ready_ = ready_ && s->Prepared();
}

LocalAccountStore::~LocalAccountStore() = default;

std::string LocalAccountStore::UserOfIdentity(const std::string& provider, const std::string& identity,
                                              bool& failed) {
    auto& s = userOfIdentity_->Start().Bind(1, provider).Bind(2, identity);
    std::string uid = s.Step() ? s.Text(0) : std::string();
    failed = s.Failed();
    return uid;
}

std::optional<AuthUser> LocalAccountStore::LoadUser(const std::string& uid, bool& failed) {
    auto& s = loadUser_->Start().Bind(1, uid);
    if (!s.Step()) {
        failed = s.Failed();
        return std::nullopt;
    }
    AuthUser user{uid, s.Text(0), s.Text(1), {}};
    auto& p = userProviders_->Start().Bind(1, uid);
    while (p.Step()) user.providers.push_back(p.Text(0));
    failed = p.Failed();
    // A read that broke off would leave the provider list short, so no user is returned. An
    // account without identities is no failure: it loads with an empty list.
    if (failed) return std::nullopt;
    return user;
}

bool LocalAccountStore::CreateUser(const std::string& uid, const std::string& displayName,
                                   const std::string& photoUrl) {
    return createUser_->Start().Bind(1, uid).Bind(2, displayName).Bind(3, photoUrl).Run();
}

bool LocalAccountStore::UpdateProfile(const std::string& uid, const std::string& displayName,
                                      const std::string& photoUrl) {
    return updateProfile_->Start().Bind(1, uid).Bind(2, displayName).Bind(3, photoUrl).Run();
}

bool LocalAccountStore::AddIdentity(const std::string& provider, const std::string& identity,
                                    const std::string& uid) {
    return addIdentity_->Start().Bind(1, provider).Bind(2, identity).Bind(3, uid).Run();
}

bool LocalAccountStore::HoldsIdentity(const std::string& uid, const std::string& provider,
                                      const std::string& identity) {
    if (uid.empty()) return false;
    auto& s = holds_->Start().Bind(1, provider).Bind(2, identity).Bind(3, uid);
    // A failed query also counts as not holding the identity.
    return s.Step();
}

std::string LocalAccountStore::OpenSession(const std::string& app, const std::string& uid) {
    std::string token = RandomId::Token();
    if (token.empty()) return {};
    // The row is written before the map changes, so when the write fails the app's earlier session
    // stays in force and the caller gets an empty token. For other apps the condition stops before
    // any SQL runs.
    if (app == kDefaultApp && !saveSession_->Start().Bind(1, app).Bind(2, uid).Bind(3, token).Run())
        return {};
    // Overwriting the entry ends the app's earlier session: UserOfToken no longer finds its token.
    sessions_[app] = {uid, token};
    return token;
}

void LocalAccountStore::CloseSession(const std::string& app, const std::string& token) {
    auto it = sessions_.find(app);
    // A late sign-out that carries an older token must not end the session that replaced it.
    if (it == sessions_.end() || !SameSecret(it->second.second, token)) return;
    sessions_.erase(it);
    if (app == kDefaultApp) deleteSession_->Start().Bind(1, app).Run();
}

std::string LocalAccountStore::UserOfToken(const std::string& token) const {
    // The map is keyed by app, not by token, so finding a token means going through the open
    // sessions.
    for (auto& [app, session] : sessions_)
        if (SameSecret(session.second, token)) return session.first;
    return {};
}

std::optional<AuthSession> LocalAccountStore::SavedDefaultSession() {
    auto& s = loadSession_->Start().Bind(1, std::string(kDefaultApp));
    if (!s.Step()) return std::nullopt;
    AuthSession session{s.Text(0), s.Text(1)};
    // From here on UserOfToken recognises the saved token; before this call it acts for no one.
    sessions_[kDefaultApp] = {session.uid, session.token};
    return session;
}

std::vector<ProviderAccount> LocalAccountStore::ProviderAccounts(const std::string& provider) {
    std::vector<ProviderAccount> out;
    auto& s = listProvider_->Start().Bind(1, provider);
    while (s.Step()) out.push_back(ProviderRow(s));
    return out;
}

std::optional<ProviderAccount> LocalAccountStore::FindProviderAccount(const std::string& provider,
                                                                      const std::string& identity) {
    auto& s = findProvider_->Start().Bind(1, provider).Bind(2, identity);
    if (!s.Step()) return std::nullopt;
    return ProviderRow(s);
}

bool LocalAccountStore::CreateProviderAccount(const ProviderAccount& a) {
    return createProvider_->Start()
        .Bind(1, a.provider)
        .Bind(2, a.identity)
        .Bind(3, a.displayName)
        .Bind(4, a.photoUrl)
        .Run();
}

std::string LocalAccountStore::IssueProviderToken(const std::string& provider, const std::string& identity) {
    std::string token = RandomId::Token();
    if (token.empty()) return {};
    if (!setProviderToken_->Start().Bind(1, provider).Bind(2, identity).Bind(3, token).Run()) return {};
    return token;
}

bool LocalAccountStore::ProviderTokenMatches(const std::string& provider, const std::string& identity,
                                             const std::string& token) {
    auto& s = providerToken_->Start().Bind(1, provider).Bind(2, identity);
    // A column that is not text, such as NULL, means there is no token to match.
    if (!s.Step() || s.ColumnType(0) != SqlStatement::Type::Text) return false;
    return SameSecret(s.Text(0), token);
}

bool LocalAccountStore::Remember(const std::string& provider, const std::string& identity) {
    // Clearing first leaves at most one remembered account per provider. An empty identity stops
    // after this step, which is how a provider is made to forget.
    if (!forget_->Start().Bind(1, provider).Run()) return false;
    if (identity.empty()) return true;
    return remember_->Start().Bind(1, provider).Bind(2, identity).Run();
}

std::optional<ProviderAccount> LocalAccountStore::Remembered(const std::string& provider) {
    auto& s = remembered_->Start().Bind(1, provider);
    if (!s.Step()) return std::nullopt;
    return ProviderRow(s);
}

std::vector<std::string> LocalAccountStore::ProviderFriends(const std::string& provider,
                                                            const std::string& identity, int limit,
                                                            bool& failed) {
    std::vector<std::string> out;
    // SQLite returns no rows for a limit of 0 and takes a negative limit as no limit.
    auto& s = listFriends_->Start().Bind(1, provider).Bind(2, identity).Bind(3, int64_t(limit));
    while (s.Step()) out.push_back(s.Text(0));
    // On failure the list still holds the friends read so far, so failed has to be checked before
    // it is used.
    failed = s.Failed();
    return out;
}

bool LocalAccountStore::SetProviderFriend(const std::string& provider, const std::string& identity,
                                          const std::string& friendIdentity, bool friends) {
    // With equal identities the two mirrored rows would be one and the same, an account
    // befriending itself.
    if (identity == friendIdentity) return false;
    // Both statements number their parameters alike, so one chain of binds serves either.
    auto& s = friends ? addFriend_->Start() : removeFriend_->Start();
    return s.Bind(1, provider).Bind(2, identity).Bind(3, friendIdentity).Run();
}

bool LocalAccountStore::Begin() { return begin_->Start().Run(); }

bool LocalAccountStore::End(bool ok) {
    // A failed commit clears ok and so goes on to the rollback; otherwise the transaction could
    // stay open and make the next Begin fail.
    if (ok) ok = commit_->Start().Run();
    if (!ok) rollback_->Start().Run();
    return ok;
}

}  // namespace engine::online
