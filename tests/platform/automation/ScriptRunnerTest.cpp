/*
 * Feeds short scripts to a ScriptRunner and checks the JSON it prints and its exit code: 0 for
 * success, 1 when an expectation fails, 2 when a line is an error. The fixture loads a Hero
 * carrying a Probe, and a Friend, into its own Runtime; scripts reach the Probe's members through
 * what its Reflect registers. Run refills lines with one object per printed line, the last of them
 * closing the run with the exit code. A failed expectation lets the script go on, while an error
 * stops it.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/automation/ScriptRunner.h"
#include "platform/core/Reflection.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/SaveStore.h"
#include "tests/platform/automation/ScriptRun.h"
#include "tests/support/ParamNames.h"

using namespace velkor;

namespace {

enum class Mood { Calm, Angry };

// A nested record, so that a target such as @Probe.stats.label has to step through one member to
// reach another.
struct Stats {
    int hits = 0;
    std::string label;
    static void Reflect(RecordBuilder<Stats>& r) {
        r.Field("hits", &Stats::hits).Field("label", &Stats::label);
    }
};

}  // namespace

// The default Mood::Calm reads as "Calm" in a script, so the names must stay in the order of the
// enumerators.
VELKOR_ENUM_NAMES(Mood, "Calm", "Angry");

namespace {

// The component the scripts act on, with one field for each kind of value they read or write.
// Tests compare against the defaults here, such as health 10, speed 1.5 and offset 1, 2, 3, so
// changing one means changing the expectations too.
class Probe : public Component {
   public:
    static inline int created = 0;
    static inline Probe* instance = nullptr;
    int health = 10;
    float speed = 1.5f;
    Vector3 offset{1, 2, 3};
    Mood mood = Mood::Calm;
    Stats stats;
    // Set from the path "/Friend" in the scene text; a script reads it back as that path, or goes
    // on through it to the object's name.
    Ref<GameObject> buddy;

    static void Reflect(TypeBuilder<Probe>& t) {
        t.Field("health", &Probe::health)
            .Field("speed", &Probe::speed)
            .Field("offset", &Probe::offset)
            .Field("mood", &Probe::mood)
            .Field("stats", &Probe::stats)
            .Field("buddy", &Probe::buddy)
            .Static("created", &Probe::created)
            .Static("instance", &Probe::instance, false)
            .StaticMethod("Twice", &Probe::Twice)
            .Method("Hurt", &Probe::Hurt);
    }
    static int Twice(int v) { return 2 * v; }
    // Returns the health left after the hit. Calls add up: from 4, Hurt(1) gives 3 and a further
    // Hurt with 2 gives 1.
    int Hurt(int amount) {
        health -= amount;
        return health;
    }
    void Awake() override {
        ++created;
        // The latest Probe to awake wins, so Probe::instance means the Hero's Probe as long as a
        // test loads no other one.
        instance = this;
    }
    // Adding zero leaves speed at 1.5 however many frames a script runs, so the comparison with
    // 1.50001 does not depend on the frame count.
    void Update() override { speed += 0.0f; }
};

class Scripts : public ::testing::Test {
   protected:
    void SetUp() override {
        TypeRegistry::Register<Probe>("Probe");
        // Preferences are reached through static calls and outlive the fixture, so they are
        // emptied here; otherwise a Coins or Name written by one test would be seen by the next.
        PlayerPrefs::ResetMemoryStore();
        // Friend stands after the Hero that refers to it, so the buddy path also covers a
        // reference to an object later in the text.
        SceneLoader::LoadTextInto(R"({ "objects": [
            { "name": "Root", "children": [ { "name": "Hero", "components": [
                { "type": "Probe", "buddy": "/Friend" } ] } ] },
            { "name": "Friend" } ] })",
                                  "test", rt.ActiveScene());
    }
    // Runs a script; returns the exit code and fills `lines` with the printed JSON objects.
    int Run(const std::string& script) { return velkor::testing::RunScript(rt, script, lines); }
    Runtime rt;
    std::vector<Json> lines;
};

TEST_F(Scripts, ReadsAndWritesEveryKindOfTarget) {
    int code = Run(R"(
get /Root/Hero:Probe.health
set @Probe.health 4
expect /Root/Hero:Probe.health == 4
expect @Probe.offset.y == 2
set @Probe.offset.z 9
expect @Probe.offset == [1, 2, 9]
expect @Probe.mood == "Calm"
set @Probe.mood "Angry"
expect @Probe.mood == "Angry"
set @Probe.stats.label "x"
expect @Probe.stats.label == "x"
expect @Probe.buddy == "/Friend"
expect @Probe.buddy.name == "Friend"
expect Probe::instance.health == 4
expect Probe::Twice(21) == 42
expect @Probe.speed == 1.50001   # floats compare within 1e-4
call @Probe.Hurt(1)
call @Probe.Hurt 2
expect @Probe.health == 1
expect #Probe == 1
expect /Root/Hero.activeSelf == true
set /Root/Hero.activeSelf false
expect #Probe == 0
expect $Missing == null
prefs set Coins int 12
expect $Coins == 12
prefs set Name string "a b"
expect $Name == "a b"
get @Probe.health
)");
    EXPECT_EQ(code, 2) << "the last @Probe needs an active Probe";
    for (const auto& l : lines) {
        // Lines printed by commands such as get or set need not carry "ok", so the check covers
        // just those that do.
        if (l.contains("ok")) {
            EXPECT_TRUE(l["ok"].get<bool>()) << l.dump();
        }
    }
    EXPECT_EQ(lines.front()["value"], 10);
    EXPECT_EQ(lines[lines.size() - 2]["line"], 30);
}

TEST_F(Scripts, QuotedPathsNameObjectsWithBlanksAndDots) {
    // Adds a second Probe beside the Hero's, so the script below names its target by path and not
    // by @Probe.
    SceneLoader::LoadTextInto(R"({ "objects": [
        { "name": "Main Camera", "children": [ { "name": "v1.2", "components": [ { "type": "Probe" } ] } ] } ] })",
                              "test", rt.ActiveScene());
    int code = Run(R"(
set "/Main Camera/v1.2":Probe.health 7
expect "/Main Camera/v1.2":Probe.health == 7
expect "/Main Camera".activeSelf == true
expect "/Main Camera/v1.2".name == "v1.2"
)");
    EXPECT_EQ(code, 0);
    // The default of true lets lines without an "ok" member pass.
    for (const auto& l : lines) EXPECT_TRUE(l.value("ok", true)) << l.dump();
    EXPECT_EQ(Run("get \"/Main Camera:Probe.health\n"), 2)
        << "an unterminated or misplaced quote is an error";
}

TEST_F(Scripts, FailedExpectationReportsBothValuesAndGivesExitCodeOne) {
    // The second expectation is met and still gets its own result line, which shows that the
    // failure before it did not end the script.
    int code = Run("expect @Probe.health == 11\nexpect @Probe.health >= 10\n");
    EXPECT_EQ(code, 1);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_FALSE(lines[0]["ok"].get<bool>());
    EXPECT_EQ(lines[0]["expected"], 11);
    EXPECT_EQ(lines[0]["actual"], 10);
    EXPECT_TRUE(lines[1]["ok"].get<bool>());
    EXPECT_EQ(lines.back()["exit"], 1);
}

// A script line that must be refused, with a piece of text that its error message has to contain.
// The rest of the message is free to change.
struct BadLine {
    const char* script;
    const char* reason;
};

class ScriptErrors : public Scripts, public ::testing::WithParamInterface<BadLine> {};

TEST_P(ScriptErrors, StopWithExitCodeTwoAndTheLineNumber) {
    int code = Run(std::string("frames 1\n") + GetParam().script + "\nframes 1\n");
    EXPECT_EQ(code, 2);
    ASSERT_GE(lines.size(), 2u);
    const Json& err = lines[1];
    ASSERT_TRUE(err.contains("error")) << err.dump();
    EXPECT_EQ(err["line"], 2);
    EXPECT_NE(err["error"].get<std::string>().find(GetParam().reason), std::string::npos) << err.dump();
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptErrors,
                         ::testing::Values(BadLine{"jump 3", "unknown command"},
                                           BadLine{"get /Nope:Probe.health", "no object"},
                                           BadLine{"get @Probe.wings", "no member"},
                                           BadLine{"get @Ghost.x", "unknown type"},
                                           BadLine{"set @Probe.health \"lots\"", "expected an integer"},
                                           BadLine{"expect @Probe.health ~ 3", "unknown comparison"},
                                           BadLine{"call @Probe.Hurt(1, 2)", "expects 1 argument"},
                                           BadLine{"frames many", "expected a frame count"}),
                         velkor::testing::Named([](const BadLine& c) { return std::string(c.script); }));

// Values that do not parse, do not fit or would run without end: each is the line's script error,
// never an exception out of the runner, a value cut to fit or a wait that does not end.
INSTANTIATE_TEST_SUITE_P(
    HostileValues, ScriptErrors,
    ::testing::Values(BadLine{"set @Probe.health 1e309", "not a JSON value"},
                      BadLine{"expect @Probe.health == -1e309", "not a JSON value"},
                      BadLine{"call @Probe.Hurt(1e309)", "bad call arguments"},
                      BadLine{"set @Probe.health \"caf\xff\"", "not a JSON value"},
                      BadLine{"prefs set Name string \"abc", "not a JSON value"},
                      BadLine{"frames 1e308", "a frame count must be from 0 to 10000000"},
                      BadLine{"frames 2.5", "whole number"},
                      BadLine{"frames -1", "a frame count must be from"},
                      BadLine{"load 99999999999999999999", "a build index must be from"},
                      BadLine{"get @Probe.offset.99999999999999999999", "a list index must be from"},
                      BadLine{"seconds 1e9", "at most 3600"}, BadLine{"seconds inf", "expected seconds"},
                      BadLine{"seconds nan", "expected seconds"},
                      BadLine{"until @Probe.health == 3 1e308", "at most 3600"},
                      BadLine{"prefs set Coins int 1e10", "an int must be from -2147483648 to 2147483647"},
                      BadLine{"prefs set Coins int 2147483648", "an int must be from"},
                      BadLine{"prefs set Coins int 1.5", "whole number"},
                      BadLine{"prefs set Speed float 1e39", "a float holds at most"},
                      BadLine{"seed 1e300", "a seed must be from 0 to 4294967295"},
                      BadLine{"seed -1", "a seed must be from"}),
    velkor::testing::Named([](const BadLine& c) { return std::string(c.script); }));

// Covers the three commands that take a JSON value from the script: set, call and expect. Each has
// to refuse the text by its depth before a recursive parser gets to see it.
TEST_F(Scripts, DeepNestingIsRefusedBeforeParsing) {
    // Deep enough to overflow the stack of a recursive parser many times over.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    for (const std::string& line :
         {"set @Probe.health " + deep, "call @Probe.Hurt(" + deep + ")", "expect @Probe.health == " + deep}) {
        EXPECT_EQ(Run(line + "\n"), 2);
        ASSERT_FALSE(lines.empty());
        // A missing "error" member reads as an empty string here, so the check fails with a
        // message and does not throw.
        EXPECT_NE(lines[0].value("error", "").find("nested deeper than 256"), std::string::npos)
            << lines[0].value("error", "");
    }
    // Nesting within the limit is an ordinary value.
    const std::string fine = std::string(256, '[') + std::string(256, ']');
    // Health is a number and never equals a list, so the comparison holds. Exit code 0 therefore
    // shows that 256 levels, exactly the limit, were parsed.
    EXPECT_EQ(Run("expect @Probe.health != " + fine + "\n"), 0);
}

TEST_F(Scripts, OutOfRangeValuesStoreNothing) {
    // The refused 1e10 stops the script but does not undo the line before it, so Coins keeps the
    // 7.
    EXPECT_EQ(Run("prefs set Coins int 7\nprefs set Coins int 1e10\n"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 7);
    // Both ends of the int range are accepted, and the later write is the one that remains.
    EXPECT_EQ(Run("prefs set Coins int -2147483648\nprefs set Coins int 2147483647\n"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 2147483647);
}

// Every line printed is JSON that parses, whatever bytes the script, the store or a name holds:
// the fixture's Run parses each line, and would throw on one that is not.
TEST_F(Scripts, BytesThatAreNotUtf8PrintAsReplacements) {
    // 0xff never occurs in UTF-8, and 0xc3 opens a two-byte sequence that is not finished here.
    // Each becomes one U+FFFD, the bytes EF BF BD, which is why two replacements are expected in
    // the output.
    const std::string bad = "ab\xff\xc3";
    EXPECT_EQ(Run("prefs set Name string " + bad + "\nget $Name\n"), 0);
    EXPECT_EQ(PlayerPrefs::GetString("Name"), bad) << "stored as given";
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1]["value"], "ab\xEF\xBF\xBD\xEF\xBF\xBD");

    // An error line repeats the command it stopped at, so bad bytes in a path have to be replaced
    // there as well.
    EXPECT_EQ(Run("get /No" + bad + "pe\n"), 2);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0]["error"].get<std::string>().find("no object"), std::string::npos);
    EXPECT_NE(lines[0]["command"].get<std::string>().find("\xEF\xBF\xBD"), std::string::npos);

    // Gives the first root object a name with the same bytes, so that tree and find have to print
    // it.
    rt.ActiveScene()->GetRootGameObjects().front()->set_name("R" + bad);
    EXPECT_EQ(Run("prefs set Name string " + bad + "\ntree\nfind R" + bad + "\nexpect $Name < 3\n"), 2);
    ASSERT_EQ(lines.size(), 5u) << "prefs, tree, find, the comparison error, done";
    // One match means that the search compares the raw bytes; the replacement is made for
    // printing.
    EXPECT_EQ(lines[2]["paths"].size(), 1u);
    // The stored name is text and 3 is a number, so the ordering comparison is an error and the
    // exit code is 2, not 1.
    EXPECT_NE(lines[3]["error"].get<std::string>().find("cannot compare"), std::string::npos);
}

TEST_F(Scripts, PrefsSetSaysWhenTheStoreDidNotKeepTheWrite) {
    EXPECT_EQ(Run("prefs set Coins int 3\n"), 0);
    EXPECT_FALSE(lines[0].contains("saved")) << "the memory store of the tests keeps its writes";
    // Swallows whatever SaveStore reports until the sink is replaced after the block.
    SaveStore::SetMessageSink([](const std::string&) {});
    {
        SaveStore fallBack("/proc/velkor-no-such-place");  // cannot be made: memory, not kept
        PlayerPrefs::Install(&fallBack);
        EXPECT_EQ(Run("prefs set Coins int 4\n"), 0);
        // Install was given the address of a local, so the store is taken out again before the
        // block destroys it.
        PlayerPrefs::Install(nullptr);
    }
    SaveStore::SetMessageSink({});
    // These lines come from the Run inside the block. The value is reported as set, and "saved" is
    // false because the store did not keep it.
    EXPECT_EQ(lines[0]["value"], 4);
    EXPECT_EQ(lines[0]["saved"], false);
}

TEST_F(Scripts, JsonErrorsOfALayersCommandAreScriptErrors) {
    // Registration does not belong to one runner: each Run below builds a new ScriptRunner and
    // still finds the command.
    ScriptRunner::RegisterCommand("parse", [](ScriptRunner&, const std::vector<std::string>& args) -> Json {
        // Parses and converts on its own, as a layer's command may.
        return {{"cmd", "parse"}, {"n", Json::parse(args.at(0)).get<int>()}};
    });
    // The first two fail while parsing or converting the argument. The last has no argument, so
    // args.at(0) throws std::out_of_range, which must end as a script error too.
    for (const char* line : {"parse \"abc", "parse \"text\"", "parse"}) {
        EXPECT_EQ(Run(std::string(line) + "\nframes 1\n"), 2) << line;
        // The two lines are the error and the closing one; the frames command after the bad line
        // printed nothing because the script had stopped.
        ASSERT_EQ(lines.size(), 2u) << line;
        EXPECT_TRUE(lines[0].contains("error")) << lines[0].dump();
        EXPECT_EQ(lines[0]["line"], 1);
    }
    EXPECT_EQ(Run("parse 4\n"), 0);
    EXPECT_EQ(lines[0]["n"], 4);
}

TEST_F(Scripts, UntilRunsFramesUntilTheConditionHoldsOrTimeRunsOut) {
    // The first condition holds from the start, as health is 10. Nothing brings health to 3, so
    // the second gives up after 0.5 seconds and counts as a failed expectation, hence exit code 1.
    int code = Run("until @Probe.health == 10 1\nuntil @Probe.health == 3 0.5\n");
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(lines[0]["ok"].get<bool>());
    EXPECT_FALSE(lines[1]["ok"].get<bool>());
    // Waiting goes on in whole frames, so the time waited may differ a little from the limit.
    EXPECT_NEAR(lines[1]["waited"].get<double>(), 0.5, 0.05);
}

TEST_F(Scripts, SecondsAdvanceRealTime) {
    // The clock is static and may have run already, so the test measures a difference.
    const double before = Time::realtimeSinceStartup;
    EXPECT_EQ(Run("seconds 2\n"), 0);
    EXPECT_NEAR(Time::realtimeSinceStartup - before, 2.0, 0.05);
}

}  // namespace
