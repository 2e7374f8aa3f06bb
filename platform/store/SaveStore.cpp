#include "platform/store/SaveStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

namespace velkor {

namespace {

namespace fs = std::filesystem;

// The type column; stored numbers never change meaning once players have saved data.
enum class ValueType : int { Int = 0, Float = 1, String = 2 };

constexpr const char* kFileName = "save.db";
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " value NOT NULL"
    ") WITHOUT ROWID";

SaveStore::MessageSink& Sink() {
    static SaveStore::MessageSink sink;
    return sink;
}

void Report(const std::string& line) {
    if (Sink()) {
        Sink()(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

// sqlite3_bind_text binds NULL for a null pointer, which an empty string_view may carry.
const char* TextData(std::string_view s) {
    return s.data() != nullptr ? s.data() : "";
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &parts);
    return buffer;
}

// One statement, prepared once and reset after every use.
class Statement {
   public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt_); }

    bool Prepare(sqlite3* db, const char* sql) {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) == SQLITE_OK;
    }
    void Finalize() {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
    [[nodiscard]] sqlite3_stmt* get() const { return stmt_; }

   private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Resets a statement when the scope that used it ends, whatever path it leaves by.
class ResetOnExit {
   public:
    explicit ResetOnExit(sqlite3_stmt* s) : stmt_(s) {}
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;
    ~ResetOnExit() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

   private:
    sqlite3_stmt* stmt_;
};

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// How an open went: usable, a file that is not a sound save store (moved aside), or a failure that
// says nothing about the file (locked, unreadable), which must leave it where it is.
enum class OpenResult { Ok, Damaged, Failed };

OpenResult Classify(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? OpenResult::Damaged : OpenResult::Failed;
}

// The whole-file check: a single row "ok", or the file is not fit to keep using.
OpenResult IntegrityCheck(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
    OpenResult result = OpenResult::Failed;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            const bool ok = text != nullptr && std::string_view(reinterpret_cast<const char*>(text)) == "ok";
            result = ok && sqlite3_step(stmt) == SQLITE_DONE ? OpenResult::Ok : OpenResult::Damaged;
        } else {
            result = Classify(rc);
        }
    } else {
        result = Classify(rc);
    }
    sqlite3_finalize(stmt);
    return result;
}

// A kv table from elsewhere (other columns, no unique key) would make every write wrong.
bool KvTableFits(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(kv)", -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return false;
    }
    int columns = 0;
    bool fits = true;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        const std::string_view column = name != nullptr ? name : "";
        const bool isKey = sqlite3_column_int(stmt, 5) == 1;
        fits = fits && (column == "key" ? isKey : (column == "type" || column == "value") && !isKey);
        ++columns;
    }
    sqlite3_finalize(stmt);
    return columns == 0 || (fits && columns == 3);
}

// Bytes that are not an SQLite file are rejected before SQLite opens them: an open with a log file
// beside it would otherwise touch or delete that log, and what is moved aside must stay as it was.
bool HasDatabaseHeader(const std::string& file) {
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (in == nullptr) {
        return false;
    }
    char header[16] = {};
    const std::size_t got = std::fread(header, 1, sizeof header, in);
    std::fclose(in);
    // An empty file is an empty database.
    return got == 0 || (got == sizeof header &&
                        std::string_view(header, sizeof header) == std::string_view("SQLite format 3\0", 16));
}

// Checks a file that is already there through a read-only connection, which never writes, folds
// or deletes anything, so a rejected file is moved aside exactly as it was found; `mayRollBack`
// allows the one write SQLite must make first, rolling back an unfinished transaction.
OpenResult CheckExisting(const std::string& file, bool mayRollBack) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        return OpenResult::Failed;
    }
    if (!HasDatabaseHeader(file)) {
        return OpenResult::Damaged;
    }
    sqlite3* db = nullptr;
    OpenResult result = OpenResult::Failed;
    const int flags = (mayRollBack ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) == SQLITE_OK) {
        // Another copy of the game holding the file gets a moment before this open gives up on it.
        sqlite3_busy_timeout(db, 2000);
        result = IntegrityCheck(db);
        if (result == OpenResult::Ok && !KvTableFits(db)) {
            result = OpenResult::Damaged;
        }
    }
    sqlite3_close(db);
    return result;
}

// One open database with its prepared statements.
struct Connection {
    sqlite3* db = nullptr;
    Statement select;
    Statement upsert;
    Statement keys;
    bool persistent = false;

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Close(); }

    void Close() {
        select.Finalize();
        upsert.Finalize();
        keys.Finalize();
        if (db != nullptr) {
            if (persistent) {
                sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
            }
            sqlite3_close(db);
            db = nullptr;
        }
    }

    bool PragmaIs(const char* sql, std::string_view expected) const {
        sqlite3_stmt* stmt = nullptr;
        bool ok =
            sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW;
        if (ok) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            ok = text != nullptr && std::string_view(reinterpret_cast<const char*>(text)) == expected;
        }
        sqlite3_finalize(stmt);
        return ok;
    }

    // Opens `file` (or memory for an empty name) for reading and writing and makes it ready; false
    // leaves nothing open. A file that was there has passed CheckExisting first. A file the process
    // may only read opens as a failure too: the caller reads it another way.
    bool Open(const std::string& file) {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        const char* name = file.empty() ? ":memory:" : file.c_str();
        if (sqlite3_open_v2(name, &db, flags, nullptr) != SQLITE_OK || sqlite3_db_readonly(db, "main") == 1) {
            Close();
            return false;
        }
        sqlite3_busy_timeout(db, 2000);
        // The game is the file's only user: holding it exclusively spares the shared-memory index
        // and the lock calls of every transaction, and keeps a second copy of the game from
        // writing the same progress (that copy falls back to memory).
        const bool ok =
            (file.empty() ||
             (Exec(db, "PRAGMA locking_mode=EXCLUSIVE") && PragmaIs("PRAGMA journal_mode=WAL", "wal") &&
              Exec(db, "PRAGMA synchronous=NORMAL"))) &&
            Exec(db, kSchema) && select.Prepare(db, "SELECT type, value FROM kv WHERE key = ?1") &&
            upsert.Prepare(db, "INSERT OR REPLACE INTO kv (key, type, value) VALUES (?1, ?2, ?3)") &&
            keys.Prepare(db, "SELECT key FROM kv ORDER BY key");
        if (!ok) {
            Close();
            return false;
        }
        persistent = !file.empty();
        return true;
    }

    // Copies every page of `from` into this open connection.
    bool CopyFrom(sqlite3* from) {
        sqlite3_backup* backup = sqlite3_backup_init(db, "main", from, "main");
        if (backup == nullptr) {
            return false;
        }
        const int rc = sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
        return rc == SQLITE_DONE;
    }

    // True when the file this connection has open is no longer at its path (deleted, its directory
    // removed or renamed): writes would still succeed, into a file nobody will open again.
    bool FileHasMoved() const {
        int moved = 0;
        return persistent && sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
               moved != 0;
    }
};

// The header of a database whose log is a write-ahead log (bytes 18 and 19 are 2).
bool HasWalHeader(const std::string& file) {
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (in == nullptr) {
        return false;
    }
    unsigned char header[20] = {};
    const std::size_t got = std::fread(header, 1, sizeof header, in);
    std::fclose(in);
    return got == sizeof header && header[18] == 2 && header[19] == 2;
}

}  // namespace

struct SaveStore::State {
    std::unique_ptr<Connection> conn = std::make_unique<Connection>();
    std::string path;
    std::string movedAside;
    // False when writes land in memory although a file was asked for (a fall-back, or a save file
    // that can only be read): every write then reports that it was not kept.
    bool keeps = true;
    // A failing write is reported once per run of failures, not once per call.
    bool writeFailing = false;
    // Keys whose stored value does not fit the type read, reported once each.
    mutable std::vector<std::string> misfits;

    // Rows read so far, as SQLite gave them (absent ones too): the game asks for the same keys every
    // frame, and nothing but this object writes the file while it is open (it holds it exclusively).
    // A write forgets its key; ReplaceAll forgets them all.
    struct Row {
        bool present = false;
        int type = 0;
        sqlite3_int64 integer = 0;
        double real = 0.0;
        std::string text;
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view k) const { return std::hash<std::string_view>{}(k); }
    };
    mutable std::unordered_map<std::string, Row, KeyHash, std::equal_to<>> rows;

    // The row of `key`, read from the file the first time.
    const Row* Lookup(std::string_view key) const {
        if (conn->db == nullptr) {
            return nullptr;
        }
        if (auto it = rows.find(key); it != rows.end()) {
            return &it->second;
        }
        Row row;
        sqlite3_stmt* s = conn->select.get();
        {
            ResetOnExit reset(s);
            sqlite3_bind_text(s, 1, TextData(key), static_cast<int>(key.size()), SQLITE_STATIC);
            if (sqlite3_step(s) == SQLITE_ROW) {
                row.present = true;
                row.type = sqlite3_column_int(s, 0);
                switch (static_cast<ValueType>(row.type)) {
                    case ValueType::Int:
                        row.integer = sqlite3_column_int64(s, 1);
                        break;
                    case ValueType::Float:
                        row.real = sqlite3_column_double(s, 1);
                        break;
                    case ValueType::String: {
                        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
                        row.text.assign(text != nullptr ? text : "",
                                        static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
                        break;
                    }
                }
            }
        }
        return &rows.emplace(std::string(key), std::move(row)).first->second;
    }

    // Forgets what was read of `key` (before it is written).
    void Forget(std::string_view key) {
        if (auto it = rows.find(key); it != rows.end()) {
            rows.erase(it);
        }
    }

    ~State() { conn->Close(); }

    void OpenMemory(bool asked) {
        path.clear();
        keeps = asked;
        conn = std::make_unique<Connection>();
        conn->Open("");
    }

    // A sound file this process may only read: its values are copied into memory, so the session
    // plays on with the player's progress, and nothing of it is saved.
    bool OpenReadOnlyCopy(const std::string& file) {
        sqlite3* source = nullptr;
        bool copied = false;
        if (sqlite3_open_v2(file.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) ==
            SQLITE_OK) {
            sqlite3_busy_timeout(source, 2000);
            auto memory = std::make_unique<Connection>();
            if (memory->Open("") && memory->CopyFrom(source)) {
                conn = std::move(memory);
                copied = true;
            }
        }
        sqlite3_close(source);
        if (copied) {
            path.clear();
            keeps = false;
        }
        return copied;
    }

    // Renames the file and its log companions to a name no earlier move used; false when the main
    // file could not be moved.
    bool MoveAside(const std::string& file) {
        std::string target = file + ".corrupt-" + Timestamp();
        std::error_code ec;
        for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n) {
            target = file + ".corrupt-" + Timestamp() + "-" + std::to_string(n);
        }
        fs::rename(file, target, ec);
        if (ec) {
            return false;
        }
        for (const char* companion : {"-wal", "-shm", "-journal"}) {
            std::error_code companionError;
            if (fs::exists(file + companion, companionError)) {
                fs::rename(file + companion, target + companion, companionError);
            }
        }
        movedAside = target;
        return true;
    }

    // The file was deleted under the open connection (its directory removed, most likely). The
    // connection still reads everything saved, so the whole store is written out again at the
    // path; false when that cannot be done (yet).
    bool Recreate(std::string* why) {
        std::error_code ec;
        fs::create_directories(fs::path(path).parent_path(), ec);
        auto fresh = std::make_unique<Connection>();
        if (ec || fs::exists(path, ec) || !fresh->Open(path)) {
            *why = ec ? ec.message() : "the file cannot be made again";
            return false;
        }
        if (!fresh->CopyFrom(conn->db)) {
            *why = sqlite3_errmsg(fresh->db);
            fresh->Close();
            fs::remove(path, ec);
            return false;
        }
        conn = std::move(fresh);
        return true;
    }

    void Failing(std::string_view key, const std::string& why) {
        if (!writeFailing) {
            writeFailing = true;
            Report("save store: could not save '" + std::string(key) + "' in " +
                   (path.empty() ? std::string("memory") : path) + ": " + why +
                   "; later writes are kept in memory only until saving works again");
        }
    }

    template <typename Bind>
    bool Write(std::string_view key, ValueType type, Bind bindValue) {
        if (conn->db == nullptr) {
            return false;
        }
        Forget(key);
        bool movedBack = false;
        if (conn->FileHasMoved()) {
            std::string why;
            if (!Recreate(&why)) {
                // Written into the old file still, so the session reads it back; not kept.
                Failing(key, "the save file was removed while the game ran (" + why + ")");
            } else {
                movedBack = true;
                Report("save store: the save file " + path +
                       " was removed while the game ran; it was written again with everything saved");
            }
        }
        sqlite3_stmt* s = conn->upsert.get();
        ResetOnExit reset(s);
        sqlite3_bind_text(s, 1, TextData(key), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(s, 2, static_cast<int>(type));
        bindValue(s);
        if (sqlite3_step(s) != SQLITE_DONE) {
            Failing(key, sqlite3_errmsg(conn->db));
            return false;
        }
        if (!keeps || conn->FileHasMoved()) {
            return false;
        }
        if (writeFailing && (movedBack || conn->persistent)) {
            writeFailing = false;
            Report("save store: saving works again in " + path);
        }
        return true;
    }

    // Runs `read` on the row of `key` when it holds `type`; false when absent or of another type.
    template <typename Read>
    bool ReadAs(std::string_view key, ValueType type, Read read) const {
        const Row* row = Lookup(key);
        if (row == nullptr || !row->present || row->type != static_cast<int>(type)) {
            return false;
        }
        return read(*row);
    }

    // A value that does not fit the type it is stored as (an int beyond 32 bits, a float beyond
    // what a float holds, written by another program) reads as the default, and says so once.
    bool Misfit(std::string_view key, const char* what) const {
        if (std::find(misfits.begin(), misfits.end(), key) == misfits.end()) {
            misfits.emplace_back(key);
            Report("save store: the saved value of '" + std::string(key) + "' is beyond " + what +
                   "; it reads as the default");
        }
        return false;
    }

    bool ReadInt(std::string_view key, const Row& row, int* out) const {
        const sqlite3_int64 v = row.integer;
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
            return Misfit(key, "the range of an int");
        }
        *out = static_cast<int>(v);
        return true;
    }

    bool ReadFloat(std::string_view key, const Row& row, float* out) const {
        const double v = row.real;
        if (std::isfinite(v) && std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
            return Misfit(key, "the range of a float");
        }
        *out = static_cast<float>(v);
        return true;
    }
};

SaveStore::SaveStore(const std::string& directory) : state_(std::make_unique<State>()) {
    State& st = *state_;
    if (directory.empty()) {
        st.OpenMemory(true);
        return;
    }
    std::error_code ec;
    fs::create_directories(directory, ec);
    const std::string file = (fs::path(directory) / kFileName).string();
    if (ec || !fs::is_directory(directory, ec)) {
        Report("save store: cannot use the directory " + directory +
               "; progress of this session will not be saved");
        st.OpenMemory(false);
        return;
    }
    // A rollback journal cannot belong to a file in write-ahead mode (the store never leaves it),
    // nor hold anything for an empty file: it is stray, and a read-only check cannot get past it.
    // It is kept beside the file, renamed.
    const std::string journal = file + "-journal";
    bool hotJournal = false;
    if (fs::exists(journal, ec) && fs::is_regular_file(file, ec)) {
        if (HasWalHeader(file) || fs::file_size(file, ec) == 0) {
            const std::string kept = journal + ".stray-" + Timestamp();
            fs::rename(journal, kept, ec);
            Report(ec ? "save store: cannot move the stray " + journal + " aside: " + ec.message()
                      : "save store: a stray " + journal + " was moved to " + kept);
        } else {
            // A file in rollback mode (an older or a foreign writer) with its journal: SQLite rolls
            // the unfinished transaction back, which only a connection that may write can do.
            hotJournal = true;
        }
    }
    OpenResult result = fs::exists(file, ec) ? CheckExisting(file, hotJournal) : OpenResult::Ok;
    if (result == OpenResult::Damaged) {
        if (st.MoveAside(file)) {
            Report("save store: the save file " + file + " was damaged; it was moved to " + st.movedAside +
                   " and a new save was started");
            result = OpenResult::Ok;
        } else {
            Report("save store: the save file " + file + " is damaged and could not be moved aside");
        }
    }
    if (result == OpenResult::Ok) {
        if (st.conn->Open(file)) {
            st.path = file;
            return;
        }
        if (fs::exists(file, ec) && st.OpenReadOnlyCopy(file)) {
            Report(
                "save store: the save file " + file +
                " cannot be written; the saved progress was read, but progress of this session will not be "
                "saved");
            return;
        }
    }
    Report("save store: cannot open " + file + "; progress of this session will not be saved");
    st.OpenMemory(false);
}

SaveStore::~SaveStore() = default;

int SaveStore::GetInt(std::string_view key, int defaultValue) const {
    int result = defaultValue;
    state_->ReadAs(key, ValueType::Int,
                   [&](const State::Row& r) { return state_->ReadInt(key, r, &result); });
    return result;
}

float SaveStore::GetFloat(std::string_view key, float defaultValue) const {
    float result = defaultValue;
    state_->ReadAs(key, ValueType::Float,
                   [&](const State::Row& r) { return state_->ReadFloat(key, r, &result); });
    return result;
}

std::string SaveStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::string result(defaultValue);
    state_->ReadAs(key, ValueType::String, [&](const State::Row& r) {
        result = r.text;
        return true;
    });
    return result;
}

bool SaveStore::SetInt(std::string_view key, int value) {
    return state_->Write(key, ValueType::Int, [&](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value); });
}

bool SaveStore::SetFloat(std::string_view key, float value) {
    // A float widens to a double exactly, so it reads back to the same bits.
    return state_->Write(key, ValueType::Float,
                         [&](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, static_cast<double>(value)); });
}

bool SaveStore::SetString(std::string_view key, std::string_view value) {
    return state_->Write(key, ValueType::String, [&](sqlite3_stmt* s) {
        sqlite3_bind_text(s, 3, TextData(value), static_cast<int>(value.size()), SQLITE_STATIC);
    });
}

bool SaveStore::HasKey(std::string_view key) const {
    const State::Row* row = state_->Lookup(key);
    return row != nullptr && row->present;
}

std::optional<StoredValue> SaveStore::Get(std::string_view key) const {
    const State& st = *state_;
    const State::Row* row = st.Lookup(key);
    if (row == nullptr || !row->present) {
        return std::nullopt;
    }
    std::optional<StoredValue> result;
    switch (static_cast<ValueType>(row->type)) {
        case ValueType::Int: {
            int v = 0;
            if (st.ReadInt(key, *row, &v)) {
                result.emplace(std::in_place_type<int>, v);
            }
            break;
        }
        case ValueType::Float: {
            float v = 0.0f;
            if (st.ReadFloat(key, *row, &v)) {
                result.emplace(std::in_place_type<float>, v);
            }
            break;
        }
        case ValueType::String:
            result.emplace(std::in_place_type<std::string>, row->text);
            break;
    }
    // A type number this build does not know, or a value beyond its type, leaves the result empty:
    // nothing this build can read.
    return result;
}

std::vector<std::string> SaveStore::Keys() const {
    std::vector<std::string> result;
    const Connection& c = *state_->conn;
    if (c.db == nullptr) {
        return result;
    }
    sqlite3_stmt* s = c.keys.get();
    ResetOnExit reset(s);
    while (sqlite3_step(s) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        result.emplace_back(text != nullptr ? text : "",
                            static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
    }
    return result;
}

void SaveStore::Checkpoint() {
    Connection& c = *state_->conn;
    if (c.db != nullptr && c.persistent) {
        sqlite3_wal_checkpoint_v2(c.db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    }
}

bool SaveStore::ReplaceAll(const std::vector<std::pair<std::string, StoredValue>>& entries,
                           std::string* why) {
    State& st = *state_;
    Connection& c = *st.conn;
    auto fail = [&](const std::string& reason) {
        if (why != nullptr) {
            *why = reason;
        }
        return false;
    };
    if (c.db == nullptr || !st.keeps) {
        return fail("the save store cannot be written (" +
                    (st.path.empty() ? std::string("it lives in memory") : st.path) + ")");
    }
    if (c.FileHasMoved()) {
        return fail("the save file " + st.path + " was removed while the game ran");
    }
    if (!Exec(c.db, "BEGIN IMMEDIATE")) {
        return fail(std::string("cannot start the transaction: ") + sqlite3_errmsg(c.db));
    }
    st.rows.clear();
    std::string error;
    if (!Exec(c.db, "DELETE FROM kv")) {
        error = sqlite3_errmsg(c.db);
    }
    for (const auto& [key, value] : entries) {
        if (!error.empty()) {
            break;
        }
        sqlite3_stmt* s = c.upsert.get();
        ResetOnExit reset(s);
        sqlite3_bind_text(s, 1, TextData(key), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const int* i = std::get_if<int>(&value)) {
            sqlite3_bind_int(s, 2, static_cast<int>(ValueType::Int));
            sqlite3_bind_int(s, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            sqlite3_bind_int(s, 2, static_cast<int>(ValueType::Float));
            sqlite3_bind_double(s, 3, static_cast<double>(*f));
        } else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_int(s, 2, static_cast<int>(ValueType::String));
            sqlite3_bind_text(s, 3, TextData(text), static_cast<int>(text.size()), SQLITE_STATIC);
        }
        if (sqlite3_step(s) != SQLITE_DONE) {
            error = "cannot write '" + key + "': " + sqlite3_errmsg(c.db);
        }
    }
    if (error.empty() && !Exec(c.db, "COMMIT")) {
        error = std::string("cannot commit: ") + sqlite3_errmsg(c.db);
    }
    if (!error.empty()) {
        Exec(c.db, "ROLLBACK");
        return fail(error);
    }
    st.misfits.clear();
    return true;
}

bool SaveStore::CopyTo(const std::string& file, std::string* why) const {
    const Connection& c = *state_->conn;
    auto fail = [&](const std::string& reason) {
        if (why != nullptr) {
            *why = reason;
        }
        return false;
    };
    std::error_code ec;
    if (c.db == nullptr) {
        return fail("the save store is not open");
    }
    if (fs::exists(file, ec)) {
        return fail(file + " already exists");
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(c.db, "VACUUM INTO ?1", -1, &stmt, nullptr) != SQLITE_OK) {
        return fail(std::string("cannot copy the save: ") + sqlite3_errmsg(c.db));
    }
    sqlite3_bind_text(stmt, 1, file.c_str(), static_cast<int>(file.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        fs::remove(file, ec);
        return fail("cannot copy the save to " + file + ": " + sqlite3_errmsg(c.db));
    }
    return true;
}

bool SaveStore::IsPersistent() const {
    return state_->conn->persistent;
}

bool SaveStore::KeepsWrites() const {
    return state_->keeps;
}

const std::string& SaveStore::MovedAsidePath() const {
    return state_->movedAside;
}

const std::string& SaveStore::Path() const {
    return state_->path;
}

void SaveStore::SetMessageSink(MessageSink sink) {
    Sink() = std::move(sink);
}

}  // namespace velkor
