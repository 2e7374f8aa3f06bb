/*
 * Joins file, position, path and reason into the text of the exception, and keeps each of them as
 * a field.
 */
#include "platform/core/ContentError.h"

#include <utility>

namespace velkor {

namespace {
std::string Compose(const std::string& file, int line, int column, const std::string& path,
                    const std::string& reason) {
    std::string out = file;
    if (line > 0) out += ":" + std::to_string(line) + ":" + std::to_string(column);
    out += ": ";
    if (!path.empty()) out += path + ": ";
    return out + reason;
}
}  // namespace

// The base class is initialised first, so Compose reads the parameters before the members move out
// of them.
ContentError::ContentError(std::string file_, int line_, int column_, std::string reason_, std::string path_)
    : std::runtime_error(Compose(file_, line_, column_, path_, reason_)),
      file(std::move(file_)),
      line(line_),
      column(column_),
      path(std::move(path_)),
      reason(std::move(reason_)) {}

}  // namespace velkor
