/*
 * Packs six axis locks into one int, with operators to combine and test them and a JSON form for
 * content. Reading and writing share a single name table, whose order ToJson depends on. Reading
 * accepts only the bits of FreezeAll and throws ValueError on anything else.
 */
#pragma once
// Axes a Rigidbody may not move along or turn about (world axes). Flags; combine with |.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/ContentReader.h"
#include "platform/core/Value.h"

namespace velkor {

enum class RigidbodyConstraints : int {
    // Bit 0 is unused, so the first flag is 2. The groups add up to 14 (2 + 4 + 8), 112 (16 + 32 +
    // 64) and 126.
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
// Masked with FreezeAll so the complement holds known flags only: ~FreezePositionY is 126 - 4 =
// 122. This makes c &= ~flag the way to release one axis.
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<int>(a) &
                                             static_cast<int>(RigidbodyConstraints::FreezeAll));
}
inline RigidbodyConstraints& operator|=(RigidbodyConstraints& a, RigidbodyConstraints b) {
    return a = a | b;
}
inline RigidbodyConstraints& operator&=(RigidbodyConstraints& a, RigidbodyConstraints b) {
    return a = a & b;
}
// True when every flag of `flags` is set in c.
constexpr bool HasAll(RigidbodyConstraints c, RigidbodyConstraints flags) {
    // A partial match is false: FreezePositionX against FreezePosition gives 2, not 14. With None
    // as flags the result is true for any c.
    return (c & flags) == flags;
}

namespace detail {
// Entries 1 to 6 must stay in bit order, because ToJson uses the bit number as an index. A
// combined name has to come after them.
inline const std::vector<std::pair<std::string, int>>& ConstraintNames() {
    static const std::vector<std::pair<std::string, int>> names{
        {"None", 0},
        {"FreezePositionX", 1 << 1},
        {"FreezePositionY", 1 << 2},
        {"FreezePositionZ", 1 << 3},
        {"FreezeRotationX", 1 << 4},
        {"FreezeRotationY", 1 << 5},
        {"FreezeRotationZ", 1 << 6},
        {"FreezePosition", 14},
        {"FreezeRotation", 112},
        {"FreezeAll", 126},
    };
    return names;
}
}  // namespace detail

// A name ("FreezeRotation"), a list of names (["FreezePositionY", "FreezeRotation"]) or the number.
// Written as a name when one names the value exactly, else as the list of single flags.
template <>
struct ValueTraits<RigidbodyConstraints> {
    static Json ToJson(RigidbodyConstraints c) {
        const int v = static_cast<int>(c);
        // Looks for an exact match first, so 14 becomes "FreezePosition" and 0 becomes "None". A
        // value such as 6 matches no entry and is written as ["FreezePositionX",
        // "FreezePositionY"].
        for (const auto& [name, bits] : detail::ConstraintNames())
            if (bits == v) return name;
        Json list = Json::array();
        for (int bit = 1; bit <= 6; ++bit)
            if (v & (1 << bit)) list.push_back(detail::ConstraintNames()[static_cast<size_t>(bit)].first);
        return list;
    }
    static void FromJson(const Json& j, RigidbodyConstraints& c, ValueContext&) {
        if (j.is_number()) {
            // Range-checked before the bits: 2^32 + 2 must not pass as FreezePositionX.
            const std::optional<long long> v = ContentReader::ToInteger(j, 0, 126);
            // The mask test rejects odd numbers inside the range: 3 would set bit 0, which is no
            // flag.
            if (!v || (*v & ~126LL) != 0)
                throw ValueError("constraint flags out of range: " + ContentReader::Show(j));
            c = static_cast<RigidbodyConstraints>(*v);
            return;
        }
        // Matches the whole name, case included. A non-string entry, such as a number inside a
        // list, ends at the same throw as an unknown name.
        auto one = [](const Json& e) {
            if (e.is_string())
                for (const auto& [name, bits] : detail::ConstraintNames())
                    if (name == e.get<std::string>()) return bits;
            throw ValueError("unknown constraint " + e.dump() +
                             " (FreezePositionX/Y/Z, FreezeRotationX/Y/Z, FreezePosition, FreezeRotation, "
                             "FreezeAll, None)");
        };
        if (j.is_string()) {
            c = static_cast<RigidbodyConstraints>(one(j));
            return;
        }
        if (!j.is_array())
            throw ValueError("expected a constraint name, a list of names or a number, got " + j.dump());
        int v = 0;
        // Flags are merged with OR, so duplicates and "None" change nothing and an empty list
        // gives None. ["FreezePositionY", "FreezeRotation"] gives 4 | 112 = 116. c is assigned
        // after the loop, so a bad entry leaves it as it was.
        for (const auto& e : j) v |= one(e);
        c = static_cast<RigidbodyConstraints>(v);
    }
    static void Copy(RigidbodyConstraints& d, const RigidbodyConstraints& s, const CloneMap&) { d = s; }
};

}  // namespace velkor
