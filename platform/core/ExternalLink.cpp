/*
 * Checks a link, records it, then starts the opener as a child process without waiting for it.
 * Process ids are kept so that a later Open or Reset can collect the children that have exited.
 * Browser builds open a tab instead and start no process.
 */
#include "platform/core/ExternalLink.h"

#include <spawn.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <sys/wait.h>

#include <cstring>

#include "platform/core/Debug.h"

extern char** environ;

namespace velkor {

namespace {

std::vector<std::string>& History() {
    static std::vector<std::string> h;
    return h;
}

std::vector<pid_t>& Children() {
    static std::vector<pid_t> c;
    return c;
}

// Openers hand the link to a browser and exit; collect them so none is left a zombie.
void ReapChildren() {
    // With WNOHANG, waitpid gives 0 while the child still runs, which keeps the entry; its pid
    // once collected, or -1 on error, drops it.
    std::erase_if(Children(), [](pid_t pid) {
        int status = 0;
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

}  // namespace

bool ExternalLink::Open(const std::string& url) {
    if (url.empty()) {
        Debug::LogOnce(LogLevel::Warning, "ExternalLink: an empty link is not opened");
        return false;
    }
    // Unsigned, so UTF-8 bytes above 0x7f do not turn negative and fall below 0x20.
    for (unsigned char c : url) {
        if (c < 0x20 || c == 0x7f) {
            Debug::LogOnce(LogLevel::Warning, "ExternalLink: a link with control characters is not opened");
            return false;
        }
    }
    // Recorded before the start is tried, so a link whose opener fails still shows in opened().
    History().push_back(url);
    if (!spawnEnabled) return true;
#ifdef __EMSCRIPTEN__
    // In the browser the page opens the link in a new tab.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
    return true;
#endif
    ReapChildren();
    std::string program = opener;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // The error number is the return value, not errno, hence strerror(rc).
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Debug::LogOnce(LogLevel::Warning, "ExternalLink: cannot start " + opener + " (" + std::strerror(rc) +
                                              "); links are not opened");
        return false;
    }
    Children().push_back(pid);
    return true;
}

const std::vector<std::string>& ExternalLink::opened() {
    return History();
}

void ExternalLink::Reset() {
    History().clear();
    ReapChildren();
}

}  // namespace velkor
