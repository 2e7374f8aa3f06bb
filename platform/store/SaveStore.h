#pragma once
// The persistent key-value store behind the game's saved progress: one SQLite file, one committed
// transaction per write (WAL, synchronous=NORMAL), typed values. A value read with another type than
// the one it was written with reads as the default. A file that fails its integrity check at open is
// moved aside and a fresh store starts.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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
    // Each write is its own committed transaction and replaces the key's value and type.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    // True when the key holds a value of any type.
    [[nodiscard]] bool HasKey(std::string_view key) const;

    // The raw stored value with its type, or nothing when absent.
    [[nodiscard]] std::optional<StoredValue> Get(std::string_view key) const;
    // Every stored key, in byte order.
    [[nodiscard]] std::vector<std::string> Keys() const;

    // Folds the write-ahead log into the main file (on focus loss and at exit).
    void Checkpoint();

    // True when the values live in a file; false for an in-memory store, asked for or fallen back to.
    [[nodiscard]] bool IsPersistent() const;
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
