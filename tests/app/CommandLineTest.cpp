// velkor's command line and its script mode from the outside: bad values end with a message and a
// non-zero exit, never a crash, a wrapped number or a run that does not end.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Runs the velkor binary as a child process and checks only its exit code and printed text.
// RunVelkor builds a shell command, drains its output and returns both in an Outcome, which the
// tests compare with expected codes and message fragments. The refused flag combinations come from
// a parameter table, while the PortableSave tests chain several runs through directories and files
// under one temporary root. There each run depends on what the previous one left on disk, so their
// order matters.
struct Outcome {
    // Stays -1 when the process could not be started, which matches none of the exit codes the
    // tests expect.
    int exit = -1;
    std::string output;  // stdout and stderr together
};

// Both strings go through the shell unescaped. stdinText becomes printf's format inside single
// quotes, so a backslash-n written there turns into a newline, while a single quote or a percent
// sign would change the command. With an empty stdinText nothing is piped in and the child
// inherits the test's own stdin.
Outcome RunVelkor(const std::string& args, const std::string& stdinText = "") {
    std::string command =
        std::string(VELKOR_BINARY) + " --assets " VELKOR_SOURCE_DIR "/assets " + args + " 2>&1";
    // The status of a pipeline is that of its last command, so putting printf in front still
    // leaves velkor's exit code to be read.
    if (!stdinText.empty()) command = "printf '" + stdinText + "' | " + command;
    Outcome o;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return o;
    // A line longer than 511 characters arrives in several pieces, which the appending joins
    // again.
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) o.output += buffer.data();
    const int status = pclose(pipe);
    // A death by signal maps to 128 plus the signal number, as shells report it: SIGSEGV (11)
    // gives 139, so a crash cannot pass for exit code 1 or 2.
    o.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    return o;
}

struct BadFlag {
    const char* args;
    const char* message;
};

class BadFlags : public ::testing::TestWithParam<BadFlag> {};

// The message is matched as a substring, so a case needs to hold only the telling part of it.
TEST_P(BadFlags, EndWithAMessageAndExitCodeTwo) {
    ASSERT_TRUE(std::filesystem::exists(VELKOR_BINARY)) << VELKOR_BINARY;
    const Outcome o = RunVelkor(std::string("--headless ") + GetParam().args);
    EXPECT_EQ(o.exit, 2) << o.output;
    EXPECT_NE(o.output.find(GetParam().message), std::string::npos) << o.output;
}

// Several values sit just past a limit: 1000001 is one above 1e6, and 4294967296 is 2^32, which
// would wrap to seed 0 in 32 bits. Likewise 4294967297 would wrap to scene 1. The escaped quotes
// reach the shell as "" and become an empty argument.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadFlags,
    ::testing::Values(
        BadFlag{"--autoplay inf", "expects a finite number"},
        BadFlag{"--autoplay nan", "expects a finite number"}, BadFlag{"--autoplay 1e308", "at most 1e6"},
        BadFlag{"--autoplay 1000001", "at most 1e6"}, BadFlag{"--autoplay 0", "above 0"},
        BadFlag{"--seed nan --autoplay 1", "expected --seed"},
        BadFlag{"--seed 4294967296 --autoplay 1", "--seed must be from 0 to 4294967295"},
        BadFlag{"--seed 1.5 --autoplay 1", "whole number"},
        BadFlag{"--data-dir \"\" --script -", "--data-dir needs a directory"},
        BadFlag{"--scene 99999999999999999999 --autoplay 1", "no scene \"99999999999999999999\""},
        BadFlag{"--scene 4294967297 --autoplay 1", "no scene"},
        BadFlag{"--record a.replay --replay b.replay", "--record and --replay cannot be combined"},
        BadFlag{"--replay b.replay --seed 3", "cannot be combined with --seed"},
        BadFlag{"--replay b.replay --script -", "cannot be combined with --script"},
        BadFlag{"--replay b.replay --fresh-data", "cannot be combined with --fresh-data"},
        BadFlag{"--replay /nonexistent/b.replay", "/nonexistent/b.replay: cannot read the replay"},
        BadFlag{"--record \"\" --script -", "--record needs a file name"},
        BadFlag{"--record /nonexistent/a.replay --script -", "cannot write the replay /nonexistent/a.replay"},
        BadFlag{"--upgrades 7 --autoplay 1", "--upgrades must be from 1 to 6"},
        BadFlag{"--upgrades 0 --autoplay 1", "--upgrades must be from 1 to 6"},
        BadFlag{"--headless --script - --real-time", "--real-time is for a windowed --script"},
        BadFlag{"--real-time --autoplay 1", "--real-time is for a windowed --script"},
        BadFlag{"--upgrades 3 --script -", "--upgrades is for the autoplay bot"}));

TEST(ScriptMode, AMalformedQuotedFileNameIsAScriptError) {
    const std::string data = std::filesystem::temp_directory_path() / "velkor-cli-test-data";
    // printf ends the line after abc, so the script sees a file name whose opening quote is never
    // closed.
    const Outcome o = RunVelkor("--headless --data-dir " + data + " --script -", "screenshot \"abc\\n");
    EXPECT_EQ(o.exit, 2) << o.output;
    EXPECT_NE(o.output.find("\"error\":\"not a JSON value"), std::string::npos) << o.output;
    // The closing record is expected even though the script failed.
    EXPECT_NE(o.output.find("\"done\":true"), std::string::npos) << o.output;
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}

}  // namespace

// --export-save and --import-save on a real data directory: the values a script saved travel into
// another directory exactly; a bad file ends with exit code 1, names the key, and changes nothing.
class PortableSave : public ::testing::Test {
   protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("velkor-cli-save-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left, since the directory name is the
        // same on every run.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    void TearDown() override {
        // The error_code overload keeps a failed clean-up from throwing out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    // Only builds a path, for directories and files alike; nothing is created.
    std::string Dir(const std::string& name) const { return (root / name).string(); }
    // Returns an empty string when the file cannot be opened, so callers must check the content
    // before trusting a comparison.
    static std::string Read(const std::string& file) {
        std::string text;
        if (FILE* f = std::fopen(file.c_str(), "rb")) {
            std::array<char, 4096> buffer{};
            size_t n = 0;
            while ((n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0) text.append(buffer.data(), n);
            std::fclose(f);
        }
        return text;
    }
    static void Write(const std::string& file, const std::string& text) {
        FILE* f = std::fopen(file.c_str(), "wb");
        // A fatal assertion here returns from Write alone; the calling test carries on.
        ASSERT_NE(f, nullptr) << file;
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    std::filesystem::path root;
};

TEST_F(PortableSave, ASaveTravelsBetweenDataDirectoriesAndABadFileChangesNothing) {
    ASSERT_TRUE(std::filesystem::exists(VELKOR_BINARY)) << VELKOR_BINARY;
    const Outcome made = RunVelkor("--headless --data-dir " + Dir("a") + " --script -",
                                   "prefs set RudraCount int 4321\\nprefs set 2_Bought string t\\n"
                                   "prefs set SoundVolume float 0.3\\nprefs set ColourPalette int 1\\n");
    ASSERT_EQ(made.exit, 0) << made.output;
    const std::string first = Dir("first.json");
    const Outcome exported = RunVelkor("--data-dir " + Dir("a") + " --export-save " + first);
    ASSERT_EQ(exported.exit, 0) << exported.output;
    const std::string text = Read(first);
    // Finding the keys also proves the text is not empty, so the later comparisons cannot succeed
    // on two unreadable files.
    EXPECT_NE(text.find("\"RudraCount\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"2_Bought\""), std::string::npos) << text;

    const Outcome imported = RunVelkor("--data-dir " + Dir("b") + " --import-save " + first);
    ASSERT_EQ(imported.exit, 0) << imported.output;
    const std::string second = Dir("second.json");
    ASSERT_EQ(RunVelkor("--data-dir " + Dir("b") + " --export-save " + second).exit, 0);
    EXPECT_EQ(Read(second), text) << "the imported save exports to the same file";

    // A bad value: refused, named, and the save in b is as it was.
    std::string bad = text;
    const std::string good = "\"value\": 4321";
    // Guards the replace below, which would throw if the exporter spaced the value differently and
    // find returned npos.
    ASSERT_NE(bad.find(good), std::string::npos) << text;
    bad.replace(bad.find(good), good.size(), "\"value\": -5");
    Write(Dir("bad.json"), bad);
    const Outcome refused = RunVelkor("--data-dir " + Dir("b") + " --import-save " + Dir("bad.json"));
    // Refused content ends with 1, unlike the 2 given for bad flags.
    EXPECT_EQ(refused.exit, 1) << refused.output;
    EXPECT_NE(refused.output.find("key 'RudraCount': -5 is out of range"), std::string::npos)
        << refused.output;
    EXPECT_NE(refused.output.find("the save is unchanged"), std::string::npos) << refused.output;
    const std::string third = Dir("third.json");
    // Exporting b again after the refusal shows whether the failed import altered any exported
    // value.
    ASSERT_EQ(RunVelkor("--data-dir " + Dir("b") + " --export-save " + third).exit, 0);
    EXPECT_EQ(Read(third), text);
}

TEST(PortableSaveFlags, RunAlone) {
    for (const char* args : {"--export-save a.json --import-save b.json", "--export-save a.json --autoplay 1",
                             "--import-save b.json --script -"}) {
        // Adds the flags to any failure message, since the three cases share the same assertions.
        SCOPED_TRACE(args);
        const Outcome o = RunVelkor(std::string("--headless ") + args);
        EXPECT_EQ(o.exit, 2) << o.output;
        EXPECT_NE(o.output.find("each run alone"), std::string::npos) << o.output;
    }
}
