#pragma once
// Runs a script in a test: a ScriptRunner that steps the test's runtime headless, its printed lines
// parsed back (a line that is not JSON throws, so every test also checks the output is JSON).

#include <sstream>
#include <string>
#include <vector>

#include "platform/automation/ScriptRunner.h"
#include "platform/core/Runtime.h"
#include "platform/core/Value.h"

namespace velkor::testing {

// Returns the runner's exit code; `lines` holds what it printed, one JSON object a line.
inline int RunScript(Runtime& rt, const std::string& script, std::vector<Json>& lines) {
    std::istringstream in(script);
    std::ostringstream out;
    ScriptRunner runner(out, [&rt] { rt.StepHeadless(); });
    const int code = runner.Run(in);
    lines.clear();
    std::istringstream printed(out.str());
    std::string line;
    while (std::getline(printed, line)) lines.push_back(Json::parse(line));
    return code;
}

}  // namespace velkor::testing
