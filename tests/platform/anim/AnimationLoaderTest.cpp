/*
 * Feeds controller and clip-library text to the loader and checks both the data it builds and the
 * errors it reports. Most cases start from one valid controller, kMelee, and swap a single piece
 * of it, so a failure can come only from that piece. Syntax errors are checked by exact line and
 * column, while data errors are checked by JSON path, reason and line. Expected positions in
 * edited text are computed from that text with LineOf and PositionOf, so they follow changes to
 * the fixture.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/anim/AnimationLoader.h"
#include "tests/platform/anim/AnimTestSupport.h"

namespace velkor::anim {
namespace {

using test::LineOf;
using test::Replace;

// "line:column" of the first occurrence of `needle`, both 1-based.
std::string PositionOf(std::string_view text, std::string_view needle) {
    // The column is the distance from the newline before the match, which works as column 0. In
    // "{\n  \"a\"" the quote is at index 4 and the newline at index 1, giving column 3. On the
    // first line there is no newline, so the index plus one is used.
    size_t at = text.find(needle);
    size_t lineStart = text.rfind('\n', at);
    size_t column = lineStart == std::string_view::npos ? at + 1 : at - lineStart;
    return std::to_string(LineOf(text, needle)) + ":" + std::to_string(column);
}

// The data error cases replace exact substrings of this text, and Replace takes the first match,
// so spacing and the order of entries matter here. The comments are part of the test: the loader
// has to accept both styles. Attack's events are listed late one first, with one time in seconds
// and one normalised, to exercise sorting and conversion.
constexpr const char* kMelee = R"({
  // enemy melee controller
  "parameters": [
    {"name": "walking", "type": "bool"},
    {"name": "attack", "type": "trigger"},
    {"name": "Shoot", "type": "int", "default": 2},
    {"name": "RunSpeed", "type": "float", "default": 1.5}
  ],
  "clips": {"shared": {"length": 0.5, "loop": true}},
  "layers": [
    {
      "name": "Base Layer",
      "defaultState": "Walk",
      "states": [
        {"name": "Idle", "clip": {"length": 1, "loop": true}, "behaviours": ["IdleHook", "Second"],
         "transitions": [{"destination": "Walk", "conditions": [{"parameter": "walking", "mode": "If"}]}]},
        {"name": "Walk", "clip": "shared", "speedParameter": "RunSpeed", "speed": 2,
         "transitions": [{"destination": "Idle", "conditions": [{"parameter": "walking", "mode": "IfNot"}]}]},
        /* the swing */
        {"name": "Attack", "clip": {"length": 2, "events": [
            {"time": 1.5, "method": "Late", "float": 0.5},
            {"normalizedTime": 0.25, "method": "AttackEvent", "int": 3}]},
         "behaviours": ["AttackHook"],
         "transitions": [{"destination": "Idle", "hasExitTime": true, "exitTime": 0.9, "duration": 0.1}]}
      ],
      "anyState": [{"destination": "Attack", "conditions": [{"parameter": "attack", "mode": "If"}]}]
    }
  ]
})";

TEST(AnimationLoaderTest, ReadsEveryPartOfAController) {
    ControllerLoadResult r = AnimationLoader::ParseController(kMelee, "animators/enemy_melee.json");
    ASSERT_TRUE(r.ok()) << r.Message();
    const AnimatorController& c = *r.controller;
    EXPECT_EQ(c.file, "animators/enemy_melee.json");
    ASSERT_EQ(c.parameters.size(), 4u);
    EXPECT_EQ(c.parameters[1].type, ParameterType::Trigger);
    EXPECT_EQ(c.parameters[2].defaultInt, 2);
    EXPECT_FLOAT_EQ(c.parameters[3].defaultFloat, 1.5f);

    ASSERT_EQ(c.layers.size(), 1u);
    const AnimatorLayer& layer = c.layers[0];
    // Names are resolved to indices at load time. "Walk" is the second state, so the default is 1,
    // which also differs from the first state that a loader ignoring the field might pick.
    EXPECT_EQ(layer.defaultState, 1);
    ASSERT_EQ(layer.states.size(), 3u);
    const AnimatorState& walk = layer.states[1];
    // Walk names "shared" instead of holding a clip of its own, and the state ends up with that
    // clip's data: 0.5 s, looping.
    EXPECT_FLOAT_EQ(walk.clip.length, 0.5f);
    EXPECT_TRUE(walk.clip.loop);
    // An index into the parameter list: RunSpeed is the fourth entry, so 3. The fixed speed of 2
    // is kept beside it, not replaced by it.
    EXPECT_EQ(walk.speedParameter, 3);
    EXPECT_FLOAT_EQ(walk.speed, 2.0f);
    EXPECT_EQ(walk.fullPath, "Base Layer.Walk");

    const AnimatorState& attack = layer.states[2];
    ASSERT_EQ(attack.clip.events.size(), 2u);
    // Sorted by time; the normalised time became seconds.
    EXPECT_EQ(attack.clip.events[0].method, "AttackEvent");
    // 0.25 of the 2 s clip is 0.5 s, which moves this event ahead of Late at 1.5 s although the
    // file lists it second.
    EXPECT_FLOAT_EQ(attack.clip.events[0].time, 0.5f);
    EXPECT_EQ(attack.clip.events[0].argument, EventArgument::Int(3));
    EXPECT_EQ(attack.clip.events[1].argument, EventArgument::Float(0.5f));
    ASSERT_EQ(attack.transitions.size(), 1u);
    EXPECT_TRUE(attack.transitions[0].hasExitTime);
    EXPECT_FLOAT_EQ(attack.transitions[0].exitTime, 0.9f);
    // The transition's "Idle" became index 0 in the same layer.
    EXPECT_EQ(attack.transitions[0].destination, 0);

    // Hook ids are unique over the controller.
    EXPECT_EQ(c.HookCount(), 3);
    // Ids are handed out in file order across the states: IdleHook 0, Second 1, then AttackHook 2,
    // because Walk has no behaviours.
    EXPECT_EQ(layer.states[0].hooks[1].className, "Second");
    EXPECT_EQ(layer.states[0].hooks[1].id, 1);
    EXPECT_EQ(attack.hooks[0].id, 2);
    ASSERT_EQ(layer.anyStateTransitions.size(), 1u);
    EXPECT_EQ(layer.anyStateTransitions[0].conditions[0].mode, ConditionMode::If);
}

// Keeps the format document honest: its examples are parsed by the real loader, so a format change
// that leaves the document behind fails here.
TEST(AnimationLoaderTest, TheDocumentedExamplesLoad) {
    std::ifstream in(std::string(VELKOR_SOURCE_DIR) + "/docs/animator-format.md");
    ASSERT_TRUE(in) << "docs/animator-format.md is missing";
    std::stringstream s;
    s << in.rdbuf();
    std::string doc = s.str();
    std::vector<std::string> blocks;
    for (size_t at = doc.find("```json\n"); at != std::string::npos; at = doc.find("```json\n", at)) {
        // The opening fence with "json" and its newline is 8 characters, so the block's text
        // starts right after it.
        size_t start = at + 8;
        size_t end = doc.find("```", start);
        blocks.push_back(doc.substr(start, end - start));
        // Moves past the closing fence, so the loop's next search cannot find the same block
        // again.
        at = end + 3;
    }
    // The order in the document matters: the first block is read as a controller, the second as a
    // clip library. Adding another JSON example there means changing this test too.
    ASSERT_EQ(blocks.size(), 2u);
    ControllerLoadResult controller = AnimationLoader::ParseController(blocks[0], "docs example");
    EXPECT_TRUE(controller.ok()) << controller.Message();
    ClipLibraryLoadResult library = AnimationLoader::ParseClipLibrary(blocks[1], "docs example");
    EXPECT_TRUE(library.ok()) << library.Message();
}

// ---- syntax errors ----

struct SyntaxCase {
    const char* name;
    const char* text;
    int line;
    int column;
    const char* reasonPart;
};

class SyntaxErrorTest : public ::testing::TestWithParam<SyntaxCase> {};

TEST_P(SyntaxErrorTest, NamesFileLineAndColumn) {
    const SyntaxCase& c = GetParam();
    ControllerLoadResult r = AnimationLoader::ParseController(c.text, "animators/broken.json");
    ASSERT_FALSE(r.ok());
    // The text cannot be read beyond the first syntax error, so there is exactly one, unlike data
    // errors, which are collected.
    ASSERT_EQ(r.errors.size(), 1u);
    const AnimationLoadError& e = r.errors[0];
    EXPECT_EQ(e.file, "animators/broken.json");
    EXPECT_EQ(e.line, c.line) << r.Message();
    EXPECT_EQ(e.column, c.column) << r.Message();
    EXPECT_NE(e.reason.find(c.reasonPart), std::string::npos) << e.reason;
    EXPECT_EQ(e.reason.find("json.exception"), std::string::npos) << "the library's prefix is dropped";
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the message begins with "file:line:column: ".
    EXPECT_EQ(
        r.Message().rfind(
            "animators/broken.json:" + std::to_string(c.line) + ":" + std::to_string(c.column) + ": ", 0),
        0u)
        << r.Message();
}

INSTANTIATE_TEST_SUITE_P(
    Broken, SyntaxErrorTest,
    ::testing::Values(
        // The parser stops at the '}' after the stray comma: line 3, column 21.
        SyntaxCase{"TrailingComma", "{\n  \"layers\": [\n    {\"name\": \"Base\",}\n  ]\n}", 3, 21,
                   "unexpected '}'"},
        SyntaxCase{"MissingColonAfterComment", "{\n  // a comment\n  /* and\n  another */ \"layers\" []\n}",
                   4, 23, "unexpected '['"},
        SyntaxCase{"Unterminated", "{\n  \"layers\": [\n", 3, 1, "unexpected end of input"},
        SyntaxCase{"BadLiteral", "{\"layers\": [tru]}", 1, 16, "invalid literal"}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- data errors ----

struct DataCase {
    const char* name;
    // Only the first occurrence is replaced, so this has to be long enough to pick the right
    // place: "destination": "Idle" alone would hit Walk's transition, and adding "hasExitTime"
    // selects Attack's.
    const char* from;  // text in kMelee to replace
    const char* to;
    const char* path;    // expected JSON path
    const char* reason;  // expected part of the reason
    // The first match counts here too. IfOnAnInt includes the mode, since "Shoot" alone would be
    // found earlier, in the parameter list.
    const char* lineOf;  // the error's line is the line of this text in the changed file
};

class DataErrorTest : public ::testing::TestWithParam<DataCase> {};

TEST_P(DataErrorTest, NamesTheJsonPathAndLine) {
    const DataCase& c = GetParam();
    std::string text = Replace(kMelee, c.from, c.to);
    ControllerLoadResult r = AnimationLoader::ParseController(text, "animators/enemy_melee.json");
    ASSERT_FALSE(r.ok());
    // A data error yields no controller at all, not one with the bad part left out.
    ASSERT_FALSE(r.controller);
    // One edit gives one error, so a mistake must not set off follow-up errors elsewhere.
    ASSERT_EQ(r.errors.size(), 1u) << r.Message();
    const AnimationLoadError& e = r.errors[0];
    EXPECT_EQ(e.path, c.path) << r.Message();
    EXPECT_NE(e.reason.find(c.reason), std::string::npos) << r.Message();
    EXPECT_EQ(e.line, LineOf(text, c.lineOf)) << r.Message();
    EXPECT_NE(r.Message().find(std::string(c.path) + ": "), std::string::npos);
}

// Paths use the order in the file, not the sorted order: Late is events[0] although it plays
// second. A missing value is reported at the object that lacks it, so a clip without a length
// gives "clip", while a length of 0 gives "clip.length". DuplicateState puts a second Idle in
// place of the comment before Attack, and the later one, states[2], is at fault.
// ExitTimeOnAnyState shows that a field valid on a state's transition is unknown on an any-state
// one.
INSTANTIATE_TEST_SUITE_P(
    Semantic, DataErrorTest,
    ::testing::Values(
        DataCase{"UnknownDestination", R"("destination": "Idle", "hasExitTime")",
                 R"("destination": "Atack", "hasExitTime")", "layers[0].states[2].transitions[0]",
                 "unknown state \"Atack\"", "\"Atack\""},
        DataCase{"UnknownConditionParameter", R"("parameter": "walking", "mode": "IfNot")",
                 R"("parameter": "walk", "mode": "IfNot")",
                 "layers[0].states[1].transitions[0].conditions[0]", "unknown parameter \"walk\"",
                 "\"walk\""},
        DataCase{"IfOnAnInt", R"("parameter": "walking", "mode": "If")",
                 R"("parameter": "Shoot", "mode": "If")", "layers[0].states[0].transitions[0].conditions[0]",
                 "If does not fit int parameter \"Shoot\"", "\"Shoot\", \"mode\": \"If\""},
        DataCase{"GreaterOnABool", R"("parameter": "walking", "mode": "If")",
                 R"("parameter": "walking", "mode": "Greater", "threshold": 1)",
                 "layers[0].states[0].transitions[0].conditions[0]", "Greater does not fit bool",
                 "\"Greater\""},
        DataCase{"FractionForAnInt", R"("parameter": "walking", "mode": "If")",
                 R"("parameter": "Shoot", "mode": "Equals", "threshold": 2.75)",
                 "layers[0].states[0].transitions[0].conditions[0].threshold", "whole number", "2.75"},
        DataCase{"IntWithoutThreshold", R"("parameter": "walking", "mode": "If")",
                 R"("parameter": "Shoot", "mode": "Less")",
                 "layers[0].states[0].transitions[0].conditions[0]", "missing threshold", "\"Less\""},
        DataCase{"MissingClipLength", R"({"length": 1, "loop": true})", R"({"loop": true})",
                 "layers[0].states[0].clip", "missing clip length", "{\"loop\": true}"},
        DataCase{"ZeroClipLength", R"({"length": 1, "loop": true})", R"({"length": 0, "loop": true})",
                 "layers[0].states[0].clip.length", "above 0", "{\"length\": 0, \"loop\": true}"},
        DataCase{"UnknownClipName", R"("clip": "shared")", R"("clip": "shraed")", "layers[0].states[1].clip",
                 "unknown clip \"shraed\"", "shraed"},
        DataCase{"MisspeltField", R"("exitTime": 0.9)", R"("exitTme": 0.9)",
                 "layers[0].states[2].transitions[0].exitTme", "unknown field \"exitTme\"", "exitTme"},
        DataCase{"UnknownDefaultState", R"("defaultState": "Walk")", R"("defaultState": "Run")",
                 "layers[0].defaultState", "unknown state \"Run\"", "\"Run\""},
        DataCase{"SpeedParameterNotFloat", R"("speedParameter": "RunSpeed")", R"("speedParameter": "Shoot")",
                 "layers[0].states[1].speedParameter", "must be a float", "\"speedParameter\""},
        DataCase{"NeitherConditionsNorExitTime", R"("hasExitTime": true, "exitTime": 0.9, )", "",
                 "layers[0].states[2].transitions[0]", "needs conditions or an exit time",
                 "\"duration\": 0.1"},
        DataCase{"EventOutsideClip", R"({"time": 1.5, "method": "Late")", R"({"time": 2.5, "method": "Late")",
                 "layers[0].states[2].clip.events[0]", "outside the clip", "2.5"},
        DataCase{"EventWithTwoArguments", R"("int": 3})", R"("int": 3, "string": "x"})",
                 "layers[0].states[2].clip.events[1]", "at most one argument", "\"normalizedTime\": 0.25"},
        DataCase{"DuplicateState", "/* the swing */", R"({"name": "Idle", "clip": {"length": 1}},)",
                 "layers[0].states[2]", "duplicate state \"Idle\"",
                 "{\"name\": \"Idle\", \"clip\": {\"length\": 1}}"},
        DataCase{"UnknownParameterType", R"("type": "int")", R"("type": "integer")", "parameters[2]",
                 "unknown parameter type \"integer\"", "integer"},
        DataCase{"WrongDefaultType", R"("default": 2})", R"("default": true})", "parameters[2].default",
                 "whole number", "\"default\": true"},
        DataCase{"ExitTimeOnAnyState", R"({"destination": "Attack", "conditions")",
                 R"({"destination": "Attack", "hasExitTime": true, "conditions")",
                 "layers[0].anyState[0].hasExitTime", "unknown field",
                 "\"hasExitTime\": true, \"conditions\""}),
    [](const auto& p) { return std::string(p.param.name); });

// Two unrelated mistakes have to be reported by a single load, so a user can correct both at once.
TEST(AnimationLoaderTest, ReportsEveryDataErrorWithTheExactMessage) {
    std::string text = Replace(Replace(kMelee, R"("destination": "Idle", "hasExitTime")",
                                       R"("destination": "Atack", "hasExitTime")"),
                               R"({"length": 1, "loop": true})", R"({"loop": true})");
    ControllerLoadResult r = AnimationLoader::ParseController(text, "animators/enemy_melee.json");
    // The errors are expected in file order, Idle's clip before Attack's transition, although the
    // edits were applied the other way round.
    ASSERT_EQ(r.errors.size(), 2u);
    // Positions point at the value at fault: the clip, and the destination's string.
    EXPECT_EQ(r.errors[0].Message(), "animators/enemy_melee.json:" + PositionOf(text, "{\"loop\": true}") +
                                         ": layers[0].states[0].clip: missing clip length");
    EXPECT_EQ(r.errors[1].Message(), "animators/enemy_melee.json:" + PositionOf(text, "\"Atack\"") +
                                         ": layers[0].states[2].transitions[0]: unknown state \"Atack\"");
}

TEST(AnimationLoaderTest, MissingFileIsAnError) {
    // The first argument is the path to open and the second is the name shown in messages. No text
    // was read, so the message carries no line or column.
    ControllerLoadResult r = AnimationLoader::LoadController("/nonexistent/x.json", "animators/x.json");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.Message(), "animators/x.json: cannot read the file");
}

TEST(AnimationLoaderTest, ClipLibraryAndEmbeddedClips) {
    ClipLibraryLoadResult lib = AnimationLoader::ParseClipLibrary(R"({
      "clips": {"Pulse": {"length": 0.5, "loop": true}, "Pop": {"length": 0.25}},
      "defaultClip": "Pulse", "playAutomatically": true
    })",
                                                                  "ui/badge.json");
    ASSERT_TRUE(lib.ok()) << lib.Message();
    EXPECT_EQ(lib.library->clips.size(), 2u);
    EXPECT_EQ(lib.library->defaultClip, "Pulse");
    EXPECT_TRUE(lib.library->playAutomatically);

    ClipLibraryLoadResult bad = AnimationLoader::ParseClipLibrary(R"({"clips": {"Pop": {"length": 0.25}},
      "defaultClip": "Poop"})",
                                                                  "ui/badge.json");
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.Message(), "ui/badge.json:2:22: defaultClip: unknown clip \"Poop\"");

    std::vector<AnimationLoadError> errors;
    AnimationClip clip;
    // The JSON of an embedded clip holds no name, so the caller sets it first, and parsing has to
    // leave it alone, as the last checks confirm.
    clip.name = "Highlight";
    // An already parsed value no longer knows its place in the text, so errors from ParseClip give
    // only the file and the path. The path starts with the prefix passed in and goes on from there
    // with ".events[0]".
    nlohmann::json value = nlohmann::json::parse(R"({"length": 0.3, "events": [{"time": 0.1}]})");
    EXPECT_FALSE(
        AnimationLoader::ParseClip(value, "scenes/Home.json", "objects[3].components[0].clip", clip, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Message(),
              "scenes/Home.json: objects[3].components[0].clip.events[0]: missing event method");
    // Emptied so that the valid clip starts without the earlier error in the list.
    errors.clear();
    value = nlohmann::json::parse(R"({"length": 0.3, "events": [{"time": 0.1, "method": "Ping"}]})");
    EXPECT_TRUE(AnimationLoader::ParseClip(value, "scenes/Home.json", "clip", clip, errors));
    EXPECT_EQ(clip.name, "Highlight");
    EXPECT_EQ(clip.events.size(), 1u);
}

}  // namespace
}  // namespace velkor::anim
