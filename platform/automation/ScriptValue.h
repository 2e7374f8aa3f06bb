#pragma once
// The words of a script line read as values: JSON, numbers and whole numbers, each checked before it
// is used, and JSON printed so that nothing a script reads or quotes can make the output throw.
// Every reader throws ValueError with a reason that names the word; nothing else escapes.

#include <string>

#include "platform/core/Value.h"

namespace velkor {

class ScriptValue {
   public:
    // Deeper nesting than this is refused before the parser sees it (the parser recurses).
    static constexpr int kMaxDepth = 256;

    // A JSON value: a number that a double cannot hold, text that is not UTF-8, nesting beyond
    // kMaxDepth and anything else the parser refuses are script errors.
    [[nodiscard]] static Json Parse(const std::string& word);
    // A JSON string word ("a b") as its text; `what` names it in the error.
    [[nodiscard]] static std::string ParseString(const std::string& word, const char* what);
    // A finite number.
    [[nodiscard]] static double Number(const std::string& word, const char* what);
    // A whole number within [min, max], written as digits or as a number ("3", "3.0", "1e3"); a
    // fraction or a value out of range is refused, never cut or wrapped. The bounds lie within
    // +-2^53, where doubles are exact.
    [[nodiscard]] static long long Integer(const std::string& word, const char* what, long long min,
                                           long long max);
    // True for a non-empty word of ASCII digits only (bytes above 127 are no digits in any locale).
    [[nodiscard]] static bool IsDigits(const std::string& word);
    // The deepest nesting of lists and objects in `text`, outside JSON strings.
    [[nodiscard]] static int Depth(const std::string& text);
    // One line of JSON; bytes that are not UTF-8 print as U+FFFD. Never throws.
    [[nodiscard]] static std::string Dump(const Json& j) noexcept;
};

}  // namespace velkor
