#include "platform/automation/ScriptValue.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace velkor {

int ScriptValue::Depth(const std::string& text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

bool ScriptValue::IsDigits(const std::string& word) {
    return !word.empty() &&
           std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

Json ScriptValue::Parse(const std::string& word) {
    if (Depth(word) > kMaxDepth)
        throw ValueError("a JSON value nested deeper than " + std::to_string(kMaxDepth) + " levels");
    try {
        return Json::parse(word);
    } catch (const Json::exception& e) {
        // parse_error for bad text, out_of_range for numbers such as 1e309.
        std::string reason = e.what();
        if (const size_t at = reason.find("] "); at != std::string::npos) reason.erase(0, at + 2);
        throw ValueError("not a JSON value: " + word + " (" + reason + ")");
    }
}

std::string ScriptValue::ParseString(const std::string& word, const char* what) {
    Json j = Parse(word);
    if (!j.is_string()) throw ValueError(std::string("expected ") + what + " as a string, got " + word);
    return j.get<std::string>();
}

double ScriptValue::Number(const std::string& word, const char* what) {
    // strtod instead of stod: no exception, and ERANGE tells an overflow from a real number.
    const char* begin = word.c_str();
    char* end = nullptr;
    errno = 0;
    const double d = word.empty() || std::isspace(static_cast<unsigned char>(word.front()))
                         ? 0.0
                         : std::strtod(begin, &end);
    const bool whole = end != nullptr && end == begin + word.size() && !word.empty();
    if (!whole || !std::isfinite(d) || (errno == ERANGE && std::fabs(d) > 1.0))
        throw ValueError(std::string("expected ") + what + ", got \"" + word + "\"");
    return d;
}

long long ScriptValue::Integer(const std::string& word, const char* what, long long min, long long max) {
    const double d = Number(word, what);
    if (d != std::floor(d))
        throw ValueError(std::string("expected ") + what + " (a whole number), got " + word);
    // Compared as doubles before the cast: casting a double beyond the target's range is undefined.
    // The bounds are exact as doubles (within 2^53), so nothing near them rounds across.
    if (d < static_cast<double>(min) || d > static_cast<double>(max))
        throw ValueError(std::string(what) + " must be from " + std::to_string(min) + " to " +
                         std::to_string(max) + ", got " + word);
    return static_cast<long long>(d);
}

std::string ScriptValue::Dump(const Json& j) noexcept {
    try {
        return j.dump(-1, ' ', false, Json::error_handler_t::replace);
    } catch (...) {
        // Only an allocation failure gets here.
        return "{\"error\":\"unprintable value\"}";
    }
}

}  // namespace velkor
