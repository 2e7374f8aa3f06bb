#pragma once
// The persistent key-value store behind the game's saved progress: one SQLite file, one committed
// transaction per write (WAL, synchronous=NORMAL), typed values. A value read with another type than
// the one it was written with reads as the default, and so does a stored value beyond the range of
// its type (an int of more than 32 bits written by another program), which is reported once per key.
// A file that fails its integrity check at open is moved aside and a fresh store starts.
//
// What was saved is never hidden, and a write that is not kept says so:
// - a stray rollback journal beside a file in write-ahead mode or an empty file is renamed aside
//   (`-journal.stray-*`); beside a file in rollback mode it is rolled back, as SQLite would;
// - a save file that can only be read is read into memory: the session plays on with the saved
//   progress, and every write returns false (told once, at the open);
// - a file deleted under the running game (its directory removed) is written again in full at the
//   next write; while that cannot be done, writes go on in memory and return false, told once per
//   run of failures, and the first write that reaches the disk again says so.
// Every write returns whether it was kept in the save file (or, for a store opened in memory on
// purpose, in memory).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace velkor {

// What a key holds, as written.
using StoredValue = std::variant<int, float, std::string>;

class SaveStore {
   public:
    // Receives one line for the player or the log: a moved-aside save file, a fall-back to memory, a
    // write that did not reach the disk.
    using MessageSink = std::function<void(const std::string&)>;

    // Opens (creating the directory and the file if needed) `<directory>/save.db`. An empty directory
    // string opens an in-memory store that lives as long as this object (for tests and tools). When
    // the directory or the file cannot be used at all the store falls back to memory and says so
    // through the message sink. The file is held exclusively while the store is open: a second
    // store on the same directory (a second copy of the game) waits two seconds, then falls back to
    // memory.
    explicit SaveStore(const std::string& directory);
    // Checkpoints the write-ahead log and closes the file.
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    [[nodiscard]] int GetInt(std::string_view key, int defaultValue = 0) const;
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    // Each write is its own committed transaction and replaces the key's value and type. False when
    // the write was not kept (see above); the session still reads the new value back.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    // True when the key holds a value of any type.
    [[nodiscard]] bool HasKey(std::string_view key) const;

    // The raw stored value with its type, or nothing when absent.
    [[nodiscard]] std::optional<StoredValue> Get(std::string_view key) const;
    // Every stored key, in byte order.
    [[nodiscard]] std::vector<std::string> Keys() const;

    // Folds the write-ahead log into the main file (on focus loss and at exit).
    void Checkpoint();

    // Makes the store hold exactly `entries` (every other key removed) in one transaction: either
    // all of it is kept or nothing changes. False, with the reason in `*why`, when the transaction
    // failed or the store does not keep writes (a read-only file, a fall-back to memory).
    bool ReplaceAll(const std::vector<std::pair<std::string, StoredValue>>& entries, std::string* why);
    // Writes a consistent copy of the whole store into `file`, a new complete database file (which
    // must not exist yet). False, with the reason in `*why`, when it could not.
    bool CopyTo(const std::string& file, std::string* why) const;

    // True when the values live in a file; false for an in-memory store, asked for or fallen back to.
    [[nodiscard]] bool IsPersistent() const;
    // True when writes are kept: a store on a file it can write, or in memory as asked for. False
    // after a fall-back to memory, for a save file that can only be read.
    [[nodiscard]] bool KeepsWrites() const;
    // Where a corrupt file was moved at open, empty if none was.
    [[nodiscard]] const std::string& MovedAsidePath() const;
    // The database file, empty for an in-memory store.
    [[nodiscard]] const std::string& Path() const;

    // Where every store sends its messages; the default writes the line to stderr. An empty function
    // restores the default. Set it before opening a store to catch the messages of the open.
    static void SetMessageSink(MessageSink sink);

   private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace velkor
