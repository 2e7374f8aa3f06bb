#pragma once
// The one error of broken content: a file, a position in it and a reason. Every loader of the
// project's JSON files reports through it (see docs/content-reader.md); its message is the usual
//   file:line:column: reason          (file: reason when the position is unknown)
//   file:line:column: path: reason    (loaders that also name the value in words, "layers[0].states[2]")

#include <stdexcept>
#include <string>

namespace velkor {

class ContentError : public std::runtime_error {
   public:
    // `line` 0 means the position is unknown (a value handed over without its text, an unreadable file).
    ContentError(std::string file, int line, int column, std::string reason, std::string path = {});

    // The whole message, as what() gives it.
    [[nodiscard]] std::string Message() const { return what(); }

    // Set once by the constructor; what() is made from them.
    std::string file;
    int line = 0;
    int column = 0;
    std::string path;
    std::string reason;
};

}  // namespace velkor
