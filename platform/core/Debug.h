#pragma once
// The runtime's log. Lines go to stderr and to an in-memory record the automation runner reads.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velkor {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Debug {
   public:
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);
    // Logs a line only the first time this exact text is seen (data errors that repeat every frame).
    static void LogOnce(LogLevel level, std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Lines written since the last call.
    [[nodiscard]] static std::vector<LogLine> TakeLines();
    // Echo to stderr (on by default; quiet in unit tests and scripts that read the log themselves).
    static void SetEcho(bool echo);
    static void Reset();
};

}  // namespace velkor
