#pragma once
// Process-wide state a test changes, put back by one object when the test ends.
//
// A fixture holds a ProcessStateScope as its first member, so it is made before the fixture's
// runtime and goes after it: everything the runtime's teardown does (OnDestroy hooks releasing
// `instance` slots, logging) happens while the test's settings still hold, and only then are they
// restored.
//
// While it lives:
//   - the log is quiet and its record starts empty (both are restored: echo on, record cleared);
//   - PlayerPrefs uses a fresh private in-memory store, emptied again at the end;
//   - Time::timeScale and Application::targetFrameRate come back to the values they had;
//   - Seed(n) seeds the shared random generator; the generator cannot be read back, so at the end
//     it is seeded with kSeedAfterTest and a later test never sees this test's draws.
// For anything else (a game class's `instance` or run counters, a static event, a back end's
// state) the test says what to restore: Keep(variable), Set(variable, value) or AtExit(fn).
// Restorations run in reverse order of registration.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace velkor::testing {

class ProcessStateScope {
   public:
    static constexpr std::uint32_t kSeedAfterTest = 0x5EEDu;

    ProcessStateScope();
    ~ProcessStateScope();
    ProcessStateScope(const ProcessStateScope&) = delete;
    ProcessStateScope& operator=(const ProcessStateScope&) = delete;

    // Seeds the shared generator now; it is seeded with kSeedAfterTest at the end.
    void Seed(std::uint32_t seed);

    // Puts `variable` back to its present value at the end.
    template <typename T>
    void Keep(T& variable) {
        T saved = variable;
        AtExit([&variable, saved]() mutable { variable = std::move(saved); });
    }
    // Keep, then assign.
    template <typename T, typename U>
    void Set(T& variable, U&& value) {
        Keep(variable);
        variable = std::forward<U>(value);
    }
    // Runs `fn` at the end (before the built-in restorations).
    void AtExit(std::function<void()> fn);

   private:
    std::vector<std::function<void()>> atExit_;
    float timeScale_;
    int targetFrameRate_;
    bool seeded_ = false;
};

}  // namespace velkor::testing
