#pragma once
// Runs automation scripts: one command per line, JSON lines out. Exit code 0 when every expectation
// held, 1 when one failed, 2 for a script error (unknown command or target, a value that does not
// parse or is out of range), which stops the script. Every command, built in or added by a layer,
// is an entry of one table of name -> handler. No input makes the runner throw or print a line that
// is not JSON: bytes that are not UTF-8 print as U+FFFD.

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Value.h"

namespace velkor {

class ScriptRunner {
   public:
    // A command added by a layer (UI input, sounds, screenshots). Arguments are the words after the
    // command name, with JSON values kept whole. Throw ValueError for a script error; return the
    // JSON object to print (null prints nothing).
    using Command = std::function<Json(ScriptRunner&, const std::vector<std::string>& args)>;

    // The most frames one `frames` command runs, and the longest wait of `seconds` and `until`.
    static constexpr long long kMaxFrames = 10'000'000;
    static constexpr double kMaxWaitSeconds = 3600.0;

    // `stepFrame` runs one frame of the game loop.
    ScriptRunner(std::ostream& out, std::function<void()> stepFrame);

    // Adds a command; a name of the built-in commands cannot be taken.
    static void RegisterCommand(const std::string& name, Command command);

    int Run(std::istream& in);
    // Runs one line (tests); returns false when the script must stop.
    bool RunLine(const std::string& line, int lineNumber);
    [[nodiscard]] int ExitCode() const;

    void StepFrames(int n);
    // Runs frames until `seconds` of real (virtual, headless) time have passed.
    void StepSeconds(double seconds);
    void Print(const Json& j);

    [[nodiscard]] int FailedExpectations() const { return failed_; }
    // Told of every line about to change the game other than by input (load, set, call, seed,
    // prefs set, ads with arguments), as written: a replay recorder keeps them, since the input
    // tables never see them.
    std::function<void(const std::string& line)> onStateCommand;
    [[nodiscard]] static bool ChangesState(const std::string& name, const std::vector<std::string>& args);
    // Counts a check made by a layer's command (the sounds heard) as an expectation, failed unless
    // `held`.
    void RecordExpectation(bool held) {
        ++expectations_;
        if (!held) ++failed_;
    }

   private:
    using Args = std::vector<std::string>;
    static std::map<std::string, Command>& Commands();

    Json Load(const Args& args);
    Json Frames(const Args& args);
    Json Seconds(const Args& args);
    Json Get(const Args& args);
    Json Set(const Args& args);
    Json Call(const Args& args);
    Json Expect(const Args& args, bool until);
    Json Prefs(const Args& args);
    Json Find(const Args& args);
    Json Tree(const Args& args);
    Json Log(const Args& args);
    Json Seed(const Args& args);
    Json Quit(const Args& args);

    bool Compare(const Json& actual, const std::string& op, const Json& expected) const;

    std::ostream& out_;
    std::function<void()> stepFrame_;
    int failed_ = 0;
    int expectations_ = 0;
    bool scriptError_ = false;
    bool quit_ = false;
    int line_ = 0;  // the line being run, for the commands that print it
};

// Splits a command line into words; a JSON value (string, list, object) stays one word.
std::vector<std::string> SplitCommandLine(const std::string& line);

}  // namespace velkor
