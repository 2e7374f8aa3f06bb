// Portable saves: an export read back by an import gives every key its value and type exactly; a
// file that is wrong anywhere is refused whole and leaves the save as it was; an import keeps the
// save it replaced as a backup beside it.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/progression/SaveTransfer.h"
#include "game/progression/SavedKeys.h"
#include "platform/store/SaveStore.h"
#include "tests/platform/store/StoreTestDir.h"

namespace VelkorProject {
namespace {

namespace fs = std::filesystem;
using velkor::SaveStore;
using velkor::StoredValue;
using velkor::testing::ReadBytes;
using velkor::testing::SinkCapture;
using velkor::testing::StoreTestDir;
using velkor::testing::WriteBytes;

// Every stored key with its value and type, for comparing two stores.
std::vector<std::pair<std::string, StoredValue>> Snapshot(const SaveStore& store) {
    std::vector<std::pair<std::string, StoredValue>> all;
    // Keys() sets the order of the result, so two snapshots match when keys, values and order all
    // agree. A key that is listed but gives no value is recorded as -999, which shows up as a
    // difference in the comparison instead of throwing.
    for (const std::string& key : store.Keys())
        all.emplace_back(key, store.Get(key).value_or(StoredValue(-999)));
    return all;
}

std::vector<fs::path> Backups(const std::string& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().starts_with("save.db.backup-")) found.push_back(entry.path());
    return found;
}

// A file of the current format holding `keys` (the JSON text of the "keys" object).
std::string FileWith(const std::string& keys) {
    // `keys` is pasted in unescaped, so a case can hand over entries that are wrong on purpose.
    // The closing brace is added here, and a case that needs another header writes out its whole
    // text.
    return std::string(R"({"format": "velkor-save", "version": 1, "keys": )") + keys + "}";
}

// Google Test builds a new fixture object for each test, so `dir` and `sink` are constructed anew
// and not shared between tests.
class SaveTransferTest : public ::testing::Test {
   protected:
    StoreTestDir dir;
    SinkCapture sink;
};

TEST_F(SaveTransferTest, ExportThenImportGivesBackEveryKeyExactly) {
    // Kept out of the list below and used at the end, where the text form is checked without a
    // store.
    const float smallest = std::numeric_limits<float>::denorm_min();
    // The values sit at the edges of what each type can hold: the largest and smallest int, an
    // empty string, a long one, escapes and multi-byte characters. RelicCount holds 0, the same as
    // its default when absent, so it must travel because it is stored and not because it differs.
    // The keys must be distinct, since the export's key count is compared with the size of this
    // list.
    const std::vector<std::pair<std::string, StoredValue>> values = {
        {"RudraCount", std::numeric_limits<int>::max()},
        {"RelicCount", 0},
        {"3_Bought", std::string("t")},
        {"-1_Bought", std::string("")},
        {"2_BP_LEVEL_KEY", 6},
        {"0_BAS_LEVEL_KEY", 1},
        {"TS_LEVEL_KEY", 4},
        {"KillMaster_collected", 1},
        {"SoundVolume", 0.1f},  // no short decimal holds it exactly
        {"Rated", std::string("quote \" backslash \\ newline \n tab \t nul-free utf-8 \xC3\xA9\xE2\x82\xAC")},
        {"FirstRun", std::string(5000, 'x')},
        {"Coins", 123456},
        {"Character7", 1},
        {"Level12", 0},
        {"Window.X", std::numeric_limits<int>::min()},
        {"Window.Y", -40},
        {"ColourPalette", 1},
        {"ReducedMotion", 1},
    };
    const std::string file = dir.File("out.json");
    {
        SaveStore source(dir.File("a"));
        for (const auto& [key, value] : values) {
            // A variant holds one alternative at a time, so just one of these three lines writes,
            // and it picks the setter of the value's own type.
            if (const int* i = std::get_if<int>(&value)) source.SetInt(key, *i);
            if (const float* f = std::get_if<float>(&value)) source.SetFloat(key, *f);
            if (const auto* s = std::get_if<std::string>(&value)) source.SetString(key, *s);
        }
        const SaveTransferResult out = SaveTransfer::Export(source, file);
        ASSERT_TRUE(out.ok) << out.message;
        EXPECT_EQ(out.keyCount, static_cast<int>(values.size()));
        EXPECT_TRUE(out.skipped.empty());

        SaveStore target(dir.File("b"));
        target.SetInt("HighScore", 77);  // replaced: the import leaves only the file's keys
        const SaveTransferResult in = SaveTransfer::Import(target, file);
        ASSERT_TRUE(in.ok) << in.message;
        // The values are variants, so equality covers the type too: an int 1 that came back as a
        // float 1 would fail here.
        EXPECT_EQ(Snapshot(target), Snapshot(source));
    }
    // And the values are on disk, not only in the open connection.
    SaveStore reopened(dir.File("b"));
    // `target` was destroyed at the end of the block above, so this store has to load what was
    // saved in the folder "b".
    EXPECT_EQ(reopened.Get("SoundVolume"), std::optional<StoredValue>(0.1f));
    EXPECT_EQ(reopened.Get("RudraCount"), std::optional<StoredValue>(std::numeric_limits<int>::max()));
    EXPECT_FALSE(reopened.HasKey("HighScore"));

    // A float as small as a float gets, through a row without a range of its own.
    SaveTransfer::Entries entries;
    std::vector<std::string> problems;
    // Format and Parse are called directly, so the value passes through text alone. The smallest
    // float is 2^-149, about 1.4e-45, and text with a fixed, short number of decimals would read
    // back as 0.
    ASSERT_TRUE(SaveTransfer::Parse(SaveTransfer::Format({{"SoundVolume", smallest}}), &entries, &problems));
    // Stops the test before entries[0] is read from an empty list.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(std::get<float>(entries[0].second), smallest);
}

TEST_F(SaveTransferTest, EveryRowOfTheTableTravels) {
    // One stored key per row (families by an example), each holding a value of its type that is
    // not what an absent key reads and lies inside the row's range: the import takes every one back
    // exactly.
    SaveStore source(std::string{});
    for (const SavedKey* row : SavedKeys::All) {
        SCOPED_TRACE(std::string(row->name));
        std::string key(row->name);
        // A family row's name is just the fixed part of its keys, so a number or name is added on
        // the side its form asks for: "_Bought" becomes "4_Bought", "Level" becomes "Level3" and
        // "_collected" becomes "Medal_collected".
        if (row->form == KeyForm::NumberPrefix) key.insert(0, "4");
        if (row->form == KeyForm::NumberSuffix) key += "3";
        if (row->form == KeyForm::NamePrefix) key.insert(0, "Medal");
        switch (row->type) {
            case SavedType::Int: {
                const int absent = std::get<int>(row->absent);
                // Takes one step up from the default, or one step down when the range ends there.
                // A bow level, absent at 1 in the range 1..6, becomes 2. The check adds 1.0 in
                // double, so it cannot overflow an int.
                const int v = row->range.Contains(absent + 1.0) ? absent + 1 : absent - 1;
                // The step down is not tested when it is chosen, so a range that holds nothing but
                // its default stops here.
                ASSERT_TRUE(row->range.Contains(v));
                source.SetInt(key, v);
                break;
            }
            case SavedType::Float: {
                const float absent = std::get<float>(row->absent);
                // 0.375 is 3/8, which binary floating point holds exactly, so for SoundVolume,
                // absent at 0, the sum checked and the sum stored are the same number.
                const float v = row->range.Contains(absent + 0.375) ? absent + 0.375f : absent - 0.375f;
                ASSERT_TRUE(row->range.Contains(v));
                source.SetFloat(key, v);
                break;
            }
            case SavedType::String:
                // If a row's default were "v", the stored value could not be told from an absent
                // one, and another letter would have to be used.
                ASSERT_NE(std::get<std::string_view>(row->absent), "v");
                source.SetString(key, "v");
                break;
        }
    }
    const std::string file = dir.File("all.json");
    ASSERT_TRUE(SaveTransfer::Export(source, file).ok);
    SaveStore target(std::string{});
    const SaveTransferResult in = SaveTransfer::Import(target, file);
    ASSERT_TRUE(in.ok) << in.message;
    // Each row put one key into the store, so the count equals the table's size. Two rows that
    // spelled the same key would make it fall short.
    EXPECT_EQ(in.keyCount, static_cast<int>(SavedKeys::All.size()));
    EXPECT_EQ(Snapshot(target), Snapshot(source));
}

TEST_F(SaveTransferTest, WhatTheGameItselfWritesIsNeverRefused) {
    // Every row's value when absent and in a development build lies inside its range: a save the
    // game made from its own defaults exports and imports again.
    SaveStore source(std::string{});
    for (const SavedKey* row : SavedKeys::All) {
        std::string key(row->name);
        if (row->form == KeyForm::NumberPrefix) key.insert(0, "0");
        if (row->form == KeyForm::NumberSuffix) key += "0";
        if (row->form == KeyForm::NamePrefix) key.insert(0, "First");
        // Both values go under the same key in turn: RudraCount travels first as 0, then as 100.
        // `source` is not cleared between rows, so each file also carries the earlier rows at
        // their development values.
        for (const SavedValue& v : {row->absent, row->development}) {
            SCOPED_TRACE(key);
            if (const int* i = std::get_if<int>(&v)) source.SetInt(key, *i);
            if (const float* f = std::get_if<float>(&v)) source.SetFloat(key, *f);
            // The table holds its text as string_view while the store takes a std::string, hence
            // the conversion.
            if (const auto* s = std::get_if<std::string_view>(&v)) source.SetString(key, std::string(*s));
            const std::string file = dir.File("defaults.json");
            ASSERT_TRUE(SaveTransfer::Export(source, file).ok);
            // A new target for each pass keeps one import's result from hiding the next one's.
            SaveStore target(std::string{});
            const SaveTransferResult in = SaveTransfer::Import(target, file);
            EXPECT_TRUE(in.ok) << in.message;
        }
    }
}

TEST_F(SaveTransferTest, AnExportLeavesOutAndNamesWhatIsNotTheGames) {
    SaveStore source(std::string{});
    source.SetInt("RudraCount", 5);
    source.SetInt("SomebodyElsesKey", 1);
    // The key is in the table, but the value has the wrong type, so the export must check types as
    // well as names.
    source.SetInt("Rated", 1);  // a string row holding an int
    const std::string file = dir.File("out.json");
    const SaveTransferResult r = SaveTransfer::Export(source, file);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.keyCount, 1);
    // "Rated" was stored last yet is expected first, so the list does not follow the order of
    // writing.
    EXPECT_EQ(r.skipped, (std::vector<std::string>{"Rated", "SomebodyElsesKey"}));
    EXPECT_NE(r.message.find("'SomebodyElsesKey'"), std::string::npos) << r.message;
    SaveStore target(std::string{});
    ASSERT_TRUE(SaveTransfer::Import(target, file).ok) << "what was left out cannot spoil the file";
}

TEST_F(SaveTransferTest, AWrongFileIsRefusedWholeAndTheSaveIsUnchanged) {
    // Serves twice: cut short as the first wrong file, and whole at the end as the file that must
    // be accepted.
    const std::string good = FileWith(R"({"RudraCount": {"type": "int", "value": 10}})");
    // `said` is matched as a substring, so the wording around it can change without breaking a
    // case.
    struct Case {
        const char* what;
        std::string text;
        const char* said;  // a part of the reason
    };
    const std::vector<Case> cases = {
        {"truncated", good.substr(0, good.size() - 9), "bad JSON"},
        {"cut off on its third line", "{\n  \"format\": \"velkor-save\",\n  \"keys\": {", "line 3, column"},
        {"empty", "", "bad JSON"},
        {"not an object", "[1, 2]", "expected a JSON object"},
        {"another format", R"({"format": "other", "version": 1, "keys": {}})", "not a saved game"},
        {"no version", R"({"format": "velkor-save", "keys": {}})", "\"version\""},
        {"an older version", R"({"format": "velkor-save", "version": 0, "keys": {}})", "version 0"},
        {"a newer version", R"({"format": "velkor-save", "version": 2, "keys": {}})", "newer game"},
        {"a version that is no whole number", R"({"format": "velkor-save", "version": 1.5, "keys": {}})",
         "\"version\""},
        {"no keys", R"({"format": "velkor-save", "version": 1})", "\"keys\""},
        {"an unknown member", R"({"format": "velkor-save", "version": 1, "keys": {}, "x": 1})", "\"x\""},
        {"an unknown key",
         FileWith(R"({"RudraCount": {"type": "int", "value": 1}, "Gold": {"type": "int", "value": 1}})"),
         "key 'Gold': not a key"},
        {"a family's name alone", FileWith(R"({"Level": {"type": "int", "value": 1}})"), "key 'Level'"},
        {"a declared type that is not the row's", FileWith(R"({"Rated": {"type": "int", "value": 1}})"),
         "key 'Rated': the type must be \"string\""},
        {"a value of another type", FileWith(R"({"RudraCount": {"type": "int", "value": "10"}})"),
         "key 'RudraCount': expected a whole number"},
        {"a fraction for an int", FileWith(R"({"RudraCount": {"type": "int", "value": 2.5}})"),
         "key 'RudraCount'"},
        {"an int beyond 32 bits", FileWith(R"({"Window.X": {"type": "int", "value": 4294967296}})"),
         "key 'Window.X'"},
        {"a negative balance", FileWith(R"({"RudraCount": {"type": "int", "value": -1}})"),
         "key 'RudraCount': -1 is out of range"},
        {"a level past the top", FileWith(R"({"3_BP_LEVEL_KEY": {"type": "int", "value": 7}})"),
         "key '3_BP_LEVEL_KEY': 7 is out of range (1..6)"},
        {"a level of zero", FileWith(R"({"SB_LEVEL_KEY": {"type": "int", "value": 0}})"), "out of range"},
        {"a volume above one", FileWith(R"({"SoundVolume": {"type": "float", "value": 1.5}})"),
         "key 'SoundVolume': 1.5 is out of range"},
        {"a float too large", FileWith(R"({"SoundVolume": {"type": "float", "value": 1e300}})"),
         "too large for a float"},
        {"a switch at two", FileWith(R"({"ColourPalette": {"type": "int", "value": 2}})"), "out of range"},
        {"a string for a float", FileWith(R"({"SoundVolume": {"type": "float", "value": "0.5"}})"),
         "expected a number"},
        {"an entry that is no object", FileWith(R"({"RudraCount": 10})"), "expected an object"},
        {"an entry without its value", FileWith(R"({"RudraCount": {"type": "int"}})"), "no \"value\""},
        {"an entry with more", FileWith(R"({"RudraCount": {"type": "int", "value": 1, "note": 2}})"),
         "\"note\""},
        {"one good key beside one bad",
         FileWith(R"({"Coins": {"type": "int", "value": 9}, "HighScore": {"type": "int", "value": -3}})"),
         "key 'HighScore'"},
        {"a bad key named with its line",
         FileWith("{\n\"Coins\": {\"type\": \"int\", \"value\": 9},\n\"HighScore\": {\"type\": \"int\", "
                  "\"value\": -3}}"),
         "line 3: key 'HighScore'"},
    };
    // The store lives in the test folder so that Backups can look beside it. It holds one value of
    // each type, and no case carries 42 for RudraCount, so a partly applied file would show.
    SaveStore store(dir.Path());
    store.SetInt("RudraCount", 42);
    store.SetString("Rated", "false");
    store.SetFloat("SoundVolume", 0.25f);
    // Taken once before the loop, so damage done by an earlier case still shows in later ones.
    const auto before = Snapshot(store);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = dir.File("in.json");
        WriteBytes(file, c.text);
        const SaveTransferResult r = SaveTransfer::Import(store, file);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.message.find(file + ": "), std::string::npos) << r.message;
        EXPECT_NE(r.message.find(c.said), std::string::npos) << r.message;
        EXPECT_NE(r.message.find("the save is unchanged"), std::string::npos) << r.message;
        EXPECT_EQ(Snapshot(store), before);
        EXPECT_TRUE(Backups(dir.Path()).empty()) << "a refused file makes no backup";
    }
    // The same checks by the good file, which does go in.
    WriteBytes(dir.File("in.json"), good);
    // The same store and path now accept a file, which shows that the refusals came from the text.
    // RudraCount goes from 42 to 10.
    ASSERT_TRUE(SaveTransfer::Import(store, dir.File("in.json")).ok);
    EXPECT_EQ(store.GetInt("RudraCount"), 10);
}

TEST_F(SaveTransferTest, AMissingFileIsRefused) {
    SaveStore store(std::string{});
    store.SetInt("Coins", 3);
    // Nothing writes nowhere.json, so the import fails at reading, before there is any text to
    // parse.
    const SaveTransferResult r = SaveTransfer::Import(store, dir.File("nowhere.json"));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("nowhere.json: cannot read the file"), std::string::npos) << r.message;
    EXPECT_EQ(store.GetInt("Coins"), 3);
}

TEST_F(SaveTransferTest, AnImportKeepsTheSaveItReplacedBesideIt) {
    const std::string file = dir.File("in.json");
    WriteBytes(file, FileWith(R"({"RudraCount": {"type": "int", "value": 1}})"));
    // Declared outside the block because the path is needed after the store has been closed.
    std::string backup;
    {
        SaveStore store(dir.Path());
        store.SetInt("RudraCount", 500);
        store.SetString("3_Bought", "t");
        const SaveTransferResult r = SaveTransfer::Import(store, file);
        ASSERT_TRUE(r.ok) << r.message;
        backup = r.backupPath;
        EXPECT_EQ(store.GetInt("RudraCount"), 1);
        // The file does not mention this key, and an import replaces the whole save, so the key
        // must be gone and not merely left alone.
        EXPECT_FALSE(store.HasKey("3_Bought"));
        EXPECT_NE(r.message.find(backup), std::string::npos);
    }
    // Checks that there is one backup and that it is the one the result named, before the copy
    // below relies on that path.
    ASSERT_EQ(Backups(dir.Path()), std::vector<fs::path>{fs::path(backup)});
    EXPECT_EQ(fs::path(backup).parent_path(), fs::path(dir.Path()));
    // The backup is a whole save file: put in place of save.db it opens with the old progress.
    const std::string restored = dir.File("restored");
    // copy_file does not create missing folders, so this has to come first. The copy is named
    // save.db because SaveStore is given the folder, not the file.
    fs::create_directories(restored);
    fs::copy_file(backup, restored + "/save.db");
    SaveStore old(restored);
    EXPECT_EQ(old.GetInt("RudraCount"), 500);
    EXPECT_EQ(old.GetString("3_Bought"), "t");
    EXPECT_TRUE(old.MovedAsidePath().empty()) << "the copy passed the integrity check";

    // A second import in the same second gets a backup of its own.
    {
        SaveStore store(dir.Path());
        ASSERT_TRUE(SaveTransfer::Import(store, file).ok);
        ASSERT_TRUE(SaveTransfer::Import(store, file).ok);
    }
    // One backup from the first block and two from this one. If the last two shared a name, one
    // would replace the other and the count would be 2.
    EXPECT_EQ(Backups(dir.Path()).size(), 3u);
}

TEST_F(SaveTransferTest, TheFileIsVersionedJsonWithTypedValues) {
    SaveStore store(std::string{});
    store.SetInt("Coins", 7);
    store.SetFloat("SoundVolume", 0.5f);
    store.SetString("Rated", "true");
    const std::string file = dir.File("out.json");
    ASSERT_TRUE(SaveTransfer::Export(store, file).ok);
    const std::string text = ReadBytes(file);
    // These searches match the exact text, including the space after each colon, so a change to
    // the export's spacing fails here too.
    EXPECT_NE(text.find(R"("format": "velkor-save")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("version": 1)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("Coins": {)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("type": "float")"), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(file + ".partial"));
}

}  // namespace
}  // namespace VelkorProject
