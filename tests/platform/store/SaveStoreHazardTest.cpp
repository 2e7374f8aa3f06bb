// Saved progress against what the world does to the file: a stray journal, a file that can only be
// read, a directory removed while the game runs, values written by another program.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/SaveStore.h"
#include "tests/platform/store/StoreTestDir.h"

namespace velkor {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::ReadBytes;
using testing::SinkCapture;
using testing::StoreTestDir;
using testing::WriteBytes;

// Matches on the file name alone, so the directory part of the path cannot cause a hit, but
// returns full paths ready for ReadBytes. The order is whatever the directory iterator gives, so
// callers rely on the count, or on the first entry once the count is known to be one.
std::vector<std::string> NamesIn(const std::string& dir, const std::string& containing) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.find(containing) != std::string::npos) names.push_back(entry.path().string());
    }
    return names;
}

class SaveStoreHazards : public ::testing::Test {
   protected:
    // The store is local, so it is closed on return and the test can then alter the files with no
    // store open on them. A failed ASSERT here leaves only this helper; the test body carries on.
    void Seed() {
        SaveStore store(dir.Path());
        ASSERT_TRUE(store.SetInt("RudraCount", 120));
        ASSERT_TRUE(store.SetString("FirstRun", "true"));
    }
    void ExpectSeeded(const SaveStore& store) {
        EXPECT_EQ(store.GetInt("RudraCount"), 120);
        EXPECT_EQ(store.GetString("FirstRun"), "true");
    }
    StoreTestDir dir;
    // Capturing starts before Seed() runs, so a line logged while seeding would count in the size
    // checks too. Tests that expect one line therefore also prove that seeding was quiet.
    SinkCapture messages;
};

TEST_F(SaveStoreHazards, StrayJournalIsRenamedAsideAndTheSaveStaysInUse) {
    Seed();
    std::string journal(4096, '\0');
    // A repeatable pattern, so the renamed file can be compared byte for byte: index 0 gives 7,
    // index 1 gives 138, index 2 gives 269 % 251 = 18.
    for (size_t i = 0; i < journal.size(); ++i) journal[i] = static_cast<char>((i * 131 + 7) % 251);
    WriteBytes(dir.File("save.db-journal"), journal);
    {
        SaveStore store(dir.Path());
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_TRUE(store.MovedAsidePath().empty());
        ExpectSeeded(store);
        // Writes a value that differs from the seed, so the second open can tell that the save
        // stayed writable after the journal was moved and that nothing brought 120 back.
        EXPECT_TRUE(store.SetInt("RudraCount", 121));
        ASSERT_EQ(messages.lines.size(), 1u);
        EXPECT_THAT(messages.lines[0], HasSubstr("stray"));
    }
    const auto kept = NamesIn(dir.Path(), "journal.stray-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadBytes(kept[0]), journal) << "kept as it was found";
    SaveStore again(dir.Path());
    EXPECT_TRUE(again.IsPersistent());
    EXPECT_EQ(again.GetInt("RudraCount"), 121);
    EXPECT_EQ(messages.lines.size(), 1u) << "the second start is quiet";
}

TEST_F(SaveStoreHazards, StrayJournalBesideAnEmptyFileIsRenamedAsideToo) {
    // SQLite accepts a file of zero length as a new, empty database, so the journal has no content
    // to belong to.
    WriteBytes(dir.File("save.db"), "");
    WriteBytes(dir.File("save.db-journal"), std::string(512, 'j'));
    SaveStore store(dir.Path());
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_TRUE(store.SetInt("k", 1));
    EXPECT_EQ(NamesIn(dir.Path(), "journal.stray-").size(), 1u);
}

// An older or foreign writer in rollback mode, killed inside a transaction: its journal is hot and
// belongs to the file. The unfinished transaction is rolled back; what was committed stays.
TEST_F(SaveStoreHazards, HotJournalOfAFileInRollbackModeIsRolledBack) {
    {
        // The table is built through SQLite directly, with no journal mode set, which leaves the
        // file in SQLite's default rollback mode.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(dir.File("save.db").c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL,"
                               " value NOT NULL) WITHOUT ROWID; INSERT INTO kv VALUES ('RudraCount', 0, 120)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // Closed before the fork because an SQLite connection must not be carried into a child
        // process; the child opens its own.
        sqlite3_close(db);
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(dir.File("save.db").c_str(), &db);
        // A small cache spills the change into the file before the commit that never comes.
        sqlite3_exec(db, "PRAGMA cache_size=1; BEGIN; UPDATE kv SET value = 999;", nullptr, nullptr, nullptr);
        // 3000 rows of 500 characters come to about 1.5 MB, far more than a cache of one page
        // holds, so changed pages have to go to the file while the transaction is open.
        sqlite3_exec(db,
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
                     " INSERT INTO kv SELECT 'k' || i, 2, printf('%0500d', i) FROM n",
                     nullptr, nullptr, nullptr);
        // _exit skips exit handlers and destructors, so nothing tidies up the journal, while the
        // system releases the child's file locks. That leaves an unfinished transaction with no
        // living owner.
        _exit(0);  // no commit, no rollback, no close
    }
    int status = 0;
    // Waiting makes sure the child is gone and its locks are released before the store opens the
    // file. The child makes no assertions of its own; a setup that failed there shows up as a
    // missing journal in the next check.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(fs::exists(dir.File("save.db-journal")));
    SaveStore store(dir.Path());
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_TRUE(store.MovedAsidePath().empty());
    EXPECT_EQ(store.GetInt("RudraCount"), 120);
    // One key means that the 3000 inserted rows were undone along with the update to 999.
    EXPECT_EQ(store.Keys().size(), 1u);
    EXPECT_TRUE(store.SetInt("RudraCount", 121));
    EXPECT_TRUE(messages.lines.empty()) << ::testing::PrintToString(messages.lines);
}

// The tests run as root, who writes through file modes: the immutable attribute makes the file
// one that can only be read.
class Immutable {
   public:
    // The path goes to the shell inside single quotes, so it must not contain one itself. Where
    // chattr fails, set_ stays false and the test can skip itself through IsSet().
    explicit Immutable(std::string file) : file_(std::move(file)) {
        set_ = std::system(("chattr +i '" + file_ + "' 2>/dev/null").c_str()) == 0;
    }
    // Runs on an early return from a failed ASSERT as well. An immutable file cannot be deleted
    // even by root, so the attribute has to go before the test directory can be removed.
    ~Immutable() { Clear(); }
    // One object owns the attribute; a copy going out of scope would make the file writable while
    // the original still counted on it.
    Immutable(const Immutable&) = delete;
    Immutable& operator=(const Immutable&) = delete;
    void Clear() {
        // set_ turns false only when chattr exits with 0, so a failed attempt is repeated by the
        // destructor, and a call after a successful one does nothing.
        if (set_) set_ = std::system(("chattr -i '" + file_ + "'").c_str()) != 0;
    }
    [[nodiscard]] bool IsSet() const { return set_; }

   private:
    std::string file_;
    bool set_ = false;
};

TEST_F(SaveStoreHazards, ReadOnlySaveIsReadAndEveryWriteSaysItIsNotKept) {
    Seed();
    Immutable lock(dir.File("save.db"));
    if (!lock.IsSet()) GTEST_SKIP() << "chattr +i is not available here";
    {
        SaveStore store(dir.Path());
        ExpectSeeded(store);
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_FALSE(store.KeepsWrites());
        EXPECT_TRUE(store.MovedAsidePath().empty());
        ASSERT_EQ(messages.lines.size(), 1u);
        EXPECT_THAT(messages.lines[0], HasSubstr("cannot be written"));
        // The result says whether the value was kept on disk, not whether the store took it: the
        // write returns false, yet the next read gives 5.
        EXPECT_FALSE(store.SetInt("RudraCount", 5));
        EXPECT_FALSE(store.SetString("Name", "x"));
        EXPECT_EQ(store.GetInt("RudraCount"), 5) << "the session plays on with its own writes";
        EXPECT_EQ(messages.lines.size(), 1u) << "told once, at the open";
    }
    // The attribute has to be cleared before the second open, which expects a writable store. That
    // store reads 120 again and has no Name, so neither refused write reached the file.
    lock.Clear();
    SaveStore store(dir.Path());
    EXPECT_TRUE(store.IsPersistent());
    ExpectSeeded(store);
    EXPECT_FALSE(store.HasKey("Name"));
}

TEST_F(SaveStoreHazards, AReplacementOfAReadOnlySaveIsRefusedAndChangesNothing) {
    Seed();
    Immutable lock(dir.File("save.db"));
    if (!lock.IsSet()) GTEST_SKIP() << "chattr +i is not available here";
    {
        SaveStore store(dir.Path());
        std::string why;
        EXPECT_FALSE(store.ReplaceAll({{"RudraCount", 1}}, &why));
        EXPECT_THAT(why, HasSubstr("cannot be written"));
        // A refused replacement must leave the running store's own values alone too, not just the
        // file; the reopened store below checks the file.
        ExpectSeeded(store);
    }
    lock.Clear();
    SaveStore store(dir.Path());
    ExpectSeeded(store);
}

TEST_F(SaveStoreHazards, AReplacementOfASaveRemovedWhileRunningIsRefused) {
    // A subdirectory, so that the test can remove the store's whole directory without removing the
    // fixture's own.
    const std::string data = dir.File("velkor");
    SaveStore store(data);
    ASSERT_TRUE(store.SetInt("RudraCount", 120));
    fs::remove_all(data);
    std::string why;
    // Unlike a single Set, which writes a removed save again in full, a replacement is refused and
    // does not create the file.
    EXPECT_FALSE(store.ReplaceAll({{"RudraCount", 1}}, &why));
    EXPECT_THAT(why, HasSubstr("was removed"));
    EXPECT_FALSE(fs::exists(data + "/save.db")) << "nothing written in its place";
}

TEST_F(SaveStoreHazards, ACopyNeverOverwritesAFile) {
    Seed();
    SaveStore store(dir.Path());
    const std::string taken = dir.File("taken.db");
    WriteBytes(taken, "mine");
    std::string why;
    EXPECT_FALSE(store.CopyTo(taken, &why));
    EXPECT_THAT(why, HasSubstr("already exists"));
    EXPECT_EQ(ReadBytes(taken), "mine");
    // Missing parent directories are not created for a copy; the call fails and leaves nothing at
    // the target.
    EXPECT_FALSE(store.CopyTo(dir.File("no/such/dir/copy.db"), &why));
    EXPECT_FALSE(fs::exists(dir.File("no/such/dir/copy.db")));
}

TEST_F(SaveStoreHazards, DirectoryRemovedWhileRunningIsWrittenAgainInFull) {
    const std::string data = dir.File("velkor");
    {
        SaveStore store(data);
        ASSERT_TRUE(store.SetInt("RudraCount", 120));
        ASSERT_TRUE(store.SetFloat("SoundVolume", 0.5f));
        fs::remove_all(data);
        // The file is gone by now, so this one write has to bring back the earlier keys from what
        // the running store still holds. The reopened store below checks all three.
        EXPECT_TRUE(store.SetString("FirstRun", "true"));
        ASSERT_EQ(messages.lines.size(), 1u);
        EXPECT_THAT(messages.lines[0], HasSubstr("written again"));
        EXPECT_TRUE(fs::exists(data + "/save.db"));
        EXPECT_TRUE(store.SetInt("RudraCount", 121));
        EXPECT_EQ(messages.lines.size(), 1u);
    }
    SaveStore store(data);
    EXPECT_EQ(store.GetInt("RudraCount"), 121);
    EXPECT_EQ(store.GetFloat("SoundVolume"), 0.5f);
    EXPECT_EQ(store.GetString("FirstRun"), "true");
}

TEST_F(SaveStoreHazards, WritesThatCannotReachTheDiskFailAndAreToldOncePerEpisode) {
    const std::string data = dir.File("velkor");
    {
        SaveStore store(data);
        ASSERT_TRUE(store.SetInt("RudraCount", 120));
        fs::remove_all(data);
        // A plain file under the directory's name keeps the directory from being created again,
        // which stops root as well, where file modes would not.
        WriteBytes(data, "a file where the directory was");
        EXPECT_FALSE(store.SetInt("RudraCount", 121));
        // Fails without a line of its own: the episode was already reported under RudraCount, the
        // first key that could not be saved.
        EXPECT_FALSE(store.SetInt("BowPower", 3));
        EXPECT_EQ(store.GetInt("RudraCount"), 121) << "the session reads its writes back";
        ASSERT_EQ(messages.lines.size(), 1u);
        EXPECT_THAT(messages.lines[0], HasSubstr("could not save 'RudraCount'"));
        // The way is clear again: the next write brings back everything, the failed ones too.
        fs::remove(data);
        EXPECT_TRUE(store.SetInt("Coins", 9));
        // One line from the failure and two from the recovery: first that the save was written
        // again, then that saving works.
        ASSERT_EQ(messages.lines.size(), 3u) << ::testing::PrintToString(messages.lines);
        EXPECT_THAT(messages.lines[1], HasSubstr("written again"));
        EXPECT_THAT(messages.lines[2], HasSubstr("works again"));
        // A second episode is told again.
        fs::remove_all(data);
        WriteBytes(data, "again");
        EXPECT_FALSE(store.SetInt("Coins", 10));
        // The recovery ended the first episode, so a new failure adds a line: 3 + 1 = 4.
        EXPECT_EQ(messages.lines.size(), 4u);
        fs::remove(data);
        EXPECT_TRUE(store.SetInt("Coins", 11));
    }
    SaveStore store(data);
    EXPECT_EQ(store.GetInt("RudraCount"), 121);
    EXPECT_EQ(store.GetInt("BowPower"), 3);
    EXPECT_EQ(store.GetInt("Coins"), 11);
}

// Values another program wrote: an integer of more than 32 bits, a float beyond a float.
TEST_F(SaveStoreHazards, ValuesBeyondTheirTypeReadAsTheDefaultAndAreToldOnce) {
    {
        SaveStore store(dir.Path());
        // Opening the store and writing one value creates the kv table that the direct INSERT
        // below needs.
        ASSERT_TRUE(store.SetInt("Small", 1));
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir.File("save.db").c_str(), &db), SQLITE_OK);
    // 4294967301 is 2^32 + 5, so cutting it to 32 bits would give 5. Low is one below the smallest
    // 32-bit integer and Edge is exactly that smallest value, which tests both sides of the limit.
    // 1e300 is far above the largest float, about 3.4e38.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO kv VALUES ('Big', 0, 4294967301), ('Low', 0, -2147483649),"
                           " ('Edge', 0, -2147483648), ('Huge', 1, 1e300)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    SaveStore store(dir.Path());
    EXPECT_EQ(store.GetInt("Big", 7), 7) << "not its low 32 bits (5)";
    EXPECT_EQ(store.GetInt("Big", 7), 7);
    EXPECT_EQ(store.GetInt("Low", 7), 7);
    EXPECT_EQ(store.GetInt("Edge", 7), -2147483648);
    EXPECT_EQ(store.GetFloat("Huge", 2.0f), 2.0f);
    // The key exists but has no usable value, so HasKey and Get disagree on purpose; code that
    // tests HasKey first still needs a default.
    EXPECT_FALSE(store.Get("Big").has_value());
    EXPECT_TRUE(store.HasKey("Big"));
    // Big, Low and Huge give one line each, in the order they were first read. The repeated reads
    // of Big add nothing, and neither does Edge, which fits.
    ASSERT_EQ(messages.lines.size(), 3u) << "once per key: " << ::testing::PrintToString(messages.lines);
    EXPECT_THAT(messages.lines[0], HasSubstr("'Big'"));
    EXPECT_THAT(messages.lines[2], HasSubstr("'Huge'"));
}

TEST_F(SaveStoreHazards, FallBackToMemoryKeepsNoWriteAndSaysSo) {
    const std::string blocker = dir.File("not-a-dir");
    WriteBytes(blocker, "plain file");
    // A path below a plain file can never become a directory, so the store has to fall back to
    // memory.
    SaveStore store(blocker + "/inner");
    EXPECT_FALSE(store.KeepsWrites());
    EXPECT_FALSE(store.SetInt("k", 1));
    EXPECT_EQ(store.GetInt("k"), 1);
    SaveStore memory("");
    // Both stores hold their values in memory, but only the fallback reports a write as not kept,
    // because its caller expected a file.
    EXPECT_TRUE(memory.KeepsWrites()) << "memory asked for keeps what it is given";
    EXPECT_TRUE(memory.SetInt("k", 1));
}

}  // namespace
}  // namespace velkor
