#pragma once
// Runs automation scripts: one command per line, JSON lines out. Exit code 0 when every expectation
// held, 1 when one failed, 2 for a script error (unknown command or target), which stops the script.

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

    // `stepFrame` runs one frame of the game loop.
    ScriptRunner(std::ostream& out, std::function<void()> stepFrame);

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

private:
    Json Execute(const std::string& name, const std::vector<std::string>& args, int line);
    bool Compare(const Json& actual, const std::string& op, const Json& expected) const;

    std::ostream& out_;
    std::function<void()> stepFrame_;
    int failed_ = 0;
    int expectations_ = 0;
    bool scriptError_ = false;
    bool quit_ = false;
};

// Splits a command line into words; a JSON value (string, list, object) stays one word.
std::vector<std::string> SplitCommandLine(const std::string& line);

}  // namespace velkor
