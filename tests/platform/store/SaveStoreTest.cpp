/*
 * Checks a typed key-value store that keeps its data in a SQLite file or in memory, through its
 * public calls and, where the disk matters, through raw bytes and separate SQLite connections. A
 * parameterised suite runs the same reads and writes on both backings, and a second suite covers
 * reopening, the write-ahead log, locks and damaged files. The fixtures supply a private directory
 * and a collector for the store's messages, so an empty line list means the store had nothing to
 * report. Many tests open a store in an inner block because closing it, which folds the log in and
 * frees the file, is part of the scenario.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <random>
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

// Comparing bit patterns tells 0.0f (0x00000000) from -0.0f (0x80000000), which operator== treats
// as equal.
std::uint32_t Bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

// Runs one SQL query on a file outside the store and returns the first column of the first row.
std::string QueryFile(const std::string& file, const char* sql) {
    sqlite3* db = nullptr;
    // Stays as the result when the open, the prepare or the first step fails, and also when the
    // query yields no row, so a failed lookup shows up as a readable mismatch in the calling test.
    std::string result = "<error>";
    // Opened read-only and without the create flag: a missing file is an error here and is not
    // quietly created as an empty database.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            // The text belongs to the statement and is gone after sqlite3_finalize, so it is
            // copied into result first. SQL NULL arrives as a null pointer, which std::string must
            // not be built from.
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            result = text != nullptr ? reinterpret_cast<const char*>(text) : "<null>";
        }
        // Also reached after a failed prepare, where stmt is null; finalizing null does nothing.
        sqlite3_finalize(stmt);
    }
    // A failed open can still hand back a handle, so the close sits outside the success branch.
    sqlite3_close(db);
    return result;
}

// The basic operations behave the same on a file store and on an in-memory one.
enum class Backing { Memory, File };

// Runs each test body once per Backing. Members are destroyed in reverse order of declaration: the
// store closes first, then the sink is reset, then the directory is removed. Reordering them would
// delete the directory under an open store.
class SaveStoreOps : public ::testing::TestWithParam<Backing> {
   protected:
    // An empty directory string selects the in-memory store. The sink member is already installed
    // when this runs, so messages from opening the store are captured too.
    void SetUp() override {
        store = std::make_unique<SaveStore>(GetParam() == Backing::File ? dir.Path() : "");
    }
    StoreTestDir dir;
    SinkCapture sink;
    std::unique_ptr<SaveStore> store;
};

INSTANTIATE_TEST_SUITE_P(Backings, SaveStoreOps, ::testing::Values(Backing::Memory, Backing::File),
                         [](const ::testing::TestParamInfo<Backing>& p) {
                             // This suffix ends up in the test name, as in IntsRoundTrip/File, so
                             // it has to be unique and made of characters googletest accepts.
                             return p.param == Backing::File ? "File" : "Memory";
                         });

// The two backings differ in what they report: the file store names save.db inside its directory,
// the memory store gives an empty path.
TEST_P(SaveStoreOps, OpensAsAskedWithoutMessages) {
    EXPECT_EQ(store->IsPersistent(), GetParam() == Backing::File);
    EXPECT_EQ(store->Path(), GetParam() == Backing::File ? dir.File("save.db") : "");
    EXPECT_TRUE(store->MovedAsidePath().empty());
    EXPECT_TRUE(sink.lines.empty());
}

// An absent key is no error. The typed getters give the caller's default, or 0, 0.0f and an empty
// string without one, while Get gives an empty optional. The final Keys check shows that reading
// did not create the key.
TEST_P(SaveStoreOps, AbsentKeysReadTheirDefaults) {
    EXPECT_EQ(store->GetInt("missing"), 0);
    EXPECT_EQ(store->GetInt("missing", -7), -7);
    EXPECT_EQ(store->GetFloat("missing"), 0.0f);
    EXPECT_EQ(store->GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(store->GetString("missing"), "");
    EXPECT_EQ(store->GetString("missing", "f"), "f");
    EXPECT_FALSE(store->HasKey("missing"));
    EXPECT_FALSE(store->Get("missing").has_value());
    EXPECT_TRUE(store->Keys().empty());
}

TEST_P(SaveStoreOps, IntsRoundTrip) {
    for (int value : {0, 1, -1, 250, INT_MAX, INT_MIN}) {
        store->SetInt("i", value);
        // The default 12345 is not among the tested values, so a read that fell back to it could
        // not pass as correct. Get must also report the value as an int.
        EXPECT_EQ(store->GetInt("i", 12345), value);
        EXPECT_EQ(store->Get("i"), StoredValue(value));
    }
}

TEST_P(SaveStoreOps, FloatsRoundTripToTheBit) {
    // Values that a detour through text or rounding would spoil: signed zero, fractions without an
    // exact binary form, both ends of the magnitude range and infinity.
    const float values[] = {0.0f,
                            -0.0f,
                            0.1f,
                            1.2f,
                            -3.75f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity()};
    for (float value : values) {
        store->SetFloat("f", value);
        EXPECT_EQ(Bits(store->GetFloat("f", 99.0f)), Bits(value)) << value;
        // An assertion and not an expectation, because the next line dereferences the optional,
        // which is undefined when it is empty.
        ASSERT_TRUE(store->Get("f").has_value());
        EXPECT_EQ(Bits(std::get<float>(*store->Get("f"))), Bits(value));
    }
}

TEST_P(SaveStoreOps, StringsRoundTrip) {
    // The explicit length 3 keeps the zero byte and the b after it; built from the bare literal,
    // the string would stop after a. The empty string has to come back as a stored value and not
    // as the default.
    const std::string values[] = {
        "", "t", "false", "Brahmāstra ✓", std::string("a\0b", 3), std::string(5000, 'x')};
    for (const std::string& value : values) {
        store->SetString("s", value);
        EXPECT_EQ(store->GetString("s", "default"), value);
        EXPECT_EQ(store->Get("s"), StoredValue(value));
    }
}

TEST_P(SaveStoreOps, EmptyAndUnusualKeysAreKeysLikeAnyOther) {
    // The keys get the numbers 1 to 6. If the store treated two of them as the same key, the
    // earlier one would read back the later one's number.
    const std::string keys[] = {
        "", " ", "3_BP_LEVEL_KEY", "Kill 100_collected", "ключ", std::string("k\0z", 3)};
    int n = 0;
    for (const std::string& key : keys) {
        store->SetInt(key, ++n);
    }
    n = 0;
    for (const std::string& key : keys) {
        EXPECT_TRUE(store->HasKey(key));
        EXPECT_EQ(store->GetInt(key, -1), ++n);
    }
    // The count also catches a key that was stored a second time under another form.
    EXPECT_EQ(store->Keys().size(), std::size(keys));
}

// A value read with another type than it was stored with reads as the caller's default; the key
// still exists.
struct MismatchCase {
    // Labels the trace and forms the key, such as key_int, so the cases do not overwrite each
    // other in the shared store.
    const char* name;
    StoredValue stored;
};

TEST_P(SaveStoreOps, ReadingAnotherTypeGivesTheDefault) {
    const MismatchCase cases[] = {
        {"int", StoredValue(42)}, {"float", StoredValue(0.5f)}, {"string", StoredValue(std::string("7"))}};
    for (const MismatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string key = std::string("key_") + c.name;
        // Calls the setter that matches the type held in the variant. The parameter is a const
        // reference, so decay_t has to strip both parts before the type comparisons below can
        // match.
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, int>) {
                    store->SetInt(key, v);
                } else if constexpr (std::is_same_v<T, float>) {
                    store->SetFloat(key, v);
                } else {
                    store->SetString(key, v);
                }
            },
            c.stored);
        EXPECT_TRUE(store->HasKey(key));
        EXPECT_EQ(store->Get(key), c.stored);
        const bool isInt = std::holds_alternative<int>(c.stored);
        const bool isFloat = std::holds_alternative<float>(c.stored);
        const bool isString = std::holds_alternative<std::string>(c.stored);
        // Nothing is converted between types. For the int case, GetInt gives 42, GetFloat gives
        // -5.0f and GetString gives dflt; the stored string "7" likewise does not read as the int
        // 7.
        EXPECT_EQ(store->GetInt(key, -5), isInt ? 42 : -5);
        EXPECT_EQ(store->GetFloat(key, -5.0f), isFloat ? 0.5f : -5.0f);
        EXPECT_EQ(store->GetString(key, "dflt"), isString ? "7" : "dflt");
    }
}

// A key holds one value of one type. After int, string, float and int again, the last write
// decides what Get returns, and Keys lists k once, so the replaced types leave no entry behind.
TEST_P(SaveStoreOps, OverwritingWithAnotherTypeReplacesTheType) {
    store->SetInt("k", 5);
    store->SetString("k", "five");
    EXPECT_EQ(store->GetInt("k", -1), -1);
    EXPECT_EQ(store->GetString("k"), "five");
    store->SetFloat("k", 5.5f);
    EXPECT_EQ(store->GetString("k", "gone"), "gone");
    EXPECT_EQ(store->GetFloat("k"), 5.5f);
    store->SetInt("k", 6);
    EXPECT_EQ(store->Get("k"), StoredValue(6));
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"k"});
}

TEST_P(SaveStoreOps, KeysListsEveryKeyInByteOrder) {
    store->SetInt("b", 1);
    store->SetFloat("a", 1.0f);
    store->SetString("C", "x");
    store->SetInt("b", 2);
    // Upper case sorts before lower case by byte: C is 0x43 and a is 0x61. The second write to b
    // adds no second entry.
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"C", "a", "b"}));
}

// Were these strings pasted into the SQL text, their quotes would end the literal and the rest
// would run as statements. Both are tried as keys, and the second also as a value.
TEST_P(SaveStoreOps, InjectionShapedKeysAndValuesAreJustText) {
    const std::string evil = "x'); DROP TABLE kv; --";
    const std::string evil2 = "\"; DELETE FROM kv WHERE 1 OR '";
    store->SetInt("before", 1);
    store->SetString(evil, evil2);
    store->SetInt(evil2, 9);
    EXPECT_EQ(store->GetString(evil), evil2);
    EXPECT_EQ(store->GetInt(evil2), 9);
    EXPECT_EQ(store->GetInt("before"), 1);
    // The entries are before and the two quoted strings. A dropped or emptied table would lose
    // them.
    EXPECT_EQ(store->Keys().size(), 3u);
    // A later write and read show that the table still accepts data.
    store->SetInt("after", 2);
    EXPECT_EQ(store->GetInt("after"), 2);
}

// Persistence and the file on disk.
class SaveStoreFile : public ::testing::Test {
   protected:
    // No store member here: tests open their own, so they can prepare the file beforehand and
    // reopen it afterwards. A store local to a test is destroyed before these members are.
    StoreTestDir dir;
    SinkCapture sink;
};

TEST_F(SaveStoreFile, ValuesSurviveReopenWithTheirTypes) {
    {
        // The block closes this store before the next one opens the same directory; a second store
        // on a file still open would fall back to memory and find no values.
        SaveStore store(dir.Path());
        store.SetInt("RudraCount", 120);
        store.SetFloat("SoundVolume", 0.35f);
        store.SetString("FirstRun", "true");
        store.SetInt("RudraCount", 140);
    }
    SaveStore store(dir.Path());
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_TRUE(store.MovedAsidePath().empty());
    // RudraCount was written as 120 and then 140, so the later write must be the one on disk.
    EXPECT_EQ(store.Get("RudraCount"), StoredValue(140));
    EXPECT_EQ(store.Get("SoundVolume"), StoredValue(0.35f));
    EXPECT_EQ(store.Get("FirstRun"), StoredValue(std::string("true")));
    EXPECT_EQ(store.Keys().size(), 3u);
    EXPECT_TRUE(sink.lines.empty());
}

TEST_F(SaveStoreFile, WritesGoThroughTheWriteAheadLog) {
    {
        SaveStore store(dir.Path());
        store.SetInt("k", 1);
        // Checked while the store is open, because SQLite may delete the log once the last
        // connection closes.
        EXPECT_TRUE(fs::exists(dir.File("save.db-wal")));
        EXPECT_GT(fs::file_size(dir.File("save.db-wal")), 0u);
    }
    // WAL mode is recorded in the database file itself, so a separate connection still sees it
    // after the store has closed.
    EXPECT_EQ(QueryFile(dir.File("save.db"), "PRAGMA journal_mode"), "wal");
}

// A second copy of the game must not write the same progress behind the first one's back.
TEST_F(SaveStoreFile, SecondStoreOnAnOpenFileFallsBackToMemory) {
    SaveStore first(dir.Path());
    first.SetInt("k", 1);
    {
        // The second store works from memory: its write of 2 must not reach the file, and the
        // first store goes on reading its own 1. Falling back is reported in exactly one message,
        // and the file in use is not mistaken for a damaged one.
        SaveStore second(dir.Path());
        EXPECT_FALSE(second.IsPersistent());
        EXPECT_TRUE(second.MovedAsidePath().empty());
        second.SetInt("k", 2);
        EXPECT_EQ(sink.lines.size(), 1u);
    }
    EXPECT_EQ(first.GetInt("k"), 1);
    first.SetInt("k", 3);
    EXPECT_EQ(first.GetInt("k"), 3);
}

TEST_F(SaveStoreFile, CheckpointFoldsTheLogIntoTheMainFile) {
    SaveStore store(dir.Path());
    for (int i = 0; i < 50; ++i) {
        store.SetInt("key" + std::to_string(i), i);
    }
    // Without this guard an empty log would let the check after the checkpoint pass although
    // nothing was folded in.
    ASSERT_GT(fs::file_size(dir.File("save.db-wal")), 0u);
    store.Checkpoint();
    // The log is expected to remain as a file of length zero. If it were missing, this file_size
    // overload would throw.
    EXPECT_EQ(fs::file_size(dir.File("save.db-wal")), 0u);
    // The main file alone now holds every value.
    StoreTestDir copy;
    // Copies save.db without its log, so a value still waiting in the log would be absent from the
    // copy. The copy also has its own path, so the store that is still open does not block it.
    fs::copy_file(dir.File("save.db"), copy.File("save.db"));
    SaveStore alone(copy.Path());
    EXPECT_EQ(alone.GetInt("key49", -1), 49);
    EXPECT_EQ(alone.Keys().size(), 50u);
}

TEST_F(SaveStoreFile, ClosingCheckpoints) {
    {
        SaveStore store(dir.Path());
        store.SetString("BowID", "x");
    }
    // Either outcome counts as folded in: the log file is gone, or it is there but empty.
    EXPECT_FALSE(fs::exists(dir.File("save.db-wal")) && fs::file_size(dir.File("save.db-wal")) > 0);
    // Reads through a plain SQLite connection, so the result does not depend on the store's own
    // reading code.
    EXPECT_EQ(QueryFile(dir.File("save.db"), "SELECT value FROM kv WHERE key = 'BowID'"), "x");
}

TEST_F(SaveStoreFile, InjectionKeyLeavesTheTableInPlace) {
    // The same string serves as key and value, and this time the data is checked after closing and
    // reopening the file.
    const std::string evil = "x'); DROP TABLE kv; --";
    {
        SaveStore store(dir.Path());
        store.SetString(evil, evil);
        store.SetInt("other", 3);
    }
    // sqlite_master lists the tables of the database, so a count of 1 shows that kv is still
    // there. QueryFile returns the count as text.
    EXPECT_EQ(QueryFile(dir.File("save.db"), "SELECT count(*) FROM sqlite_master WHERE name = 'kv'"), "1");
    SaveStore store(dir.Path());
    EXPECT_EQ(store.GetString(evil), evil);
    EXPECT_EQ(store.GetInt("other"), 3);
}

TEST_F(SaveStoreFile, CreatesMissingParentDirectories) {
    // None of the three levels exists yet, so opening the store has to create the whole chain.
    const std::string nested = dir.File("a/b/c");
    {
        SaveStore store(nested);
        EXPECT_TRUE(store.IsPersistent());
        store.SetInt("k", 4);
    }
    EXPECT_TRUE(fs::exists(nested + "/save.db"));
    // The temporary store reopens the nested path, reads the value and closes at the end of the
    // statement.
    EXPECT_EQ(SaveStore(nested).GetInt("k"), 4);
}

TEST_F(SaveStoreFile, UnusableDirectoryFallsBackToMemoryAndSaysSo) {
    // Nothing can be created below a regular file, whatever rights the user has, so this setup
    // fails even for root, where a read-only directory would not.
    const std::string blocker = dir.File("not-a-dir");
    WriteBytes(blocker, "plain file");
    SaveStore store(blocker + "/inner");
    EXPECT_FALSE(store.IsPersistent());
    ASSERT_EQ(sink.lines.size(), 1u);
    // The message has to name the directory that was asked for, so the user can tell which
    // location failed.
    EXPECT_THAT(sink.lines[0], HasSubstr(blocker + "/inner"));
    // The session still keeps its values.
    store.SetInt("k", 8);
    EXPECT_EQ(store.GetInt("k"), 8);
    EXPECT_EQ(ReadBytes(blocker), "plain file");
}

TEST_F(SaveStoreFile, SaveFileThatIsADirectoryFallsBackToMemory) {
    // A directory in place of save.db is not a damaged file: it must stay where it is, with no
    // path reported as moved aside.
    fs::create_directory(dir.File("save.db"));
    SaveStore store(dir.Path());
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(store.MovedAsidePath().empty());
    EXPECT_TRUE(fs::is_directory(dir.File("save.db")));
    EXPECT_EQ(sink.lines.size(), 1u);
}

// A write is committed by the time the call returns: a process killed right after it keeps it.
TEST_F(SaveStoreFile, WriteSurvivesSigkillRightAfterIt) {
    // The child sends one byte through this pipe once both writes have returned, which tells the
    // parent when the kill may come.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        SaveStore store(dir.Path());
        store.SetInt("RudraCount", 777);
        store.SetString("FirstRun", "true");
        const char byte = 1;
        if (write(ready[1], &byte, 1) != 1) {
            // _exit skips destructors and exit handlers, so a failing child does not close the
            // store or remove the directory the parent still needs.
            _exit(3);
        }
        // The child must not leave this block. Doing so would destroy the store, which folds in
        // the log, and would run the parent's half of the test in a second process.
        for (;;) {
            pause();
        }
    }
    // With the parent's copy of the write end closed, a child that dies early makes read return 0,
    // and the test fails where it would otherwise hang.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    // Waiting for the child ensures that the process is gone and its file locks are released
    // before the store is opened again.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Confirms death by the signal. A normal exit, such as code 3 above, would mean the scenario
    // did not take place.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
    // The log was never folded in: the values live only in the write-ahead log.
    ASSERT_TRUE(fs::exists(dir.File("save.db-wal")));

    // Opening has to recover the values from the log left behind, without treating it as damage or
    // reporting anything.
    SaveStore store(dir.Path());
    EXPECT_TRUE(store.MovedAsidePath().empty());
    EXPECT_EQ(store.GetInt("RudraCount"), 777);
    EXPECT_EQ(store.GetString("FirstRun", "false"), "true");
    EXPECT_TRUE(sink.lines.empty());
}

// Damaged files are moved aside, never deleted, and a fresh store starts.
TEST_F(SaveStoreFile, GarbageFileIsMovedAsideWithItsBytes) {
    // The fixed seed makes the damaged content the same in each run.
    std::mt19937 random(1234);
    std::string garbage(8192, '\0');
    for (char& c : garbage) {
        c = static_cast<char>(random() & 0xff);
    }
    WriteBytes(dir.File("save.db"), garbage);
    WriteBytes(dir.File("save.db-wal"), "old log");

    SaveStore store(dir.Path());
    EXPECT_TRUE(store.IsPersistent());
    const std::string moved = store.MovedAsidePath();
    ASSERT_FALSE(moved.empty());
    EXPECT_THAT(moved, HasSubstr(dir.File("save.db.corrupt-")));
    EXPECT_EQ(ReadBytes(moved), garbage);
    // The log travels with its database under the matching name, so the pair stays together and
    // the old log does not end up beside the new save.db.
    EXPECT_EQ(ReadBytes(moved + "-wal"), "old log");
    // One message covers the whole move and names both the original and the new location.
    ASSERT_EQ(sink.lines.size(), 1u);
    EXPECT_THAT(sink.lines[0], HasSubstr(dir.File("save.db")));
    EXPECT_THAT(sink.lines[0], HasSubstr(moved));

    EXPECT_TRUE(store.Keys().empty());
    store.SetInt("k", 1);
    EXPECT_EQ(store.GetInt("k"), 1);
}

TEST_F(SaveStoreFile, FreshStoreAfterMoveOpensCleanlyNextTime) {
    WriteBytes(dir.File("save.db"), std::string(3000, 'Z'));
    {
        SaveStore store(dir.Path());
        ASSERT_FALSE(store.MovedAsidePath().empty());
        store.SetInt("k", 2);
    }
    // Drops the message about the move, so the last check sees just what the second open reports.
    sink.lines.clear();
    SaveStore again(dir.Path());
    EXPECT_TRUE(again.MovedAsidePath().empty());
    EXPECT_EQ(again.GetInt("k"), 2);
    EXPECT_TRUE(sink.lines.empty());
}

TEST_F(SaveStoreFile, TwoDamagedFilesInTheSameSecondGetDistinctNames) {
    // The fill letter identifies each damaged file: A for the first and B for the second. Opening
    // them directly one after the other puts both moves close together in time, where a name built
    // from the clock alone could repeat.
    WriteBytes(dir.File("save.db"), std::string(2048, 'A'));
    std::string first;
    {
        SaveStore store(dir.Path());
        first = store.MovedAsidePath();
    }
    // The first store left a fresh database behind. It and its side files are cleared so the
    // second damaged file stands alone; remove does not throw for a file that is already gone.
    fs::remove(dir.File("save.db"));
    fs::remove(dir.File("save.db-wal"));
    fs::remove(dir.File("save.db-shm"));
    WriteBytes(dir.File("save.db"), std::string(2048, 'B'));
    SaveStore store(dir.Path());
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(store.MovedAsidePath().empty());
    EXPECT_NE(store.MovedAsidePath(), first);
    // The first file must still hold its own bytes, so the second move did not overwrite it.
    EXPECT_EQ(ReadBytes(first), std::string(2048, 'A'));
    EXPECT_EQ(ReadBytes(store.MovedAsidePath()), std::string(2048, 'B'));
}

// A real database whose inner pages were overwritten: the header is fine, the check is not.
TEST_F(SaveStoreFile, DatabaseFailingTheIntegrityCheckIsMovedAside) {
    {
        SaveStore store(dir.Path());
        for (int i = 0; i < 2000; ++i) {
            // 2000 values of 40 letters make at least 80,000 bytes, well beyond the 20,480
            // required below.
            store.SetString("key" + std::to_string(i), std::string(40, static_cast<char>('a' + i % 26)));
        }
    }
    std::string bytes = ReadBytes(dir.File("save.db"));
    // Keeps the overwrite loop inside the buffer, since it writes up to offset 12,287.
    ASSERT_GT(bytes.size(), 5u * 4096u);
    std::mt19937 random(99);
    // Overwrites offsets 4196 to 12,287. The first 4096 bytes, with SQLite's file header, stay
    // intact, so the damage is not visible from the header.
    for (std::size_t i = 4096 + 100; i < 4096 * 3; ++i) {
        bytes[i] = static_cast<char>(random() & 0xff);
    }
    WriteBytes(dir.File("save.db"), bytes);

    SaveStore store(dir.Path());
    ASSERT_FALSE(store.MovedAsidePath().empty());
    // Equality with the damaged image shows that checking the file did not alter it before the
    // move.
    EXPECT_EQ(ReadBytes(store.MovedAsidePath()), bytes);
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_EQ(sink.lines.size(), 1u);
}

TEST_F(SaveStoreFile, ForeignDatabaseWithAnotherTableShapeIsMovedAside) {
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(dir.File("save.db").c_str(), &db), SQLITE_OK);
        // A valid SQLite file whose kv table lacks the key and value columns, so it is the table's
        // shape and not corruption that makes it unusable for the store.
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE kv (a INTEGER); INSERT INTO kv VALUES (1);", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    // Taken before the store touches the file, so the later comparison shows that the foreign
    // database was moved unchanged.
    const std::string before = ReadBytes(dir.File("save.db"));
    SaveStore store(dir.Path());
    EXPECT_TRUE(store.IsPersistent());
    ASSERT_FALSE(store.MovedAsidePath().empty());
    EXPECT_EQ(ReadBytes(store.MovedAsidePath()), before);
    store.SetInt("k", 1);
    EXPECT_EQ(store.GetInt("k"), 1);
}

// A healthy file that another process holds locked is not damaged: it stays where it is.
TEST_F(SaveStoreFile, LockedFileIsNotMovedAside) {
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(dir.File("save.db").c_str(), &holder), SQLITE_OK);
    // The open transaction with its uncommitted insert holds the exclusive lock for the whole life
    // of the store below.
    ASSERT_EQ(sqlite3_exec(holder,
                           "CREATE TABLE t (x); PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                           "INSERT INTO t VALUES (1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        SaveStore store(dir.Path());
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_TRUE(store.MovedAsidePath().empty());
        EXPECT_EQ(sink.lines.size(), 1u);
    }
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_TRUE(fs::exists(dir.File("save.db")));
    // Looks in the directory itself as well, so a renamed file would be noticed even if
    // MovedAsidePath did not report it.
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        EXPECT_THAT(entry.path().filename().string(), ::testing::Not(HasSubstr("corrupt")));
    }
}

TEST(SaveStoreSink, DefaultSinkWritesTheLineToStderr) {
    // An empty function selects the default sink. No SinkCapture is used here because it would
    // install its own sink in place of the one under test.
    SaveStore::SetMessageSink({});
    StoreTestDir dir;
    WriteBytes(dir.File("save.db"), std::string(1024, 'q'));
    ::testing::internal::CaptureStderr();
    std::string moved;
    {
        SaveStore store(dir.Path());
        moved = store.MovedAsidePath();
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_FALSE(moved.empty());
    EXPECT_THAT(err, HasSubstr(moved));
    EXPECT_EQ(err.back(), '\n');
}

}  // namespace
}  // namespace velkor

namespace velkor {
namespace {

// The store answers reads from what it has read before: every write, and a whole replacement, must
// show in the very next read, also of a key first read while it was absent.
TEST(SaveStoreReads, EveryWriteShowsInTheNextReadOfItsKey) {
    // An empty directory string gives an in-memory store, so the results do not depend on a file.
    SaveStore store("");
    EXPECT_FALSE(store.HasKey("Coins"));
    EXPECT_EQ(store.GetInt("Coins", -1), -1);
    ASSERT_TRUE(store.SetInt("Coins", 5));
    EXPECT_TRUE(store.HasKey("Coins"));
    EXPECT_EQ(store.GetInt("Coins"), 5);
    ASSERT_TRUE(store.SetInt("Coins", 6));
    EXPECT_EQ(store.GetInt("Coins"), 6);
    // Another type replaces the value: the int reads as the default now.
    ASSERT_TRUE(store.SetString("Coins", "many"));
    EXPECT_EQ(store.GetInt("Coins", -1), -1);
    EXPECT_EQ(store.GetString("Coins"), "many");
    EXPECT_EQ(store.Get("Coins"), std::optional<StoredValue>(std::string("many")));
    ASSERT_TRUE(store.SetFloat("Volume", 0.25f));
    EXPECT_EQ(store.GetFloat("Volume"), 0.25f);

    std::string why;
    // The replacement removes what it does not list: Coins and Volume were both read before, and a
    // remembered value must not answer for them afterwards. A failure prints the reason from why.
    ASSERT_TRUE(store.ReplaceAll({{"Level", 3}, {"Name", std::string("Ada")}}, &why)) << why;
    EXPECT_FALSE(store.HasKey("Coins"));
    EXPECT_EQ(store.GetFloat("Volume", -1.0f), -1.0f);
    EXPECT_EQ(store.GetInt("Level"), 3);
    EXPECT_EQ(store.GetString("Name"), "Ada");
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"Level", "Name"}));
}

}  // namespace
}  // namespace velkor
