#pragma once
// The embedded cloud database's JSON tree in SQLite: one row a node (objects too), keyed by
// its path, with its parent's and grandparent's paths, its key's sort text (DatabaseOrder)
// and its value's rank, number and string.
//
// An index on (grandparent, key, rank, number, string, parent's key) answers "the children of
// P ordered by their child C, the last N" by walking back from its end: the rows visited are
// the answer's, never the whole collection (LastQueryCost shows it). Reads take a path's rows
// by a range of the primary key. Every write is one transaction.
//
// Worker thread only (LocalCloudFile).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Fields.h"

struct sqlite3;

namespace engine::online {

class SqlStatement;

class LocalNodeStore {
public:
    explicit LocalNodeStore(sqlite3* db);
    ~LocalNodeStore();
    bool Ready() const { return ready_; }

    // The value at the path in tree form (null when there is none); false on a failure.
    bool Read(const std::vector<std::string>& keys, Json& tree);
    // The children of the path ordered by `child`, the last `limit`, first to last.
    bool ReadOrdered(const std::vector<std::string>& keys, const std::string& child, int limit,
                     std::vector<std::pair<std::string, Json>>& out);
    // Replaces the value at the path; null deletes it and the parents it leaves empty.
    bool Write(const std::vector<std::string>& keys, const Json& tree);
    // Several such writes in one transaction, all or none: an import of many records.
    bool WriteAll(const std::vector<std::pair<std::vector<std::string>, Json>>& writes);

    struct QueryCost {
        int fullScanSteps = 0;
        int sorts = 0;
    };
    QueryCost LastQueryCost() const { return cost_; }

private:
    bool Insert(const std::vector<std::string>& keys, const Json& tree);
    bool DeleteAt(const std::string& path);
    // Write's work, inside a transaction the caller holds.
    bool Replace(const std::vector<std::string>& keys, const Json& tree);
    bool Transaction(bool ok);

    bool ready_ = false;
    QueryCost cost_;
    std::unique_ptr<SqlStatement> readOne_, readBelow_, deleteOne_, deleteBelow_, upsertObject_, insert_,
        hasChild_, orderFound_, orderMissing_, begin_, commit_, rollback_;
};

}  // namespace engine::online
