#pragma once
// Reads the project's JSON files (comments allowed) for every loader: scenes, prefabs, the build
// list, layer names, physics settings, collider meshes, materials, animators, clip libraries and
// sound recipes. Rules (docs/content-reader.md):
//   - Parsing never lets a library exception out: bad syntax, a number too large for a double
//     (1e309) and nesting deeper than kMaxDepth all become a ContentError at the offending character.
//     The depth is checked by a scan of the brackets before the parser runs, so nothing recurses
//     past kMaxDepth afterwards (copies, dumps, loaders walking the tree).
//   - Any value is located by its JSON pointer ("/objects/0/components/1/health").
//   - The checked reads look at the type before the value and reject numbers that do not fit
//     (an integer out of its range, a fraction where a whole number belongs, a float past FLT_MAX)
//     instead of wrapping or cutting them.

#include <cstddef>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/ContentError.h"

namespace velkor {

struct TextPosition {
    int line = 1;
    int column = 1;
};

class ContentReader {
   public:
    using Json = nlohmann::json;

    // Levels of arrays and objects a text may nest.
    static constexpr int kMaxDepth = 256;

    // Parses `text`; `file` names it in messages. Throws ContentError.
    static ContentReader Parse(std::string_view text, std::string file);

    // A JSON value that is not a file (an automation script's argument): no comments, the same depth
    // limit, every failure a reason ("bad JSON: ..."). nullopt and `reason` set on failure.
    static std::optional<Json> ParseValue(std::string_view text, std::string* reason = nullptr);

    [[nodiscard]] const Json& root() const { return root_; }
    [[nodiscard]] const std::string& file() const { return file_; }
    [[nodiscard]] std::string_view text() const { return text_; }

    // Where the value at `pointer` starts; the deepest existing value when the pointer goes further.
    [[nodiscard]] TextPosition Locate(std::string_view pointer) const;
    [[nodiscard]] static TextPosition Locate(std::string_view text, std::string_view pointer);
    [[nodiscard]] static TextPosition PositionOf(std::string_view text, size_t offset);

    // The error of the value at `pointer`; `path` names it in words for loaders that do so.
    [[nodiscard]] ContentError ErrorAt(std::string_view pointer, std::string reason,
                                       std::string path = {}) const;
    [[noreturn]] void Fail(std::string_view pointer, std::string reason) const;

    // Pointer of member `key` below `pointer` ("~" and "/" escaped).
    [[nodiscard]] static std::string Child(std::string_view pointer, std::string_view key);
    [[nodiscard]] static std::string Child(std::string_view pointer, size_t index);

    // Checked reads of a value at `pointer`. `what` starts the message: "name: expected a string, got 3".
    // A missing member is the caller's business: Member() tells it apart.
    [[nodiscard]] static const Json* Member(const Json& object, std::string_view key);
    const Json& Object(const Json& v, std::string_view pointer, std::string_view what) const;
    const Json& Array(const Json& v, std::string_view pointer, std::string_view what) const;
    const std::string& String(const Json& v, std::string_view pointer, std::string_view what) const;
    bool Bool(const Json& v, std::string_view pointer, std::string_view what) const;
    float Float(const Json& v, std::string_view pointer, std::string_view what) const;
    long long Integer(const Json& v, std::string_view pointer, std::string_view what, long long lo,
                      long long hi) const;
    template <typename T>
    T IntegerOf(const Json& v, std::string_view pointer, std::string_view what) const {
        return static_cast<T>(Integer(v, pointer, what, static_cast<long long>(std::numeric_limits<T>::min()),
                                      static_cast<long long>(std::numeric_limits<T>::max())));
    }

    // The same checks without a document (field conversions that report through their own error).
    // nullopt when `v` is not a whole number in [lo, hi] (2.0 counts; 2.5, 1e300 and 2^64 do not).
    [[nodiscard]] static std::optional<long long> ToInteger(const Json& v, long long lo, long long hi);
    // nullopt when `v` is not a number or lies beyond the range of a float.
    [[nodiscard]] static std::optional<float> ToFloat(const Json& v);
    // Why ToInteger refused `v`: "expected a whole number, got 2.5" or "1e10 is out of range (0..31)".
    [[nodiscard]] static std::string IntegerProblem(const Json& v, long long lo, long long hi);
    // A short rendering of a value for messages (long texts are cut).
    [[nodiscard]] static std::string Show(const Json& v);

   private:
    // NOLINTNEXTLINE(bugprone-exception-escape): clang-tidy 14 flags the defaulted members of a json holder
    ContentReader() = default;
    std::string text_;
    std::string file_;
    Json root_;
};

}  // namespace velkor
