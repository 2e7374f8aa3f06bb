#pragma once
// The "Tips" text resource of the loading screen: a JSON object with one member, "Tips", an array of
// at least one string (comments allowed). assets/resources/Tips.json is the shipped one.

#include <string>
#include <string_view>
#include <vector>

struct TipsData {
    std::vector<std::string> Tips;

    // The asset that holds the text resource `name` ("Tips" -> "resources/Tips.json").
    [[nodiscard]] static std::string ResourcePath(std::string_view name);

    // Reads `text` into `out`. On a bad text `out` is left as it was and *error reads
    // "file:line:column: reason", `file` naming the text.
    static bool Parse(std::string_view text, const std::string& file, TipsData& out, std::string* error);
    // Reads the text resource `name` from the assets; the same errors, or the file that cannot be read.
    static bool Load(std::string_view name, TipsData& out, std::string* error);
};
