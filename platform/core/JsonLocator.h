#pragma once
// Finds where a value sits in a JSON text (comments allowed), for error messages that name the line
// and column of a bad value.

#include <string>
#include <string_view>

namespace velkor {

struct TextPosition {
    int line = 1;
    int column = 1;
};

class JsonLocator {
public:
    // Position of the value at a JSON pointer ("/objects/0/components/1/health"). When the pointer
    // goes deeper than the text, the position of the deepest value that exists.
    [[nodiscard]] static TextPosition Find(std::string_view text, std::string_view pointer);
    // Line and column of a byte offset.
    [[nodiscard]] static TextPosition FromOffset(std::string_view text, size_t offset);
};

}  // namespace velkor
