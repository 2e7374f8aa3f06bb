/*
 * Converts typed C++ values to JSON and back, and copies them when objects are cloned. The
 * compiler picks a ValueTraits specialization by type, and each one offers the same three
 * functions: ToJson, FromJson and Copy. Lists and records call the traits of their elements and
 * fields, so nested types work without extra code. A value that does not fit throws ValueError,
 * and the enclosing lists and records extend its path on the way out. References are handed to a
 * ValueContext, which may fill them in later, so their storage must stay in place until then.
 */
#pragma once
// How field, property, argument and return values travel between C++ and the outside world (scene
// files, automation scripts, button bindings, key-frame events): as JSON. `ValueTraits<T>` converts
// each supported type and copies it during Instantiate, remapping references into the copy.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/ContentReader.h"
#include "platform/core/Object.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace velkor {

using Json = nlohmann::json;

class GameObject;
class Component;

// A value that does not fit its target. `where` is a JSON-pointer suffix below the value, if any.
class ValueError : public std::runtime_error {
   public:
    explicit ValueError(const std::string& reason, std::string where = "")
        : std::runtime_error(reason), where(std::move(where)) {}
    // Empty when the value itself is wrong. Lists and records put their own index or key in front
    // while the error passes through them.
    std::string where;
};

// What a conversion needs from its surroundings: resolving references to objects and assets.
class ValueContext {
   public:
    virtual ~ValueContext() = default;
    // Resolves `path` (hierarchy path, "path:Type" or asset path) now or later and hands the target
    // to `assign`, which returns false when the target does not fit (then the context reports it).
    virtual void Reference(const std::string& path, std::function<bool(Object*)> assign,
                           std::string_view expected) = 0;
};

// Old objects to their copies, filled by Instantiate.
using CloneMap = std::unordered_map<const Object*, Object*>;

// Reference text of a live object or component ("/A/B", "/A/B:Type", an asset path, or null).
Json ReferenceToJson(const Object* o);
// The name of a registered component type, for messages.
std::string TypeNameOf(const Component* c);

namespace detail {
// Fits a resolved object to the wanted type: GameObject from a component, a component from an
// object (its first component of that type).
GameObject* AsGameObject(Object* o);
template <typename T>
T* FitReference(Object* o);
Object* RemapObject(const Object* o, const CloneMap& map);
}  // namespace detail

template <typename T, typename Enable = void>
struct ValueTraits;  // undefined: an unsupported field type fails to compile where it is registered

// Enumerations opt in with VELKOR_ENUM_NAMES(Type, "A", "B", ...) at namespace scope next to the enum.
template <typename E>
struct EnumNames;

// Names must be listed in the order of the enumerators, which have to count up from 0 without
// gaps, because the position of a name is used as its value.
#define VELKOR_ENUM_NAMES(E, ...)                                     \
    template <>                                                       \
    struct velkor::EnumNames<E> {                                     \
        static const std::vector<std::string>& Names() {              \
            static const std::vector<std::string> names{__VA_ARGS__}; \
            return names;                                             \
        }                                                             \
    }

// Records (plain structs held by value) opt in with a static `Reflect(RecordBuilder<T>&)`.
template <typename T>
class RecordBuilder;

// Satisfied when T has a static Reflect that accepts a RecordBuilder<T>. This selects the record
// specialization at the end of the header.
template <typename T>
concept Record = requires(RecordBuilder<T>& b) {
    T::Reflect(b);
};

// T must be a complete type here, since the base class check needs its definition.
template <typename T>
concept ObjectType = std::is_base_of_v<Object, T>;

template <>
struct ValueTraits<bool> {
    static Json ToJson(bool v) { return v; }
    static void FromJson(const Json& j, bool& v, ValueContext&) {
        // Numbers are not taken as truth values: 0 and 1 are refused.
        if (!j.is_boolean()) throw ValueError("expected true or false, got " + ContentReader::Show(j));
        v = j.get<bool>();
    }
    static void Copy(bool& d, const bool& s, const CloneMap&) { d = s; }
};

// bool counts as an integral type in C++, so it is excluded to keep it on its own specialization.
template <typename T>
struct ValueTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static Json ToJson(T v) { return v; }
    static void FromJson(const Json& j, T& v, ValueContext&) {
        // Out of range is refused, never wrapped: 2^32 is no int and -1 no size.
        constexpr auto lo = static_cast<long long>(std::numeric_limits<T>::min());
        // The upper bound is capped at the largest long long, because the check is done in that
        // type. For an 8-bit unsigned type the range is 0 to 255; for a 64-bit unsigned type it
        // ends at 2^63 - 1 instead of 2^64 - 1.
        constexpr auto hi = static_cast<long long>(std::min<unsigned long long>(
            static_cast<unsigned long long>(std::numeric_limits<T>::max()),
            static_cast<unsigned long long>(std::numeric_limits<long long>::max())));
        if (std::optional<long long> i = ContentReader::ToInteger(j, lo, hi)) {
            v = static_cast<T>(*i);
            return;
        }
        // Tells the two kinds of failure apart. For an 8-bit unsigned target, 2.5 and "7" are
        // reported as no integer, while 300 is an integer and gets the range message below.
        if (!j.is_number() || (j.is_number_float() && j.get<double>() != std::floor(j.get<double>())))
            throw ValueError("expected an integer, got " + ContentReader::Show(j));
        throw ValueError(ContentReader::IntegerProblem(j, lo, hi));
    }
    static void Copy(T& d, const T& s, const CloneMap&) { d = s; }
};

template <typename T>
struct ValueTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static Json ToJson(T v) { return v; }
    static void FromJson(const Json& j, T& v, ValueContext&) {
        if (!j.is_number()) throw ValueError("expected a number, got " + ContentReader::Show(j));
        // A double can hold values beyond the range of float, so the narrowing is checked: 1e300
        // is refused.
        if constexpr (std::is_same_v<T, float>) {
            std::optional<float> f = ContentReader::ToFloat(j);
            if (!f) throw ValueError(ContentReader::Show(j) + " is too large for a float");
            v = *f;
        } else {
            v = static_cast<T>(j.get<double>());  // parsed numbers are finite doubles
        }
    }
    static void Copy(T& d, const T& s, const CloneMap&) { d = s; }
};

template <>
struct ValueTraits<std::string> {
    static Json ToJson(const std::string& v) { return v; }
    static void FromJson(const Json& j, std::string& v, ValueContext&) {
        if (!j.is_string()) throw ValueError("expected a string, got " + ContentReader::Show(j));
        v = j.get<std::string>();
    }
    static void Copy(std::string& d, const std::string& s, const CloneMap&) { d = s; }
};

namespace detail {
// Reads exactly n numbers; a shorter or longer list is refused. An error can leave `out` partly
// filled, so callers read into a local array and assign their target afterwards, which keeps the
// old value on failure.
inline void ReadFloats(const Json& j, float* out, size_t n, const char* what) {
    if (!j.is_array() || j.size() != n)
        throw ValueError(std::string("expected ") + what + ", got " + ContentReader::Show(j));
    for (size_t i = 0; i < n; ++i) {
        std::optional<float> f = ContentReader::ToFloat(j[i]);
        if (!f) throw ValueError(std::string("expected ") + what + ", got " + ContentReader::Show(j));
        out[i] = *f;
    }
}
}  // namespace detail

template <>
struct ValueTraits<Vector2> {
    static Json ToJson(Vector2 v) { return Json::array({v.x, v.y}); }
    static void FromJson(const Json& j, Vector2& v, ValueContext&) {
        float f[2];
        detail::ReadFloats(j, f, 2, "[x, y]");
        v = {f[0], f[1]};
    }
    static void Copy(Vector2& d, const Vector2& s, const CloneMap&) { d = s; }
};

template <>
struct ValueTraits<Vector3> {
    static Json ToJson(Vector3 v) { return Json::array({v.x, v.y, v.z}); }
    static void FromJson(const Json& j, Vector3& v, ValueContext&) {
        float f[3];
        detail::ReadFloats(j, f, 3, "[x, y, z]");
        v = {f[0], f[1], f[2]};
    }
    static void Copy(Vector3& d, const Vector3& s, const CloneMap&) { d = s; }
};

// Rotations are written as Euler degrees [x, y, z]; [x, y, z, w] is read as a quaternion.
template <>
struct ValueTraits<Quaternion> {
    // Goes through Euler angles, so reading the result back gives the same orientation up to
    // rounding, though the quaternion's components may have the opposite sign.
    static Json ToJson(Quaternion q) {
        Vector3 e = q.eulerAngles();
        return Json::array({e.x, e.y, e.z});
    }
    static void FromJson(const Json& j, Quaternion& q, ValueContext&) {
        // The length of the list decides its meaning: four numbers are a quaternion, while other
        // input is read as three angles or refused with the message for angles.
        if (j.is_array() && j.size() == 4) {
            float f[4];
            detail::ReadFloats(j, f, 4, "[x, y, z, w]");
            // Numbers in a file are rarely of exact unit length, which a rotation needs.
            q = Quaternion{f[0], f[1], f[2], f[3]}.normalized();
            return;
        }
        float f[3];
        detail::ReadFloats(j, f, 3, "Euler degrees [x, y, z]");
        q = Quaternion::Euler(f[0], f[1], f[2]);
    }
    static void Copy(Quaternion& d, const Quaternion& s, const CloneMap&) { d = s; }
};

template <>
struct ValueTraits<Color> {
    static Json ToJson(Color c) { return Json::array({c.r, c.g, c.b, c.a}); }
    static void FromJson(const Json& j, Color& c, ValueContext&) {
        // Three numbers mean an opaque color: [1, 0, 0] is read as (1, 0, 0, 1).
        if (j.is_array() && j.size() == 3) {
            float f[3];
            detail::ReadFloats(j, f, 3, "[r, g, b, a]");
            c = Color{f[0], f[1], f[2], 1.0f};
            return;
        }
        float f[4];
        detail::ReadFloats(j, f, 4, "[r, g, b, a]");
        c = Color{f[0], f[1], f[2], f[3]};
    }
    static void Copy(Color& d, const Color& s, const CloneMap&) { d = s; }
};

template <typename E>
struct ValueTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static Json ToJson(E v) {
        const auto& names = EnumNames<E>::Names();
        auto i = static_cast<long long>(v);
        // Writes the name where there is one, so files stay readable. With the names A and B, the
        // value 1 becomes "B", while 5 has no name and is written as the number.
        if (i >= 0 && static_cast<size_t>(i) < names.size()) return names[static_cast<size_t>(i)];
        return i;
    }
    static void FromJson(const Json& j, E& v, ValueContext&) {
        const auto& names = EnumNames<E>::Names();
        if (j.is_string()) {
            for (size_t i = 0; i < names.size(); ++i)
                if (names[i] == j.get<std::string>()) {
                    v = static_cast<E>(i);
                    return;
                }
            // Lists the accepted names in the message, so a misspelt one can be corrected from the
            // error alone.
            std::string all;
            for (const auto& n : names) all += (all.empty() ? "" : ", ") + n;
            throw ValueError("unknown value " + ContentReader::Show(j) + " (one of: " + all + ")");
        }
        if (j.is_number()) {
            // Only the named values: a number past them is no value of the enumeration.
            const auto last = static_cast<long long>(names.size()) - 1;
            std::optional<long long> i = ContentReader::ToInteger(j, 0, last);
            if (!i) throw ValueError(ContentReader::IntegerProblem(j, 0, last));
            v = static_cast<E>(*i);
            return;
        }
        throw ValueError("expected a name or a number, got " + ContentReader::Show(j));
    }
    static void Copy(E& d, const E& s, const CloneMap&) { d = s; }
};

template <ObjectType T>
struct ValueTraits<Ref<T>> {
    static Json ToJson(const Ref<T>& r) { return ReferenceToJson(r.get()); }
    // Null clears the reference at once. A path is passed to the context, which may resolve it
    // after this function has returned.
    static void FromJson(const Json& j, Ref<T>& r, ValueContext& ctx) {
        if (j.is_null()) {
            r = nullptr;
            return;
        }
        if (!j.is_string())
            throw ValueError("expected a reference path or null, got " + ContentReader::Show(j));
        // The callback keeps this address, not a copy of the reference. The object or list that
        // contains `r` must not move or be destroyed before the context has called back.
        Ref<T>* target = &r;
        ctx.Reference(
            j.get<std::string>(),
            [target](Object* o) {
                // The found object may be a component where T is a GameObject, or the other way
                // round. If nothing fits, the reference ends up null and the false result lets the
                // context report it.
                T* t = detail::FitReference<T>(o);
                *target = t;
                return t != nullptr;
            },
            typeid(T).name());
    }
    // Looks the object up in the clone map before fitting it, so a reference within the cloned
    // hierarchy can lead to the copy instead of the original.
    static void Copy(Ref<T>& d, const Ref<T>& s, const CloneMap& map) {
        d = detail::FitReference<T>(detail::RemapObject(s.get(), map));
    }
};

// Plain pointers follow the same rules as Ref<T>, including the need for a stable address until
// the path is resolved.
template <ObjectType T>
struct ValueTraits<T*> {
    static Json ToJson(T* p) { return ReferenceToJson(p); }
    static void FromJson(const Json& j, T*& p, ValueContext& ctx) {
        if (j.is_null()) {
            p = nullptr;
            return;
        }
        if (!j.is_string())
            throw ValueError("expected a reference path or null, got " + ContentReader::Show(j));
        T** target = &p;
        ctx.Reference(
            j.get<std::string>(),
            [target](Object* o) {
                *target = detail::FitReference<T>(o);
                return *target != nullptr;
            },
            typeid(T).name());
    }
    static void Copy(T*& d, T* const& s, const CloneMap& map) {
        d = detail::FitReference<T>(detail::RemapObject(s, map));
    }
};

// Works for element types that have traits of their own, including lists of lists and lists of
// records.
template <typename T>
struct ValueTraits<std::vector<T>> {
    static Json ToJson(const std::vector<T>& v) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(ValueTraits<T>::ToJson(e));
        return a;
    }
    static void FromJson(const Json& j, std::vector<T>& v, ValueContext& ctx) {
        if (!j.is_array()) throw ValueError("expected a list, got " + ContentReader::Show(j));
        // Clearing first gives fresh default elements. A resize alone would keep old ones, and a
        // record that leaves out a field would then inherit a stale value.
        v.clear();
        // Sized once before any element is read. Growing the list step by step could move elements
        // whose addresses were already given to the context for pending references.
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                ValueTraits<T>::FromJson(j[i], v[i], ctx);
            } catch (const ValueError& e) {
                // Puts the index in front of the inner path. An error in element 2 has the path
                // "/2" here, and the record around it turns that into "/points/2" if the field is
                // named points.
                throw ValueError(e.what(), "/" + std::to_string(i) + e.where);
            }
        }
    }
    static void Copy(std::vector<T>& d, const std::vector<T>& s, const CloneMap& map) {
        d.resize(s.size());
        // Copies through the traits instead of assigning the vector, so references inside the
        // elements are remapped as well.
        for (size_t i = 0; i < s.size(); ++i) ValueTraits<T>::Copy(d[i], s[i], map);
    }
};

// Members of a record.
template <typename T>
class RecordBuilder {
   public:
    // Access to one field with its type hidden, so fields of different types fit in one list and
    // can be handled by name.
    struct Member {
        std::string name;
        std::function<Json(const T&)> get;
        std::function<void(T&, const Json&, ValueContext&)> set;
        std::function<void(T&, const T&, const CloneMap&)> copy;
    };
    // Registers a field under its JSON name and returns the builder, so calls can be chained. The
    // functions capture the pointer to member, not an instance, so one list serves all objects of
    // type T.
    template <typename F>
    RecordBuilder& Field(std::string name, F T::*field) {
        members.push_back(Member{
            std::move(name), [field](const T& r) { return ValueTraits<F>::ToJson(r.*field); },
            [field](T& r, const Json& j, ValueContext& c) { ValueTraits<F>::FromJson(j, r.*field, c); },
            [field](T& d, const T& s, const CloneMap& m) { ValueTraits<F>::Copy(d.*field, s.*field, m); }});
        return *this;
    }
    std::vector<Member> members;
};

// Handles a struct through the fields that its Reflect registers. Fields that are not registered
// are neither written, read nor copied.
template <Record T>
struct ValueTraits<T> {
    // Reflect runs once per record type, at first use, and the list is kept for the rest of the
    // program. What it registers must therefore not depend on state that changes later.
    static const std::vector<typename RecordBuilder<T>::Member>& Members() {
        static const auto members = [] {
            RecordBuilder<T> b;
            T::Reflect(b);
            return b.members;
        }();
        return members;
    }
    static Json ToJson(const T& r) {
        // Starts as an object, so a record without fields is written as {} and not as null.
        Json o = Json::object();
        for (const auto& m : Members()) o[m.name] = m.get(r);
        return o;
    }
    // Fields missing from the JSON keep the value they have in `r`, which is how defaults in the
    // struct take effect. If a field fails, those set before it stay changed.
    static void FromJson(const Json& j, T& r, ValueContext& ctx) {
        if (!j.is_object()) throw ValueError("expected an object, got " + ContentReader::Show(j));
        // This JSON type keeps its keys sorted, so fields are set in alphabetical order and not in
        // the order of registration. A field must not count on another one being set first.
        for (auto it = j.begin(); it != j.end(); ++it) {
            const typename RecordBuilder<T>::Member* found = nullptr;
            // The search goes on after a hit, so if two fields share a name, the one registered
            // last receives the value.
            for (const auto& m : Members())
                if (m.name == it.key()) found = &m;
            // An unknown key is an error and is not skipped, so a misspelt field name does not go
            // unnoticed.
            if (!found) throw ValueError("unknown field \"" + it.key() + "\"", "/" + it.key());
            try {
                found->set(r, it.value(), ctx);
            } catch (const ValueError& e) {
                throw ValueError(e.what(), "/" + it.key() + e.where);
            }
        }
    }
    static void Copy(T& d, const T& s, const CloneMap& map) {
        // Copies field by field, so references are remapped through the map. Members without
        // registration keep the value they already have in `d`.
        for (const auto& m : Members()) m.copy(d, s, map);
    }
};

}  // namespace velkor
