/*
 * Stores a JSON tree as one SQLite row per node and rebuilds values from those rows. Reads fetch a
 * node's own row, then its descendants by a range of paths; ordered queries first find the child
 * keys and then read each child the same way. A write clears the old subtree, turns the ancestors
 * into objects and inserts the new value, all between begin and commit or rollback. The statements
 * are prepared once and shared by all calls, so a method must be done with a statement before
 * anything restarts it.
 */
#include "engine/online/LocalNodeStore.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/online/DatabaseOrder.h"
#include "engine/online/DatabasePath.h"
#include "engine/online/SqlStatement.h"

namespace engine::online {
namespace {

// The rank of an object row; it must match the 5 written out in the upsert's SQL and LeafOf's
// default case.
constexpr int kObject = 5;

// The columns that say where a node sits, apart from its value. The two optional ones are absent
// for a top-level key, which has no grandparent, and are stored as NULL.
struct Place {
    std::string path, parent;
    std::optional<std::string> grand, parentSort;
    std::string key, sort;
};

// For {"scores", "u1", "best"} the path is "scores/u1/best", the parent "scores/u1", the grand
// "scores", and parentSort is the sort text of "u1". Needs at least one key, because n - 1 would
// wrap around on an empty list.
Place PlaceOf(const std::vector<std::string>& keys) {
    Place p;
    const size_t n = keys.size();
    p.path = DatabasePath::Join(keys);
    p.parent = DatabasePath::Join(keys, n - 1);
    if (n >= 2) {
        p.grand = DatabasePath::Join(keys, n - 2);
        p.parentSort = DatabaseOrder::KeySortText(keys[n - 2]);
    }
    p.key = keys.back();
    p.sort = DatabaseOrder::KeySortText(p.key);
    return p;
}

// Fills parameters 1 to 6, which mean the same in the upsert and the insert statements; keep both
// in step with this order.
void BindPlace(SqlStatement& s, const Place& p) {
    s.Bind(1, p.path).Bind(2, p.parent);
    if (p.grand)
        s.Bind(3, *p.grand);
    else
        s.BindNull(3);
    s.Bind(4, p.key).Bind(5, p.sort);
    if (p.parentSort)
        s.Bind(6, *p.parentSort);
    else
        s.BindNull(6);
}

// "a/b" holds the rows "a/b/..." : those from "a/b/" up to, not including, "a/b0" ('0' follows '/').
std::string Below(const std::string& path) { return path + "/"; }
// Siblings stay outside the range: "a/bc" sorts after "a/b0", and "a/b-c" sorts before "a/b/".
std::string PastBelow(const std::string& path) { return path + "0"; }

// Expects the number and the string in the two columns right after the rank. False and true need
// neither, since the rank alone tells them apart.
Json LeafOf(const SqlStatement& s, int rankColumn) {
    switch (s.Int(rankColumn)) {
        case 1:
            return false;
        case 2:
            return true;
        case 3:
            // The stored column type decides whether the number comes back as an integer or as a
            // double.
            if (s.ColumnType(rankColumn + 1) == SqlStatement::Type::Integer) return s.Int(rankColumn + 1);
            return s.Double(rankColumn + 1);
        case 4:
            return s.Text(rankColumn + 2);
        default:
            // An object's row carries no content of its own; Read fills the empty object from the
            // rows below it.
            return Json::object();
    }
}

}  // namespace

LocalNodeStore::LocalNodeStore(sqlite3* db) {
    auto make = [&](const char* sql) { return std::make_unique<SqlStatement>(db, sql); };
    readOne_ = make("SELECT path, rank, num, str FROM nodes WHERE path = ?1");
    readBelow_ = make("SELECT path, rank, num, str FROM nodes WHERE path >= ?1 AND path < ?2");
    deleteOne_ = make("DELETE FROM nodes WHERE path = ?1");
    deleteBelow_ = make("DELETE FROM nodes WHERE path >= ?1 AND path < ?2");
    // On a conflict just the value columns change, so a plain value in the way becomes an object,
    // while an existing object keeps its children's rows.
    upsertObject_ = make(
        "INSERT INTO nodes (path, parent, grand, name, kord, pkord, rank, num, str) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, 5, NULL, NULL) "
        "ON CONFLICT(path) DO UPDATE SET rank = 5, num = NULL, str = NULL");
    // Has no conflict clause: a row already at the path makes it fail, so the subtree must be
    // deleted first, as Replace does.
    insert_ = make(
        "INSERT INTO nodes (path, parent, grand, name, kord, pkord, rank, num, str) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    hasChild_ = make("SELECT 1 FROM nodes WHERE parent = ?1 LIMIT 1");
    // Matches the ordering child's own row, whose grandparent is the queried path, and returns its
    // parent, the record wanted. Descending order with a limit gives the last records first, by
    // rank and then by value.
    orderFound_ = make(
        "SELECT parent FROM nodes WHERE grand = ?1 AND name = ?2 "
        "ORDER BY rank DESC, num DESC, str DESC, pkord DESC LIMIT ?3");
    // Finds the children of the path that have no such child, again last first. It compares the
    // child's sort text, so parameter 2 is that text and not the plain key.
    orderMissing_ = make(
        "SELECT name FROM nodes AS k WHERE k.parent = ?1 AND NOT EXISTS "
        "(SELECT 1 FROM nodes AS c WHERE c.parent = k.path AND c.kord = ?2) "
        "ORDER BY k.kord DESC LIMIT ?3");
    // IMMEDIATE takes the write lock at the start, so a busy database shows up here and not
    // halfway through a write.
    begin_ = make("BEGIN IMMEDIATE");
    commit_ = make("COMMIT");
    rollback_ = make("ROLLBACK");
    ready_ = true;
    // One statement that fails to prepare leaves the whole store not ready.
    for (auto* s : {readOne_.get(), readBelow_.get(), deleteOne_.get(), deleteBelow_.get(),
                    upsertObject_.get(), insert_.get(), hasChild_.get(), orderFound_.get(),
                    orderMissing_.get(), begin_.get(), commit_.get(), rollback_.get()})
        ready_ = ready_ && s->Prepared();
}

LocalNodeStore::~LocalNodeStore() = default;

bool LocalNodeStore::Read(const std::vector<std::string>& keys, Json& tree) {
    const std::string path = DatabasePath::Join(keys);
    tree = Json(nullptr);
    auto& one = readOne_->Start().Bind(1, path);
    if (one.Step()) tree = LeafOf(one, 1);
    if (one.Failed()) return false;
    // A plain value has nothing below it, and a missing node is a success that leaves null.
    if (!tree.is_object()) return true;
    auto& below = readBelow_->Start().Bind(1, Below(path)).Bind(2, PastBelow(path));
    while (below.Step()) {
        // For path "a/b" the row "a/b/c/d" leaves "c/d"; the extra 1 skips the slash.
        const std::string rest = below.Text(0).substr(path.size() + 1);
        Json* at = &tree;
        size_t start = 0;
        while (true) {
            size_t slash = rest.find('/', start);
            // Walks down one key at a time, creating entries on the way, so a row may arrive
            // before its parent's row.
            Json& next = (*at)[rest.substr(start, slash == std::string::npos ? slash : slash - start)];
            at = &next;
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        Json leaf = LeafOf(below, 1);
        // The query promises no row order, so an object row must not wipe an object that its
        // children have already filled.
        if (!leaf.is_object() || !at->is_object()) *at = std::move(leaf);
    }
    return !below.Failed();
}

bool LocalNodeStore::ReadOrdered(const std::vector<std::string>& keys, const std::string& child, int limit,
                                 std::vector<std::pair<std::string, Json>>& out) {
    out.clear();
    const std::string path = DatabasePath::Join(keys);
    // Clears the counters so that the cost covers this query alone, even when the second statement
    // isn't run.
    orderFound_->ResetCounters();
    orderMissing_->ResetCounters();
    std::vector<std::string> found;
    // The statement returns full parent paths; cutting "scores/" off "scores/u1" leaves the child
    // key "u1".
    auto& f = orderFound_->Start().Bind(1, path).Bind(2, child).Bind(3, int64_t(limit));
    while (f.Step()) found.push_back(f.Text(0).substr(path.size() + 1));
    if (f.Failed()) return false;
    // Children without the child sort first: they fill what the limit leaves.
    std::vector<std::string> missing;
    // With a limit of 5 and 3 found, at most 2 children without the value are added.
    if (int(found.size()) < limit) {
        auto& m = orderMissing_->Start()
                      .Bind(1, path)
                      .Bind(2, DatabaseOrder::KeySortText(child))
                      .Bind(3, int64_t(limit - int(found.size())));
        while (m.Step()) missing.push_back(m.Text(0));
        if (m.Failed()) return false;
    }
    cost_.fullScanSteps = orderFound_->FullScanSteps() + orderMissing_->FullScanSteps();
    cost_.sorts = orderFound_->Sorts() + orderMissing_->Sorts();

    // Both lists came last to first, so each is reversed, with the missing ones in front: missing
    // z, y and found c, a become y, z, a, c.
    std::vector<std::string> order(missing.rbegin(), missing.rend());
    order.insert(order.end(), found.rbegin(), found.rend());
    std::vector<std::string> childKeys = keys;
    childKeys.push_back({});
    for (auto& k : order) {
        childKeys.back() = k;
        Json tree;
        // Reads each child whole. A failure here returns false with the earlier children still in
        // out, so callers must check the result first.
        if (!Read(childKeys, tree)) return false;
        out.emplace_back(k, std::move(tree));
    }
    return true;
}

bool LocalNodeStore::DeleteAt(const std::string& path) {
    return deleteOne_->Start().Bind(1, path).Run() &&
           deleteBelow_->Start().Bind(1, Below(path)).Bind(2, PastBelow(path)).Run();
}

// Writes the node's row and then, for an object, calls itself for each member. An empty object
// still gets its row and so reads back as an object.
bool LocalNodeStore::Insert(const std::vector<std::string>& keys, const Json& tree) {
    Place p = PlaceOf(keys);
    auto& s = insert_->Start();
    BindPlace(s, p);
    if (tree.is_object()) {
        s.Bind(7, int64_t(kObject)).BindNull(8).BindNull(9);
        // The row must be written before the recursion, which restarts this same statement for the
        // children.
        if (!s.Run()) return false;
        std::vector<std::string> childKeys = keys;
        childKeys.push_back({});
        for (auto& [k, v] : tree.items()) {
            childKeys.back() = k;
            if (!Insert(childKeys, v)) return false;
        }
        return true;
    }
    s.Bind(7, int64_t(DatabaseOrder::Rank(tree)));
    // Integers are tested first because is_number is true for them too, and they would be stored
    // as doubles.
    if (tree.is_number_integer())
        s.Bind(8, tree.get<int64_t>());
    else if (tree.is_number())
        s.BindDouble(8, tree.get<double>());
    else
        s.BindNull(8);
    if (tree.is_string())
        s.Bind(9, tree.get_ref<const std::string&>());
    else
        s.BindNull(9);
    return s.Run();
}

bool LocalNodeStore::Transaction(bool ok) {
    // A commit that fails turns ok false and so goes on to the rollback, leaving no transaction
    // open for the next write.
    if (ok) ok = commit_->Start().Run();
    if (!ok) {
        rollback_->Start().Run();
        Log::Error("[Cloud] a database write was rolled back");
    }
    return ok;
}

bool LocalNodeStore::Write(const std::vector<std::string>& keys, const Json& tree) {
    // If the transaction can't begin, nothing has changed and there is nothing to roll back.
    if (!begin_->Start().Run()) return false;
    return Transaction(Replace(keys, tree));
}

bool LocalNodeStore::WriteAll(const std::vector<std::pair<std::vector<std::string>, Json>>& writes) {
    if (!begin_->Start().Run()) return false;
    bool ok = true;
    // Stops at the first failure; the rollback then undoes the writes before it. Later entries see
    // the effect of earlier ones.
    for (size_t i = 0; ok && i < writes.size(); i++) ok = Replace(writes[i].first, writes[i].second);
    return Transaction(ok);
}

bool LocalNodeStore::Replace(const std::vector<std::string>& keys, const Json& tree) {
    const std::string path = DatabasePath::Join(keys);
    bool ok = DeleteAt(path);
    if (tree.is_null()) {
        // Parents left without children vanish, up to the first that still has some.
        for (size_t n = keys.size() - 1; ok && n >= 1; n--) {
            // After deleting "a/b/c" this looks at "a/b" and then "a", removing each that has no
            // child row left. A top-level key has no parent to look at.
            const std::string parent = DatabasePath::Join(keys, n);
            auto& has = hasChild_->Start().Bind(1, parent);
            bool any = has.Step();
            ok = !has.Failed();
            if (!ok || any) break;
            ok = deleteOne_->Start().Bind(1, parent).Run();
        }
        return ok;
    }
    // Ancestors become objects (a value in the way is replaced), then the value goes in.
    for (size_t n = 1; ok && n < keys.size(); n++) {
        // For "a/b/c" this makes objects of "a" and "a/b". Read looks at a node's own row first
        // and goes no further unless it is an object, so a missing ancestor row would hide the new
        // value.
        std::vector<std::string> ancestor(keys.begin(), keys.begin() + long(n));
        auto& s = upsertObject_->Start();
        BindPlace(s, PlaceOf(ancestor));
        ok = s.Run();
    }
    if (ok) ok = Insert(keys, tree);
    return ok;
}

}  // namespace engine::online
