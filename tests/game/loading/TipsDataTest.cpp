/*
 * Pins down how tips are read: the exact message for each kind of malformed text, the order of the
 * tips in a good one, and the lookup of a named resource under the asset root. Parse works on text
 * with a label that serves as the file name in messages, while Load finds the file itself. Tests
 * that move the asset root set it back to "assets" at their end.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

#include "game/loading/TipsData.h"
#include "platform/core/SceneLoader.h"

using namespace velkor;

namespace {

struct BadTips {
    const char* what;
    const char* text;
    const char* message;  // the whole message for a text labelled "tips.json"
};

class TipsFileErrors : public ::testing::TestWithParam<BadTips> {};

TEST_P(TipsFileErrors, NameTheFileLineColumnAndReasonAndKeepWhatWasRead) {
    TipsData data;
    // A value put in beforehand shows whether a failed parse clears or partly fills the result. In
    // the case with a number among the tips, "a" is read before the failure and still must not
    // appear.
    data.Tips = {"kept"};
    std::string error;
    EXPECT_FALSE(TipsData::Parse(GetParam().text, "tips.json", data, &error));
    EXPECT_EQ(error, GetParam().message);
    EXPECT_EQ(data.Tips, std::vector<std::string>{"kept"});
}

// Lines and columns count from one, tips from zero. The position is that of the offending value,
// not its key: "Tipz" starts at column 3 of its line, but the message gives 11, where its list
// opens.
INSTANTIATE_TEST_SUITE_P(
    Cases, TipsFileErrors,
    ::testing::Values(
        BadTips{"cut off", "{ \"Tips\": [\"a\",\n",
                "tips.json:2:1: bad JSON: syntax error while parsing value - unexpected end of input; "
                "expected '[', '{', or a literal"},
        BadTips{"not an object", "[\"a\"]", "tips.json:1:1: expected { \"Tips\": [ \"...\", ... ] }"},
        BadTips{"no tips member", "{}", "tips.json:1:1: missing \"Tips\""},
        BadTips{"unknown member", "{ \"Tips\": [\"a\"],\n  \"Tipz\": [] }",
                "tips.json:2:11: unknown key \"Tipz\""},
        BadTips{"tips not a list", "{ \"Tips\": \"a\" }",
                "tips.json:1:11: \"Tips\" must be an array of strings"},
        BadTips{"no tip at all", "{ \"Tips\": [] }", "tips.json:1:11: \"Tips\" needs at least one tip"},
        BadTips{"a number among the tips", "{ \"Tips\": [\"a\",\n    3] }",
                "tips.json:2:5: tip 1 is not a string"},
        BadTips{"a blank tip", "{ \"Tips\": [\"a\", \"  \"] }", "tips.json:1:17: tip 1 is empty"}),
    [](const ::testing::TestParamInfo<BadTips>& tp) {
        // GoogleTest accepts only letters, digits and underscores in these names, and they must be
        // unique within the suite. "no tips member" becomes "no_tips_member".
        std::string name;
        // The cast matters because isalnum is undefined for a negative char.
        for (const char* c = tp.param.what; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST(TipsFile, ReadsTheTipsInOrderWithCommentsAllowed) {
    TipsData data;
    std::string error;
    ASSERT_TRUE(TipsData::Parse("// loading screen\n{ \"Tips\": [\"first\", /* two */ \"second\"] }", "t",
                                data, &error))
        << error;
    EXPECT_EQ(data.Tips, (std::vector<std::string>{"first", "second"}));
}

TEST(TipsFile, AMissingResourceNamesTheFileItLookedFor) {
    AssetDatabase::SetRoot(std::filesystem::temp_directory_path().string());
    TipsData data;
    std::string error;
    EXPECT_FALSE(TipsData::Load("NoSuchTips", data, &error));
    // A file that cannot be read has no real position, so 1:1 stands in. Only part of the message
    // is compared because the temporary folder's path varies.
    EXPECT_NE(error.find("resources/NoSuchTips.json:1:1: cannot read"), std::string::npos) << error;
    AssetDatabase::SetRoot("assets");
}

TEST(TipsFile, TheShippedTipsReadAndAreEnoughToVary) {
    AssetDatabase::SetRoot(std::string(VELKOR_SOURCE_DIR) + "/assets");
    TipsData data;
    std::string error;
    ASSERT_TRUE(TipsData::Load("Tips", data, &error)) << error;
    EXPECT_GE(data.Tips.size(), 12u);
    // The limit counts bytes, so a character outside ASCII uses up more than one of the 110.
    for (const std::string& tip : data.Tips)
        EXPECT_LE(tip.size(), 110u) << "too long for the tip panel: " << tip;
    AssetDatabase::SetRoot("assets");
}

}  // namespace
