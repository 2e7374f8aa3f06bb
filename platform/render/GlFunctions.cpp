/*
 * Expands the shared entry-point list into one lookup per row, storing each pointer and gathering
 * every failed name.
 */
#include "platform/render/GlFunctions.h"

namespace velkor::gl {

bool LoadFunctions(Functions& fns, ProcLoader load, std::string* missing) {
    bool ok = true;
    std::string absent;
#define VELKOR_GL_LOAD(type, name)                            \
    fns.name = reinterpret_cast<type>(load("gl" #name));      \
    if (!fns.name) {                                          \
        ok = false;                                           \
        absent += absent.empty() ? "gl" #name : ", gl" #name; \
    }
    // A failed lookup does not stop the run, so the message names all the gaps at once.
    VELKOR_GL_FUNCTIONS(VELKOR_GL_LOAD)
#undef VELKOR_GL_LOAD
    if (missing) *missing = absent;
    return ok;
}

}  // namespace velkor::gl
