// The one store of loaded assets: one entry per file however its path is spelled, failures not
// kept, Clear() forgetting entries without freeing what was handed out, and templates whose runtime
// has ended built again.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/core/AssetCache.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"

using namespace velkor;

namespace {

struct Thing {
    std::string made;
};

class AssetCacheTest : public ::testing::Test {
   protected:
    void SetUp() override { AssetCache::Clear(); }
    // The root and the cache are shared by the whole process. Both are put back, so a test that
    // switched roots does not affect the next one.
    void TearDown() override {
        AssetDatabase::SetRoot("assets");
        AssetCache::Clear();
    }

    // Loads `path` as a Thing, counting the loader's calls.
    std::shared_ptr<Thing> Load(const std::string& path) {
        // The cache calls the loader just when it has no usable entry, so loads counts misses. The
        // Thing is built from the path alone, without reading a file.
        return AssetCache::Get<std::shared_ptr<Thing>>(path, [&] {
            ++loads;
            return std::make_shared<Thing>(Thing{path});
        });
    }

    int loads = 0;
};

TEST_F(AssetCacheTest, OneEntryPerFileHoweverThePathIsSpelled) {
    const auto first = Load("things/box");
    // A missing extension stands for .json, and "." and ".." steps are resolved before the lookup,
    // so these four spellings share one entry and loads stays at 1. The crate and the .txt file
    // then bring it to 3.
    for (const char* same : {"things/box", "things/box.json", "things/./box", "things/sub/../box"})
        EXPECT_EQ(Load(same), first) << same;
    EXPECT_EQ(loads, 1);
    EXPECT_NE(Load("things/crate"), first);
    EXPECT_NE(Load("things/box.txt"), first);  // another file
    EXPECT_EQ(loads, 3);
    EXPECT_EQ(AssetCache::PathOf(first.get()), "things/box");  // the spelling it was first loaded by
}

TEST_F(AssetCacheTest, TheSamePathUnderAnotherRootIsAnotherEntry) {
    AssetDatabase::SetRoot("root-a");
    const auto a = Load("things/box");
    AssetDatabase::SetRoot("root-b");
    const auto b = Load("things/box");
    EXPECT_NE(a, b);
    AssetDatabase::SetRoot("root-a");
    // Going back to the first root finds its entry again, so switching roots does not empty the
    // cache and loads stays at 2.
    EXPECT_EQ(Load("things/box"), a);
    EXPECT_EQ(loads, 2);
}

TEST_F(AssetCacheTest, EachKindOfValueHasItsOwnEntries) {
    const auto thing = Load("things/box");
    // The type asked for is part of the key. With the path alone, this request would meet the
    // entry that holds a Thing.
    const auto other = AssetCache::Get<std::shared_ptr<const int>>(
        "things/box", [] { return std::make_shared<const int>(7); });
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(*other, 7);
    EXPECT_EQ(Load("things/box"), thing);
}

TEST_F(AssetCacheTest, AFailedLoadIsNotKept) {
    int attempts = 0;
    auto failing = [&] {
        ++attempts;
        return std::shared_ptr<Thing>();
    };
    EXPECT_EQ(AssetCache::Get<std::shared_ptr<Thing>>("things/broken", failing), nullptr);
    // An exception from the loader passes through Get and leaves no entry behind. This loader does
    // not touch attempts, so the two null results around it make the count 2.
    EXPECT_THROW((void)AssetCache::Get<std::shared_ptr<Thing>>(
                     "things/broken", [&]() -> std::shared_ptr<Thing> { throw std::runtime_error("bad"); }),
                 std::runtime_error);
    EXPECT_EQ(AssetCache::Get<std::shared_ptr<Thing>>("things/broken", failing), nullptr);
    EXPECT_EQ(attempts, 2);
    EXPECT_NE(Load("things/broken"), nullptr);  // once the file is good it loads
    EXPECT_EQ(loads, 1);
}

TEST_F(AssetCacheTest, ClearReadsAgainButFreesNothingHandedOut) {
    std::weak_ptr<Thing> handedOut;
    Thing* raw = nullptr;
    {
        // The only shared_ptr held by the test ends with this block, so after Clear() the object
        // can be alive only if the cache still owns it.
        auto first = Load("things/box");
        handedOut = first;
        raw = first.get();
    }
    AssetCache::Clear();
    const auto second = Load("things/box");
    EXPECT_EQ(loads, 2);
    // Both objects are alive at this point, so different addresses prove that a new one was made.
    EXPECT_NE(second.get(), raw);
    ASSERT_FALSE(handedOut.expired());  // a plain pointer to it stays good
    EXPECT_EQ(raw->made, "things/box");
    EXPECT_EQ(AssetCache::PathOf(raw), "things/box");
}

TEST_F(AssetCacheTest, ALoaderMayLoadOtherAssets) {
    // The outer loader calls Get again while the first Get is still running, so the cache must
    // allow entries to be added during a load. Only the inner Thing goes through Load, which is
    // why loads ends at 1.
    const auto outer = AssetCache::Get<std::shared_ptr<Thing>>("things/outer", [&] {
        const auto inner = Load("things/inner");
        return std::make_shared<Thing>(Thing{"outer+" + inner->made});
    });
    EXPECT_EQ(outer->made, "outer+things/inner");
    EXPECT_EQ(Load("things/inner")->made, "things/inner");
    EXPECT_EQ(loads, 1);
}

TEST_F(AssetCacheTest, AnEntryWhoseObjectIsGoneIsLoadedAgain) {
    int builds = 0;
    // Creates the object in the current Runtime, so a Runtime must exist whenever the cache may
    // call this.
    auto build = [&] {
        ++builds;
        return Ref<GameObject>(Runtime::Current().CreateGameObject("Template"));
    };
    GameObject* first = nullptr;
    {
        Runtime rt;
        first = AssetCache::Get<Ref<GameObject>>("prefabs/template", build).get();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(AssetCache::Get<Ref<GameObject>>("prefabs/template", build).get(), first);
        EXPECT_EQ(builds, 1);
    }
    // The first Runtime has ended and taken its objects along, so the cached Ref no longer leads
    // to one. The entry must count as a miss.
    Runtime next;
    GameObject* second = AssetCache::Get<Ref<GameObject>>("prefabs/template", build).get();
    ASSERT_NE(second, nullptr);
    // The build count is the proof here; first is no longer valid, and a new object could land at
    // its old address.
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(second->name(), "Template");
    EXPECT_EQ(AssetCache::Get<Ref<GameObject>>("prefabs/template", build).get(), second);
}

}  // namespace
