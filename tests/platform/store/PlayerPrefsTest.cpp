/*
 * Checks a static preferences facade against both of its targets: the private memory store it uses
 * when nothing is installed, and a SaveStore passed to Install. The calls are static, so the
 * current store and the memory values are shared between tests, and the fixture resets both before
 * and after each one. The last test goes from memory to a file store and back, then opens the same
 * directory again to see what reached the disk.
 */
#include <gtest/gtest.h>

#include "platform/store/PlayerPrefs.h"
#include "platform/store/SaveStore.h"
#include "tests/platform/store/StoreTestDir.h"

namespace velkor {
namespace {

class PlayerPrefsTest : public ::testing::Test {
   protected:
    void SetUp() override {
        // Both steps are needed: uninstalling leaves the memory values in place, as the last test
        // relies on, so they have to be emptied separately.
        PlayerPrefs::Install(nullptr);
        PlayerPrefs::ResetMemoryStore();
    }
    void TearDown() override {
        PlayerPrefs::Install(nullptr);
        PlayerPrefs::ResetMemoryStore();
    }
};

TEST_F(PlayerPrefsTest, WithoutAStoreUsesAPrivateMemoryStore) {
    EXPECT_FALSE(PlayerPrefs::Current().IsPersistent());
    EXPECT_FALSE(PlayerPrefs::HasKey("RudraCount"));
    EXPECT_EQ(PlayerPrefs::GetInt("RudraCount"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("SB_LEVEL_KEY", 1), 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("SoundVolume"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetString("Rated", "false"), "false");

    PlayerPrefs::SetInt("RudraCount", 30);
    PlayerPrefs::SetFloat("SoundVolume", 0.25f);
    PlayerPrefs::SetString("Rated", "true");
    EXPECT_EQ(PlayerPrefs::GetInt("RudraCount"), 30);
    EXPECT_EQ(PlayerPrefs::GetFloat("SoundVolume"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("Rated", "false"), "true");
    EXPECT_TRUE(PlayerPrefs::HasKey("Rated"));
    // Types are kept through the facade too.
    EXPECT_EQ(PlayerPrefs::GetInt("SoundVolume", -1), -1);
}

TEST_F(PlayerPrefsTest, ResetMemoryStoreStartsEmpty) {
    PlayerPrefs::SetInt("k", 5);
    PlayerPrefs::ResetMemoryStore();
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
    EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
}

TEST_F(PlayerPrefsTest, InstalledStoreReceivesEveryCall) {
    testing::StoreTestDir dir;
    PlayerPrefs::SetInt("memoryOnly", 1);
    {
        SaveStore store(dir.Path());
        PlayerPrefs::Install(&store);
        // Comparing addresses shows that the facade uses the caller's object itself, so the store
        // has to outlive its installation.
        EXPECT_EQ(&PlayerPrefs::Current(), &store);
        EXPECT_FALSE(PlayerPrefs::HasKey("memoryOnly"));
        PlayerPrefs::SetInt("RudraCount", 12);
        PlayerPrefs::SetFloat("SoundVolume", 0.5f);
        PlayerPrefs::SetString("3_Bought", "t");
        EXPECT_EQ(store.GetInt("RudraCount"), 12);
        EXPECT_EQ(store.GetFloat("SoundVolume"), 0.5f);
        EXPECT_EQ(store.GetString("3_Bought"), "t");
        // Uninstalled while the store is still alive; it is destroyed at the closing brace, and
        // the facade must not be left pointing at it.
        PlayerPrefs::Install(nullptr);
    }
    // Back on the private store, which never saw the installed store's values.
    EXPECT_TRUE(PlayerPrefs::HasKey("memoryOnly"));
    EXPECT_FALSE(PlayerPrefs::HasKey("RudraCount"));
    // And the installed store kept them on disk.
    SaveStore reopened(dir.Path());
    EXPECT_EQ(reopened.GetInt("RudraCount"), 12);
    EXPECT_EQ(reopened.GetString("3_Bought", "f"), "t");
}

}  // namespace
}  // namespace velkor
