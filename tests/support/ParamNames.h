#pragma once
// Name generators for INSTANTIATE_TEST_SUITE_P, so ctest lists a parameterised case by what it
// tests ("ReviveMessage/PlayTime121Message1") instead of by its bytes.
//
//   ByName     a case struct with a `name` member (const char* or std::string)
//   ByValue    a plain value (number, enumeration with an operator<<, string): its printed form
//   Named(fn)  anything else: fn(param) gives the name
// Every name is cleaned to what GoogleTest accepts (letters, digits, '_'; '-' reads "Minus", '.'
// becomes '_', other characters start a capitalised word), and an empty name gets the case's index.
// The test programs are discovered with NO_PRETTY_VALUES, so ctest lists exactly these names.

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>

namespace velkor::testing {

inline std::string CaseName(const std::string& raw, size_t index) {
    std::string out;
    bool upper = false;
    for (char c : raw) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '_') {
            out += upper ? static_cast<char>(std::toupper(u)) : c;
            upper = false;
        } else if (c == '-') {
            out += "Minus";
        } else if (c == '.') {
            out += "_";
        } else {
            upper = true;  // "low home view" -> "lowHomeView"
        }
    }
    if (out.empty()) out = "Case" + std::to_string(index);
    return out;
}

struct ByName {
    template <typename P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const {
        return CaseName(std::string(info.param.name), info.index);
    }
};

struct ByValue {
    template <typename P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const {
        std::ostringstream text;
        text << info.param;
        return CaseName(text.str(), info.index);
    }
};

template <typename Fn>
struct NamedBy {
    Fn fn;
    template <typename P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const {
        return CaseName(fn(info.param), info.index);
    }
};

template <typename Fn>
NamedBy<Fn> Named(Fn fn) {
    return NamedBy<Fn>{fn};
}

}  // namespace velkor::testing
