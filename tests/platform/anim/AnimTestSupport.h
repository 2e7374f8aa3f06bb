/*
 * Gives the animation tests a listener that turns callbacks into text lines, plus helpers to parse
 * and edit controller text. A test passes the listener to the code under test, then compares
 * `calls` or queries it with Count and Only, so the line formats are part of what tests rely on.
 * LineOf and Replace both work on the first occurrence, which lets a test change a fixture and
 * then find the line where an error is expected.
 */
#pragma once
// Shared helpers of the animation tests: a listener that writes down every call, and controller
// parsing that fails the test with the loader's message.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationListener.h"
#include "platform/anim/AnimationLoader.h"
#include "platform/anim/AnimatorController.h"

namespace velkor::anim::test {

class RecordingListener : public AnimationListener {
   public:
    // "enter Idle IdleHook", "update Idle IdleHook", "exit Idle IdleHook", "event Attack", "event Hit 3".
    std::vector<std::string> calls;

    void OnStateEnter(int, const AnimatorStateInfo& s, const StateHook& h) override {
        calls.push_back("enter " + s.name + " " + h.className);
    }
    void OnStateUpdate(int, const AnimatorStateInfo& s, const StateHook& h) override {
        calls.push_back("update " + s.name + " " + h.className);
    }
    void OnStateExit(int, const AnimatorStateInfo& s, const StateHook& h) override {
        calls.push_back("exit " + s.name + " " + h.className);
    }
    void OnEvent(std::string_view method, const EventArgument& a) override {
        std::string line = "event " + std::string(method);
        switch (a.kind) {
            case EventArgument::Kind::Int:
                line += " " + std::to_string(a.intValue);
                break;
            case EventArgument::Kind::Float:
                // std::to_string prints six decimals, so 0.5 becomes "f0.500000"; the "f" keeps a
                // float apart from an int.
                line += " f" + std::to_string(a.floatValue);
                break;
            case EventArgument::Kind::String:
                line += " '" + a.stringValue + "'";
                break;
            // An event without an argument stays as "event Attack", with no trailing space.
            case EventArgument::Kind::None:
                break;
        }
        calls.push_back(line);
    }

    // Matches whole lines: "event Hit" does not count "event Hit 3".
    [[nodiscard]] int Count(std::string_view call) const {
        int n = 0;
        for (const std::string& c : calls) n += c == call ? 1 : 0;
        return n;
    }
    // Calls that start with a prefix ("event ", "enter "), in order.
    [[nodiscard]] std::vector<std::string> Only(std::string_view prefix) const {
        std::vector<std::string> out;
        for (const std::string& c : calls)
            if (c.starts_with(prefix)) out.push_back(c);
        return out;
    }
    void Clear() { calls.clear(); }
};

// EXPECT lets the function go on and return after a failed parse, so the caller may receive an
// empty pointer and has to check it before use.
inline std::shared_ptr<const AnimatorController> ParseOrFail(std::string_view text,
                                                             std::string_view file = "test.json") {
    ControllerLoadResult r = AnimationLoader::ParseController(text, file);
    EXPECT_TRUE(r.ok()) << r.Message();
    return r.controller;
}

// 1-based line of the first occurrence of `needle`.
inline int LineOf(std::string_view text, std::string_view needle) {
    // Absent text gives -1, which matches no real line. In "a\nb", "b" has one newline before it
    // and gives 2.
    size_t at = text.find(needle);
    if (at == std::string_view::npos) return -1;
    int line = 1;
    for (size_t i = 0; i < at; ++i) line += text[i] == '\n' ? 1 : 0;
    return line;
}

// Takes the text by value, so the caller's fixture is unchanged. If `from` is missing the test
// fails and the text comes back as it was.
inline std::string Replace(std::string text, std::string_view from, std::string_view to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << "fixture text lacks: " << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace velkor::anim::test
