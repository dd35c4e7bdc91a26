// The leaderboards at scale in the embedded cloud database: one board of 1,000,000 entries
// and 10,000 boards of 100 (made once per run, 20,000 entries a transaction), read and written
// through the account manager as the game does. Budgets: a score upload (the read of the
// server's entry and the write) and a top-100 read each under 5 ms; 51 single-entry reads (a
// friend board's) under 5 ms of database time in all; memory flat in a board's size: the
// top-100 query walks the ordered index (no sort, no full scan: the counters say so) and
// reads no more of a board than the answer.
//
// Set DG_BENCH_BOARD_SIZE to a smaller big board for a quick look.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/online/Cloud.h"
#include "engine/online/Database.h"
#include "engine/online/LocalCloudFile.h"
#include "engine/online/LocalNodeStore.h"
#include "engine/online/LocalSignInProvider.h"
#include "engine/store/Folders.h"
#include "engine/store/Preferences.h"
#include "services/accounts/AccountManager.h"
#include "services/accounts/AccountManagerAndroidImpl.h"
#include "services/accounts/FirebaseUserDatabase.h"
#include "services/accounts/UserData.h"
#include "services/friends/UserFriendDatabase.h"

namespace {

using namespace engine::online;
using namespace Orvane::Accounts;

constexpr const char* kBigBoard = "big|1";
constexpr int kSmallBoards = 10000;
// Equal to the 100 entries BM_Top100_SmallBoards asks for, so that query returns a whole board.
constexpr int kSmallBoardSize = 100;
constexpr int kFriends = 50;
// At the default size the big board takes 1,000,000 / 20,000 = 50 batches, and the small boards
// together another 50.
constexpr size_t kBatch = 20000;

// This is the peak over the life of the process, in kB on Linux, so it can rise but not fall.
long MaxRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// The fixed width gives 1 + 5 + 22 = 28 characters, which fits the buffer with its terminator.
// Board 0 is the big board and small board b uses b + 1, so no two boards share a uid.
std::string EntryUid(int board, int i) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "u%05d%022d", board, i);
    return buf;
}

std::string SmallBoard(int b) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "song%05d|2", b);
    return buf;
}

// The one fixture that the benchmarks share. The first Get signs a player in and seeds the
// database, which takes far longer than a measured call, so each benchmark calls Get before its
// timed loop.
class Rig {
public:
    static Rig& Get() {
        static Rig rig;
        return rig;
    }

    // Requests make progress as the world ticks, so waiting means running frames. There is no time
    // limit: the condition must be one that comes true on failure as well.
    template <class F>
    void RunUntil(F done) {
        while (!done()) world->Tick();
    }
    // A failed request counts as done too, so callers check HasError afterwards.
    AccountRequest::Ptr Wait(AccountRequest::Ptr r) {
        RunUntil([&] { return r->IsDone(); });
        return r;
    }
    template <class T>
    const Task<T>& Wait(const Task<T>& t) {
        RunUntil([&] { return t.IsDone(); });
        return t;
    }
    // The posted job writes into a local through a reference, so the Flush must come before the
    // return. The figures are those of the latest query only; call this before running another
    // one.
    LocalNodeStore::QueryCost LastQueryCost() {
        LocalNodeStore::QueryCost cost;
        cloud->file()->Post([&cost](LocalCloudFile& f) { cost = f.nodes().LastQueryCost(); });
        cloud->file()->Flush();
        return cost;
    }

    std::unique_ptr<engine::World> world;
    std::unique_ptr<Cloud> cloud;
    // Not owned through this pointer; the destructor only clears it.
    AccountManager* am = nullptr;
    std::string uid;
    int bigBoardSize = 1000000;
    std::vector<std::string> friendUids;
    double seedSeconds = 0;
    double fileMegabytes = 0;

private:
    Rig() {
        // Text that is not a number reads as 0 and is raised to 1000. That floor still leaves
        // enough entries for a top 100 and for 50 distinct friends.
        if (const char* n = std::getenv("DG_BENCH_BOARD_SIZE")) bigBoardSize = std::max(1000, std::atoi(n));
        engine::Log::SetStderr(false);
        // The process id keeps two runs at the same time out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("dg-bench-boards-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        engine::Folders::SetPersistentData(dir.string());
        engine::Preferences::OpenShared((dir / engine::Preferences::kFileName).string());
        world = std::make_unique<engine::World>(std::make_unique<engine::ManualClock>(1.0 / 60.0));
        CloudSettings s;
        s.dataFolder = dir.string();
        cloud = std::make_unique<Cloud>(s);
        am = AccountManager::Create();
        am->SetCloud(cloud.get());
        auto impl = std::make_unique<AccountManagerAndroidImpl>();
        // Ownership of the implementation moves into Init, but the scripted sign-in below still
        // needs to reach its provider.
        auto* android = impl.get();
        auto init =
            am->StartRoutine(am->Init(std::move(impl), std::make_unique<FirebaseUserDatabase<UserData>>()));
        RunUntil([&] { return !init.IsRunning(); });
        // The provider's answer has to be scripted before Login asks for it. Either failure
        // callback aborts, since nothing here can be measured without a signed-in player.
        android->GoogleProvider()->ScriptSuccess("bench-player", "Bench Player");
        bool signedIn = false;
        am->Login(
            AccountManager::SignInState::GOOGLE, false, [&] { signedIn = true; }, [] { std::abort(); },
            [] { std::abort(); });
        RunUntil([&] { return signedIn; });
        // Seed writes the player's own entry and friend list under this uid, so it can only run
        // after the sign-in.
        uid = am->GetUserId();
        Seed();
    }
    // The account manager was handed a raw pointer to the cloud, so the world is taken down before
    // the cloud. The folder goes last, once the database and the preferences in it are closed.
    ~Rig() {
        am = nullptr;
        world.reset();
        cloud.reset();
        engine::Preferences::CloseShared();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // The job owns the batch it was given, so the caller can refill its vector at once; the clear
    // makes the moved-from vector certain to be empty. A failed write aborts, because timings on a
    // partly filled database would mean nothing.
    void Put(std::vector<std::pair<std::vector<std::string>, engine::Json>>& batch) {
        cloud->file()->Post([b = std::move(batch)](LocalCloudFile& f) {
            if (!f.nodes().WriteAll(b)) std::abort();
        });
        batch.clear();
    }
    void Seed() {
        const auto t0 = std::chrono::steady_clock::now();
        // A fixed starting value gives the same sequence of entries in every run of the same size,
        // which keeps runs comparable.
        uint64_t x = 88172645463325252ull;
        auto next = [&x] {
            x ^= x << 13, x ^= x >> 7, x ^= x << 17;
            return x;
        };
        // The s values stay below 10,000,000, so the uploads in BM_ScoreUpload_BigBoard, which
        // start at 20,000,001, are above every seeded one.
        auto entry = [&](int i) {
            return engine::Json{{"s", int(next() % 10000000)},
                                {"n", "Player " + std::to_string(i)},
                                {"p", ""},
                                {"t", int64_t(638'000'000'000 + int64_t(next() % 100000000))}};
        };
        std::vector<std::pair<std::vector<std::string>, engine::Json>> batch;
        for (int i = 0; i < bigBoardSize; i++) {
            batch.push_back({{"user-scores", kBigBoard, EntryUid(0, i)}, entry(i)});
            if (batch.size() == kBatch) Put(batch);
        }
        for (int b = 0; b < kSmallBoards; b++)
            for (int i = 0; i < kSmallBoardSize; i++) {
                batch.push_back({{"user-scores", SmallBoard(b), EntryUid(b + 1, i)}, entry(i)});
                if (batch.size() == kBatch) Put(batch);
            }
        // The player's entry comes on top of bigBoardSize. The friend board and the single-entry
        // reads both expect to find it.
        batch.push_back({{"user-scores", kBigBoard, uid}, entry(-1)});
        for (int f = 0; f < kFriends; f++) {
            // Friends are spread evenly over the big board: at 1,000,000 entries they are 20,000
            // apart, from entry 0 to entry 980,000. Each therefore has a score there to be read.
            friendUids.push_back(EntryUid(0, f * (bigBoardSize / kFriends)));
            batch.push_back({{"user-friends", uid, friendUids.back()}, engine::Json{{"s", 4}}});
        }
        // Writes what is left below a full batch. The Flush after it makes the seeding time and
        // the file size cover all the posted writes.
        Put(batch);
        cloud->file()->Flush();
        // The sign-in read the player's friend list before the friends were written.
        if (auto* friends = am->GetUserFriendDatabase()) friends->ResetFriendListCache();
        seedSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::error_code ec;
        fileMegabytes = double(std::filesystem::file_size(dir / LocalCloudFile::kFileName, ec)) / 1e6;
    }

    std::filesystem::path dir;
};

void Describe(benchmark::State& state, Rig& rig) {
    state.counters["board_entries"] = rig.bigBoardSize;
    state.counters["seed_s"] = rig.seedSeconds;
    state.counters["file_MB"] = rig.fileMegabytes;
}

void BM_ScoreUpload_BigBoard(benchmark::State& state) {
    Rig& rig = Rig::Get();
    // Higher at every upload, across repetitions too: each one is written.
    static int score = 20000000;
    for (auto _ : state) {
        auto r = rig.Wait(rig.am->UpdateUserScore(kBigBoard, ++score));
        if (r->HasError()) state.SkipWithError("the upload failed");
    }
    Describe(state, rig);
}
BENCHMARK(BM_ScoreUpload_BigBoard)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Top100_BigBoard(benchmark::State& state) {
    Rig& rig = Rig::Get();
    // One query runs before the memory reading, so what the first one allocates is not counted as
    // growth.
    rig.Wait(rig.am->GetTopScores(kBigBoard, 100));
    const long rssBefore = MaxRssKb();
    for (auto _ : state) {
        auto r = rig.Wait(rig.am->GetTopScores(kBigBoard, 100));
        if (r->HasError() || r->GetLeaderboardUserScoreList()->size() != 100)
            state.SkipWithError("no top 100");
    }
    const auto cost = rig.LastQueryCost();
    state.counters["full_scan_steps"] = cost.fullScanSteps;
    state.counters["sorts"] = cost.sorts;
    state.counters["maxrss_growth_kB"] = double(MaxRssKb() - rssBefore);
    Describe(state, rig);
}
BENCHMARK(BM_Top100_BigBoard)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Top100_SmallBoards(benchmark::State& state) {
    Rig& rig = Rig::Get();
    int b = 0;
    for (auto _ : state) {
        // Each iteration moves on to another board and starts again after 10,000, so the same
        // board is not read over and over.
        auto r = rig.Wait(rig.am->GetTopScores(SmallBoard(b++ % kSmallBoards), 100));
        if (r->HasError() || r->GetLeaderboardUserScoreList()->size() != kSmallBoardSize)
            state.SkipWithError("no full board");
    }
    const auto cost = rig.LastQueryCost();
    state.counters["full_scan_steps"] = cost.fullScanSteps;
    state.counters["sorts"] = cost.sorts;
}
BENCHMARK(BM_Top100_SmallBoards)->Unit(benchmark::kMillisecond)->UseRealTime();

// 51 entries (the player and 50 friends) read at once: the database's time for a friend board.
void BM_51SingleEntryReads(benchmark::State& state) {
    Rig& rig = Rig::Get();
    // These reads go straight to the database, past the account manager and its pacing of friend
    // reads.
    Database& db = rig.cloud->DefaultApp().database();
    for (auto _ : state) {
        std::vector<Task<DataSnapshot>> reads;
        reads.push_back(db.GetValue(std::string("user-scores/") + kBigBoard + "/" + rig.uid));
        for (auto& f : rig.friendUids)
            reads.push_back(db.GetValue(std::string("user-scores/") + kBigBoard + "/" + f));
        // All 51 reads are started before the first tick, so one iteration lasts until the slowest
        // is done. Done includes failed, hence the separate IsCompleted check below.
        rig.RunUntil([&] {
            for (auto& t : reads)
                if (!t.IsDone()) return false;
            return true;
        });
        for (auto& t : reads)
            if (!t.IsCompleted()) state.SkipWithError("a read failed");
    }
}
BENCHMARK(BM_51SingleEntryReads)->Unit(benchmark::kMillisecond)->UseRealTime();

// The friend board as the game runs it: the player's and 50 friends' entries, at most 4 reads
// in flight and one started a frame (the frames here cost next to nothing).
void BM_TopFriendScores_BigBoard(benchmark::State& state) {
    Rig& rig = Rig::Get();
    for (auto _ : state) {
        auto r = rig.Wait(rig.am->GetTopFriendScores(kBigBoard, 100));
        // The 50 friends and the player make 51 entries, under the limit of 100, so a smaller list
        // means that an entry was missed.
        if (r->HasError() || r->GetLeaderboardUserScoreList()->size() != size_t(kFriends + 1))
            state.SkipWithError("not the player and every friend");
    }
}
BENCHMARK(BM_TopFriendScores_BigBoard)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
