// The store of the player's record: the device copy and its owner, pulls that tell found,
// absent and failed apart, and how each settling step moves the two copies.
#include <gtest/gtest.h>

#include "AccountsRig.h"
#include "services/accounts/FirebaseUserDatabase.h"
#include "services/accounts/UserData.h"

namespace accountstest {
namespace {

using Orvane::OfflineData;
using Orvane::Accounts::FirebaseUserDatabase;
using Orvane::Accounts::PullResult;
using Orvane::Accounts::UserData;
using Store = FirebaseUserDatabase<UserData>;

// Tests the record store directly, without the account manager. Init loads the device copy from
// preferences, or makes a fresh one; PullData fetches the account's copy and holds it as the
// remote one; a settling step then decides which copy wins and writes the new owner. Marking a
// change saves on the device and, once an account owns the record, uploads it too. The tests look
// at the two preference keys for the record and its owner, and at the cloud's text for the
// account.
class UserDatabaseTest : public AccountsRig {
protected:
    void SetUp() override {
        AccountsRig::SetUp();
        OpenCloud();
    }
    // A second call over the same preferences stands for a restart of the game. Without a database
    // the source stays empty and Init gets no way to reach the cloud.
    std::unique_ptr<Store> MakeStore(bool withDatabase = true) {
        auto s = std::make_unique<Store>();
        Store::DatabaseSource source;
        if (withDatabase) source = [this] { return &cloud->DefaultApp().database(); };
        s->Init(source, "users");
        return s;
    }
    PullResult Pull(Store& s, const std::string& uid) {
        std::optional<PullResult> got;
        s.PullData(cloud->DefaultApp().database(), uid, [&](PullResult r) { got = r; });
        EXPECT_TRUE(RunUntil([&] { return got.has_value(); }));
        // If no answer came in time the wait has already failed the test. Failed is returned so
        // that the caller has a value to go on with.
        return got.value_or(PullResult::Failed);
    }
    static std::string Local() { return OfflineData::GetString("user_data"); }
    // The account's record in the record's own form (the cloud keeps its keys sorted and
    // drops nulls); "" when the account has none.
    std::string CloudText(const std::string& uid) {
        const std::string raw = CloudRecord(cloud->DefaultApp(), uid);
        if (raw.empty()) return raw;
        auto d = UserData::FromJson(raw);
        // An unreadable record comes back as marked text, so it cannot equal an expected record or
        // pass for an absent one.
        return d ? d->ToJson() : "unreadable: " + raw;
    }
    static std::string Owner() { return OfflineData::GetString("user_data_id"); }
};

TEST_F(UserDatabaseTest, AFirstStartSavesAFreshRecordAtOnce) {
    auto s = MakeStore();
    EXPECT_EQ(Local(), R"({"v":0,"c":0,"s":null,"a":null,"ac":-1,"r":false})");
    // The owner key is written even for a guest, as an empty text.
    EXPECT_TRUE(OfflineData::ContainsKey("user_data_id"));
    EXPECT_EQ(Owner(), "");
    EXPECT_FALSE(s->HasAnonymousData());
}

TEST_F(UserDatabaseTest, ADamagedDeviceCopyIsKeptAsideAndAFreshRecordUsed) {
    // Text cut short, a field of the wrong type, and JSON that is not an object.
    const char* damaged[] = {"{\"v\":3,\"c\":12", R"({"c":"lots"})", "[]"};
    for (size_t i = 0; i < std::size(damaged); ++i) {
        OfflineData::SetString("user_data", damaged[i]);
        auto s = MakeStore();
        EXPECT_EQ(s->GetLocal()->coin, 0) << damaged[i];
        EXPECT_EQ(Local(), R"({"v":0,"c":0,"s":null,"a":null,"ac":-1,"r":false})");
        // Each damaged copy under a key of its own, none over an earlier one.
        const std::string aside = i == 0 ? "user_data.damaged" : "user_data.damaged." + std::to_string(i);
        EXPECT_EQ(OfflineData::GetString(aside), damaged[i]);
    }
}

TEST_F(UserDatabaseTest, AGuestChangeIsSavedOnTheDeviceOnly) {
    auto s = MakeStore();
    s->GetLocal()->AddCoin(40);
    s->MarkUserDataChanged();
    // The version moves from 0 to 1 at the mark, not when the coins are added. A change that is
    // not marked is neither counted nor saved.
    EXPECT_EQ(s->GetLocal()->version, 1);
    EXPECT_TRUE(s->HasAnonymousData());
    EXPECT_EQ(Local(), R"({"v":1,"c":40,"s":null,"a":null,"ac":-1,"r":false})");
    auto again = MakeStore();
    EXPECT_EQ(again->GetLocal()->coin, 40);
    EXPECT_TRUE(again->HasAnonymousData());
}

TEST_F(UserDatabaseTest, APullTellsFoundAbsentAndFailedApart) {
    // Signed in because a record can be read only by its own account.
    const std::string uid = SignIn(cloud->DefaultApp(), "ann");
    struct Case {
        const char* name;
        std::function<void()> arrange;
        PullResult expected;
    };
    auto& db = cloud->DefaultApp().database();
    const Case cases[] = {
        {"absent", [] {}, PullResult::Absent},
        {"faulted", [&] { db.faults().FailNext("offline"); }, PullResult::Failed},
        {"cancelled", [&] { db.faults().CancelNext(); }, PullResult::Failed},
        {"not a record", [&] { PutCloudRecord(cloud->DefaultApp(), uid, R"({"c":"x"})"); },
         PullResult::Failed},
        {"found", [&] { PutCloudRecord(cloud->DefaultApp(), uid, R"({"v":4,"c":9})"); }, PullResult::Found},
    };
    // One store serves the rows, and their order matters: "absent" has to run before a record is
    // written. HasRemoteData must be false after a failed pull, so an old or partial copy is not
    // there to be merged.
    auto s = MakeStore();
    for (const Case& c : cases) {
        c.arrange();
        EXPECT_EQ(Pull(*s, uid), c.expected) << c.name;
        EXPECT_EQ(s->HasRemoteData(), c.expected == PullResult::Found) << c.name;
    }
    EXPECT_EQ(s->GetRemote()->coin, 9);
    EXPECT_EQ(Pull(*s, "../users"), PullResult::Failed) << "an id that is not one never forms a path";
}

TEST_F(UserDatabaseTest, AnotherAccountsRecordIsNotReadable) {
    const std::string ann = SignIn(cloud->DefaultApp(), "ann");
    PutCloudRecord(cloud->DefaultApp(), ann, R"({"v":1,"c":5})");
    // Bob replaces ann as the app's user. The refused read must come back as Failed: Absent would
    // let a new record be written in place of hers.
    SignIn(cloud->DefaultApp(), "bob");
    auto s = MakeStore();
    EXPECT_EQ(Pull(*s, ann), PullResult::Failed);
}

// Each settling step from each kind of device copy: who owns it afterwards, what the device
// holds, what the account holds.
TEST_F(UserDatabaseTest, SettlingMovesTheCopiesAsTheOwnerSays) {
    const std::string uid = SignIn(cloud->DefaultApp(), "ann");
    enum class Step { New, Merge, ForceLocal, ForceRemote };
    struct Case {
        const char* name;
        const char* owner;  // "" guest, "self" the account, else another id
        // Put straight into the store's record, so a row can have any version it needs.
        int localVersion, localCoin;
        const char* remote;  // the account's record in the cloud, "" none
        Step step;
        int coinAfter;
        const char* cloudAfter;  // "" unchanged
    };
    const Case cases[] = {
        {"guest adopted by a new account", "", 2, 30, "", Step::New, 30,
         R"({"v":2,"c":30,"s":null,"a":null,"ac":-1,"r":false})"},
        {"own record pushed again", "self", 3, 31, "", Step::New, 31,
         R"({"v":3,"c":31,"s":null,"a":null,"ac":-1,"r":false})"},
        {"another account's record reset", "someoneElse", 5, 32, "", Step::New, 0,
         R"({"v":0,"c":0,"s":null,"a":null,"ac":-1,"r":false})"},
        {"unchanged guest takes the account's", "", 0, 0, R"({"v":2,"c":70})", Step::Merge, 70, ""},
        {"another account's takes the account's", "someoneElse", 9, 1, R"({"v":2,"c":71})", Step::Merge, 71,
         ""},
        {"own, account newer", "self", 1, 1, R"({"v":2,"c":72})", Step::Merge, 72, ""},
        {"own, tie keeps the device's and uploads it", "self", 2, 5, R"({"v":2,"c":73})", Step::Merge, 5,
         R"({"v":2,"c":5,"s":null,"a":null,"ac":-1,"r":false})"},
        {"conflict, device wins", "", 3, 6, R"({"v":8,"c":74})", Step::ForceLocal, 6,
         R"({"v":3,"c":6,"s":null,"a":null,"ac":-1,"r":false})"},
        {"conflict, account wins", "", 3, 6, R"({"v":8,"c":75})", Step::ForceRemote, 75, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the record makes the store start fresh, and the owner is set before MakeStore
        // so that Init finds it.
        OfflineData::ClearKey("user_data");
        const std::string owner = std::string(c.owner) == "self" ? uid : c.owner;
        OfflineData::SetString("user_data_id", owner);
        // Writing JSON null removes the record left by the row before, so the pull finds it
        // absent.
        PutCloudRecord(cloud->DefaultApp(), uid, *c.remote ? c.remote : "null");
        auto s = MakeStore();
        s->GetLocal()->version = c.localVersion;
        s->GetLocal()->coin = c.localCoin;
        // SaveLocal, not MarkUserDataChanged: a mark would raise the version the row has just set,
        // and would upload a record the account already owns.
        s->SaveLocal();
        const std::string before = Local();
        ASSERT_EQ(Pull(*s, uid), *c.remote ? PullResult::Found : PullResult::Absent);
        switch (c.step) {
            case Step::New:
                // A guest's record or the account's own is uploaded as it stands. One owned by
                // someone else is reset first, so another player's 32 coins become 0 on both
                // sides.
                s->NewRemoteData(uid);
                break;
            case Step::Merge:
                // Versions are compared only when the account already owns the device copy: 1
                // against 2 takes the account's, 2 against 2 keeps the device's and uploads it.
                // Another owner's copy gives way even at version 9 against 2.
                s->MergeRemoteData(uid);
                break;
            case Step::ForceLocal:
                // The device's version 3 replaces the account's 8 in the cloud as it is. Versions
                // play no part once the player has chosen.
                s->ForceLocalData(uid);
                break;
            case Step::ForceRemote:
                // Changes the device copy and its owner and leaves the cloud record alone.
                s->ForceRemoteData(uid);
                break;
        }
        EXPECT_EQ(s->SaveUid(), uid);
        EXPECT_EQ(s->GetLocal()->coin, c.coinAfter);
        // This read waits behind the upload a step may have started, so it shows the result of
        // that upload.
        const std::string cloudNow = CloudText(uid);
        if (*c.cloudAfter) {
            EXPECT_EQ(cloudNow, c.cloudAfter);
        } else if (*c.remote) {
            EXPECT_EQ(UserData::FromJson(cloudNow)->coin, UserData::FromJson(c.remote)->coin) << "untouched";
        }
        // The device holds what the store holds, and its owner.
        auto reread = UserData::FromJson(Local());
        ASSERT_TRUE(reread);
        // Picks out the one row where the account's own device copy wins the merge, 5 coins kept
        // against 73.
        if (c.step == Step::Merge && owner == uid && c.coinAfter == c.localCoin) {
            EXPECT_EQ(Local(), before) << "a tie uploads without saving the device copy again";
        }
        EXPECT_EQ(reread->coin, c.coinAfter);
        EXPECT_EQ(Owner(), uid);
    }
}

TEST_F(UserDatabaseTest, AnAccountsChangesGoUpWithEveryMark) {
    const std::string uid = SignIn(cloud->DefaultApp(), "ann");
    auto s = MakeStore();
    ASSERT_EQ(Pull(*s, uid), PullResult::Absent);
    // Makes the account the record's owner, and from here on a mark uploads as well as saves.
    s->NewRemoteData(uid);
    s->GetLocal()->AddCar(4);
    s->MarkUserDataChanged();
    // Car 4 is bit 4, written as 16, and the one mark has raised the version from 0 to 1.
    EXPECT_EQ(CloudText(uid), R"({"v":1,"c":0,"s":null,"a":[16],"ac":-1,"r":false})");
    EXPECT_EQ(Local(), R"({"v":1,"c":0,"s":null,"a":[16],"ac":-1,"r":false})");
    EXPECT_FALSE(s->HasAnonymousData());
}

TEST_F(UserDatabaseTest, WithoutADatabaseTheRecordStaysOnTheDevice) {
    const std::string uid = SignIn(cloud->DefaultApp(), "ann");
    // The record belongs to an account here, so a mark would upload it if the store had a
    // database. The empty cloud text at the end shows that nothing was sent.
    OfflineData::SetString("user_data_id", uid);
    auto s = MakeStore(false);
    s->GetLocal()->AddCoin(3);
    s->MarkUserDataChanged();
    EXPECT_EQ(UserData::FromJson(Local())->coin, 3);
    EXPECT_EQ(CloudText(uid), "");
}

}  // namespace
}  // namespace accountstest
