/*
 * Log lines pass through Write, which echoes them to stderr while echo is on and appends them to
 * one in-memory record. TakeLines hands that record over and leaves it empty. The texts LogOnce
 * has seen are kept apart from it, so taking the lines does not let them be logged again; Reset
 * does.
 */
#include "platform/core/Debug.h"

#include <cstdio>
#include <set>

namespace velkor {

namespace {
std::vector<LogLine> gLines;
std::set<std::string, std::less<>> gOnce;
bool gEcho = true;
constexpr size_t kMaxKept = 10000;
}  // namespace

void Debug::Write(LogLevel level, std::string_view text) {
    if (gEcho) {
        const char* prefix = level == LogLevel::Error     ? "error: "
                             : level == LogLevel::Warning ? "warning: "
                                                          : "";
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
    }
    // At 10000 lines the oldest 5000 go in one erase, so the survivors are shifted once per 5000
    // writes, not on each.
    if (gLines.size() >= kMaxKept) gLines.erase(gLines.begin(), gLines.begin() + kMaxKept / 2);
    gLines.push_back({level, std::string(text)});
}

void Debug::Log(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Debug::LogWarning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Debug::LogError(std::string_view text) {
    Write(LogLevel::Error, text);
}

// The text alone is the key: a repeat at another level is dropped too.
void Debug::LogOnce(LogLevel level, std::string_view text) {
    if (gOnce.find(text) != gOnce.end()) return;
    gOnce.emplace(text);
    Write(level, text);
}

std::vector<LogLine> Debug::TakeLines() {
    std::vector<LogLine> out;
    out.swap(gLines);
    return out;
}

void Debug::SetEcho(bool echo) {
    gEcho = echo;
}

void Debug::Reset() {
    gLines.clear();
    gOnce.clear();
}

}  // namespace velkor
