/*
 * Saves the shared settings on construction and puts them back on destruction, running the
 * registered restorations before the built-in ones.
 */
#include "tests/support/ProcessStateScope.h"

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"

namespace velkor::testing {

ProcessStateScope::ProcessStateScope()
    : timeScale_(Time::timeScale), targetFrameRate_(Application::targetFrameRate) {
    Debug::SetEcho(false);
    Debug::Reset();
    PlayerPrefs::Install(nullptr);
    PlayerPrefs::ResetMemoryStore();
}

ProcessStateScope::~ProcessStateScope() {
    // Newest first, so a variable kept twice ends at its oldest value: from 0, Set to 1 then 2, it
    // goes back to 1, then 0.
    for (auto it = atExit_.rbegin(); it != atExit_.rend(); ++it) (*it)();
    if (seeded_) Random::InitState(kSeedAfterTest);
    PlayerPrefs::ResetMemoryStore();
    Application::targetFrameRate = targetFrameRate_;
    Time::timeScale = timeScale_;
    Debug::SetEcho(true);
    // Cleared last, so nothing logged by the restorations stays in the record.
    Debug::Reset();
}

void ProcessStateScope::Seed(std::uint32_t seed) {
    Random::InitState(seed);
    seeded_ = true;
}

void ProcessStateScope::AtExit(std::function<void()> fn) {
    atExit_.push_back(std::move(fn));
}

}  // namespace velkor::testing
