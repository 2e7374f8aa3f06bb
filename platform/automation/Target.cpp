/*
 * Turns target text into a value, an object or an assignment. Parse cuts the text into a base,
 * member names and optional call arguments without asking the runtime anything; Evaluate then
 * finds the base and lets Step walk the members one at a time. A Cursor carries the current JSON
 * value, the object it names and a writer from step to step. Read returns the last cursor or makes
 * the call on it, Write hands the new value to its writer, and ResolveObject is a Read that
 * insists on an object.
 */
#include "platform/automation/Target.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "platform/automation/ScriptValue.h"
#include "platform/core/MethodCall.h"
#include "platform/core/Reflection.h"
#include "platform/core/Runtime.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/SaveStore.h"

namespace velkor {

namespace {

// The text split up, with nothing looked up yet. "/Canvas/Play/KillText:Text.text" gives Path with
// head "/Canvas/Play/KillText", component "Text" and members {"text"}; "GameManager::_gameState"
// gives Static with head "GameManager" and members {"_gameState"}.
struct Parsed {
    enum class Base { Saved, Count, Static, FirstOfType, Path } base = Base::Path;
    std::string head;                  // key, type name, static owner type, or object path
    std::string component;             // for Path: ":Type"
    std::vector<std::string> members;  // ".a.b" segments (for Static: the static name first)
    // Unset means no call was written; a set but empty list means a call without arguments, "()".
    std::optional<std::vector<Json>> call;
};

// Adds brackets so that one JSON parse deals with commas, strings and nested lists: 1, "a" is read
// as [1, "a"], and empty text becomes [], a call with no arguments. The error is thrown again with
// the argument text in front.
std::vector<Json> ParseArgs(std::string_view inside) {
    Json arr;
    try {
        arr = ScriptValue::Parse("[" + std::string(inside) + "]");
    } catch (const ValueError& e) {
        throw ValueError("bad call arguments (" + std::string(inside) + "): " + e.what());
    }
    return std::vector<Json>(arr.begin(), arr.end());
}

// Splits ".a.b" into {"a", "b"}; empty text means no members.
std::vector<std::string> SplitMembers(std::string_view s) {
    std::vector<std::string> out;
    if (s.empty()) return out;
    if (s.front() != '.') throw ValueError("expected \".member\" at \"" + std::string(s) + "\"");
    size_t i = 1;
    std::string cur;
    for (; i < s.size(); ++i) {
        if (s[i] == '.') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += s[i];
        }
    }
    // The last name has no dot after it, so it is added here. For ".a." this adds an empty string,
    // which the check below refuses just as it does for "..".
    out.push_back(cur);
    for (const auto& m : out)
        if (m.empty()) throw ValueError("empty member name");
    return out;
}

// The order of the tests matters. The call is cut off first, so that dots, slashes and colons
// inside its arguments cannot be taken for parts of the path; then the first character picks the
// base, and a plain object path is what remains.
Parsed Parse(std::string_view t) {
    Parsed p;
    if (t.empty()) throw ValueError("empty target");
    // A trailing call "(...)".
    if (t.back() == ')') {
        int depth = 0;
        bool inString = false;
        // Searches backwards for the parenthesis that matches the last one, so earlier parentheses
        // in an object name stay in the path. Those inside a string argument are skipped: in
        // Foo.Bar("(") the quoted one leaves the depth at 1 and the outer one brings it to 0.
        for (size_t i = t.size(); i-- > 0;) {
            char c = t[i];
            if (c == '"' && (i == 0 || t[i - 1] != '\\')) inString = !inString;
            if (inString) continue;
            if (c == ')') ++depth;
            if (c == '(' && --depth == 0) {
                // The length leaves out both parentheses: for "A::B(12)" the size is 8 and i is 4,
                // so 2 characters, "12", are taken.
                p.call = ParseArgs(t.substr(i + 1, t.size() - i - 2));
                t = t.substr(0, i);
                break;
            }
        }
        if (!p.call) throw ValueError("unbalanced parentheses");
    }
    // The whole rest is the key, dots included, so a saved value has no members to step into.
    if (t.front() == '$') {
        p.base = Parsed::Base::Saved;
        p.head = std::string(t.substr(1));
        return p;
    }
    if (t.front() == '#') {
        p.base = Parsed::Base::Count;
        p.head = std::string(t.substr(1));
        return p;
    }
    if (t.front() == '@') {
        size_t dot = t.find('.');
        p.base = Parsed::Base::FirstOfType;
        // For "@Player.health" the dot is at 7, so 6 characters from index 1 give "Player".
        // SplitMembers gets the rest with its leading dot, which it requires.
        p.head = std::string(t.substr(1, dot == std::string_view::npos ? std::string_view::npos : dot - 1));
        if (dot != std::string_view::npos) p.members = SplitMembers(t.substr(dot));
        return p;
    }
    size_t colons = t.find("::");
    // A slash anywhere rules out a static, so an object path may contain "::".
    if (colons != std::string_view::npos && t.find('/') == std::string_view::npos) {
        p.base = Parsed::Base::Static;
        p.head = std::string(t.substr(0, colons));
        std::string_view rest = t.substr(colons + 2);
        size_t dot = rest.find('.');
        // The static's own name goes first and needs no leading dot; Evaluate relies on finding it
        // at the front.
        p.members.push_back(std::string(rest.substr(0, dot)));
        if (dot != std::string_view::npos)
            for (auto& m : SplitMembers(rest.substr(dot))) p.members.push_back(m);
        return p;
    }
    // An object path, then ":Type", then members.
    p.base = Parsed::Base::Path;
    if (t.front() == '"') {
        // A quoted path holds names with blanks or dots: "/Main Camera":Camera.fieldOfView.
        const size_t close = t.find('"', 1);
        if (close == std::string_view::npos) throw ValueError("unterminated quote in target");
        p.head = std::string(t.substr(1, close - 1));
        std::string_view rest = t.substr(close + 1);
        if (rest.empty()) return p;
        if (rest.front() == '.') {
            p.members = SplitMembers(rest);
            return p;
        }
        if (rest.front() != ':') throw ValueError("expected ':' or '.' after the quoted path");
        rest.remove_prefix(1);
        const size_t d = rest.find('.');
        p.component = std::string(rest.substr(0, d));
        if (d != std::string_view::npos) p.members = SplitMembers(rest.substr(d));
        return p;
    }
    // The search for ':' and '.' starts at the last slash, so dots in parent names stay in the
    // path: "/v1.2/Door:Lock.open" has the head "/v1.2/Door".
    size_t lastSlash = t.rfind('/');
    size_t from = lastSlash == std::string_view::npos ? 0 : lastSlash;
    size_t colon = t.find(':', from);
    size_t dot = t.find('.', from);
    // npos is the largest size_t, so a missing separator loses to one that exists; when both are
    // missing, the head is the whole text.
    size_t end = std::min(colon, dot);
    p.head = std::string(t.substr(0, end));
    // Only a colon ahead of the first dot starts a type; a later one belongs to a member name.
    if (colon != std::string_view::npos && colon == end) {
        std::string_view rest = t.substr(colon + 1);
        size_t d = rest.find('.');
        p.component = std::string(rest.substr(0, d));
        if (d != std::string_view::npos) p.members = SplitMembers(rest.substr(d));
    } else if (dot != std::string_view::npos) {
        p.members = SplitMembers(t.substr(dot));
    }
    return p;
}

Object* FirstOfType(const std::string& typeName) {
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type) throw ValueError("unknown type \"" + typeName + "\"");
    Object* found = nullptr;
    Runtime::Current().ForEachComponent([&](Component* c) {
        // The callback cannot end the walk, so the test on found keeps the first match from being
        // replaced by later ones.
        if (!found && type->isInstance(c)) found = c;
    });
    if (!found) throw ValueError("no active " + typeName + " in the loaded scenes");
    return found;
}

// Without a component name the result is the GameObject itself; otherwise it is the first
// component in the object's own order that passes isInstance. An unregistered type and a type the
// object lacks give different errors.
Object* FindPath(const Parsed& p) {
    GameObject* go = Runtime::Current().Find(p.head);
    if (!go) throw ValueError("no object \"" + p.head + "\"");
    if (p.component.empty()) return go;
    const TypeInfo* type = TypeRegistry::Find(p.component);
    if (!type) throw ValueError("unknown type \"" + p.component + "\"");
    for (const auto& c : go->components())
        if (type->isInstance(c.get())) return c.get();
    throw ValueError("\"" + p.head + "\" has no " + p.component);
}

// A step along a chain of members: the current value, the object it names, and how to write it.
// NOLINTNEXTLINE(bugprone-exception-escape): clang-tidy 14 flags the implicit members of a json holder
struct Cursor {
    Json value;
    // Null for a plain value, which makes Step look inside the JSON instead.
    Object* object = nullptr;
    // Empty when the target is read-only; Target::Write tests for that. It holds raw pointers to
    // the objects it writes to, so it must be used while they live.
    std::function<void(const Json&)> write;
};

// Members that every object has, also reached through its components. `found` tells an unknown
// name apart from a value, since the returned JSON alone would not.
Json ObjectMember(GameObject* go, const std::string& name, bool* found) {
    *found = true;
    if (name == "name") return go->name();
    if (name == "activeSelf") return go->activeSelf();
    if (name == "activeInHierarchy") return go->activeInHierarchy();
    if (name == "tag") return go->tag();
    if (name == "layer") return go->layer();
    if (name == "childCount") return go->transform()->childCount();
    if (name == "position") return ValueTraits<Vector3>::ToJson(go->transform()->position());
    if (name == "localPosition") return ValueTraits<Vector3>::ToJson(go->transform()->localPosition());
    if (name == "eulerAngles") return ValueTraits<Vector3>::ToJson(go->transform()->eulerAngles());
    *found = false;
    return nullptr;
}

// Gives an empty function for names that ObjectMember can read but that have no writer here, such
// as "childCount" or "activeInHierarchy". Each writer checks the JSON type before it changes the
// object.
std::function<void(const Json&)> ObjectWriter(GameObject* go, const std::string& name) {
    if (name == "activeSelf")
        return [go](const Json& j) {
            if (!j.is_boolean()) throw ValueError("expected true or false");
            go->SetActive(j.get<bool>());
        };
    if (name == "name")
        return [go](const Json& j) {
            if (!j.is_string()) throw ValueError("expected a string");
            go->set_name(j.get<std::string>());
        };
    if (name == "tag")
        return [go](const Json& j) {
            if (!j.is_string()) throw ValueError("expected a string");
            go->set_tag(j.get<std::string>());
        };
    if (name == "position" || name == "localPosition")
        return [go, name](const Json& j) {
            Vector3 v;
            ImmediateValueContext ctx;
            ValueTraits<Vector3>::FromJson(j, v, ctx);
            if (name == "position")
                go->transform()->set_position(v);
            else
                go->transform()->set_localPosition(v);
        };
    return nullptr;
}

// Starts a chain at an object. The writer stays empty, so an object by itself cannot be assigned
// to.
Cursor OfObject(Object* o) {
    Cursor c;
    c.object = o;
    c.value = ReferenceToJson(o);
    return c;
}

// Moves the cursor one member down.
Cursor Step(const Cursor& at, const std::string& name) {
    // The object goes before the value: a reference reads as a path string, which has no members
    // of its own.
    if (at.object) {
        if (auto* comp = dynamic_cast<Component*>(at.object)) {
            // Registered members are tried first, so a component's own "name" or "position" hides
            // the one of its object.
            const TypeInfo* type = TypeRegistry::Of(comp);
            const TypeInfo::Member* m = type ? type->FindMember(name) : nullptr;
            if (m) {
                Cursor c;
                c.value = m->get(*comp);
                if (c.value.is_string() && !c.value.get<std::string>().empty() &&
                    c.value.get<std::string>().front() == '/') {
                    // A reference member: keep going through the object it names.
                    c.object = Runtime::Current().ResolvePath(c.value.get<std::string>());
                }
                if (m->set) {
                    Component* self = comp;
                    const TypeInfo::Member* member = m;
                    // Captures the component and the member entry, not the cursor, which Evaluate
                    // overwrites at the next step.
                    c.write = [self, member](const Json& j) {
                        ImmediateValueContext ctx;
                        member->set(*self, j, ctx);
                    };
                }
                return c;
            }
            // Object members through the component's object.
            bool found = false;
            Json v = ObjectMember(comp->gameObject(), name, &found);
            // The object is left null so that a further step, such as ".x" after "position", goes
            // into the JSON value.
            if (found) return Cursor{v, nullptr, ObjectWriter(comp->gameObject(), name)};
            throw ValueError(TypeNameOf(comp) + " has no member \"" + name + "\"");
        }
        if (auto* go = dynamic_cast<GameObject*>(at.object)) {
            bool found = false;
            Json v = ObjectMember(go, name, &found);
            if (found) return Cursor{v, nullptr, ObjectWriter(go, name)};
            throw ValueError("objects have no member \"" + name + "\" (name a component: OBJECT:Type." +
                             name + ")");
        }
    }
    // Inside a value: vectors and colours by letter, records by field, lists by index.
    const Json& v = at.value;
    Cursor c;
    // The writer below needs its own copies of the parent's writer and value, because `at` refers
    // to the cursor that Evaluate replaces with this result.
    auto parentWrite = at.write;
    Json whole = v;
    if (v.is_array()) {
        static const std::string xyzw = "xyzw";
        static const std::string rgba = "rgba";
        // Letters map to positions, x and r to 0, w and a to 3. A name that is neither a known
        // letter nor digits leaves npos and gets the same error as an index past the end, such as
        // "z" on a list of two.
        size_t index = std::string::npos;
        if (name.size() == 1 && xyzw.find(name[0]) != std::string::npos)
            index = xyzw.find(name[0]);
        else if (name.size() == 1 && rgba.find(name[0]) != std::string::npos)
            index = rgba.find(name[0]);
        else if (ScriptValue::IsDigits(name))
            index = static_cast<size_t>(ScriptValue::Integer(name, "a list index", 0, INT_MAX));
        if (index == std::string::npos || index >= v.size()) throw ValueError("no element \"" + name + "\"");
        c.value = v[index];
        // Writing an element means writing the whole list: with [1, 2, 3], assigning 5 to "y"
        // changes index 1 and passes [1, 5, 3] to the parent's writer. If that is itself an
        // element writer, the change climbs on until it reaches a member or static setter.
        if (parentWrite)
            c.write = [parentWrite, whole, index](const Json& j) mutable {
                whole[index] = j;
                parentWrite(whole);
            };
        // A list element can be a reference too, so a path such as ".0.health" can go on through
        // the object it names.
        if (c.value.is_string() && !c.value.get<std::string>().empty() &&
            c.value.get<std::string>().front() == '/')
            c.object = Runtime::Current().ResolvePath(c.value.get<std::string>());
        return c;
    }
    if (v.is_object()) {
        // Checked first because reading a missing key of a const JSON object is not allowed; an
        // unknown field becomes a script error.
        if (!v.contains(name)) throw ValueError("no member \"" + name + "\"");
        c.value = v[name];
        if (parentWrite)
            c.write = [parentWrite, whole, name](const Json& j) mutable {
                whole[name] = j;
                parentWrite(whole);
            };
        return c;
    }
    throw ValueError("\"" + name + "\" of a plain value");
}

// Finds the base, then walks the members. For a call the last name is taken off and returned in
// methodOut, so "@Player.gun.Fire()" ends at "gun" with the method "Fire".
Cursor Evaluate(const Parsed& p, bool forCall, std::string* methodOut) {
    Runtime& rt = Runtime::Current();
    Cursor c;
    std::vector<std::string> members = p.members;
    // The last member names the method of a call.
    if (forCall) {
        // Also refuses calls on "$" and "#" targets, which never have members.
        if (members.empty()) throw ValueError("a call needs a method name");
        *methodOut = members.back();
        members.pop_back();
    }
    switch (p.base) {
        case Parsed::Base::Saved: {
            auto v = PlayerPrefs::Current().Get(p.head);
            if (!v) {
                // A key that was never saved reads as null and is no error.
                c.value = nullptr;
            } else {
                std::visit([&](const auto& x) { c.value = x; }, *v);
            }
            return c;
        }
        case Parsed::Base::Count: {
            const TypeInfo* type = TypeRegistry::Find(p.head);
            if (!type) throw ValueError("unknown type \"" + p.head + "\"");
            int n = 0;
            // No match gives 0, whereas an "@" target with no match throws.
            rt.ForEachComponent([&](Component* comp) { n += type->isInstance(comp) ? 1 : 0; });
            c.value = n;
            return c;
        }
        case Parsed::Base::Static: {
            const TypeInfo* type = TypeRegistry::Find(p.head);
            if (!type) throw ValueError("unknown type \"" + p.head + "\"");
            if (members.empty()) return c;  // a static call: handled by the caller
            const TypeInfo::Static* s = type->FindStatic(members.front());
            if (!s) throw ValueError(p.head + " has no static \"" + members.front() + "\"");
            c.value = s->get();
            if (s->set) {
                auto setter = s->set;
                c.write = [setter](const Json& j) {
                    ImmediateValueContext ctx;
                    setter(j, ctx);
                };
            }
            if (c.value.is_string() && !c.value.get<std::string>().empty() &&
                c.value.get<std::string>().front() == '/')
                c.object = rt.ResolvePath(c.value.get<std::string>());
            // The static's name is used up; left in place, the loop below would look for it again
            // inside the static's value.
            members.erase(members.begin());
            break;
        }
        case Parsed::Base::FirstOfType:
            c = OfObject(FirstOfType(p.head));
            break;
        case Parsed::Base::Path:
            c = OfObject(FindPath(p));
            break;
    }
    for (const auto& m : members) c = Step(c, m);
    return c;
}

}  // namespace

TargetValue Target::Read(std::string_view text) {
    Parsed p = Parse(text);
    if (p.call) {
        // One member after "::" is a static method, as in "BowDataController::GetBowPower()". With
        // more, as in "GameManager::instance.Reset()", the static is read first and the method is
        // called on the component it names.
        if (p.base == Parsed::Base::Static && p.members.size() == 1) {
            const TypeInfo* type = TypeRegistry::Find(p.head);
            if (!type) throw ValueError("unknown type \"" + p.head + "\"");
            const TypeInfo::StaticMethod* m = type->FindStaticMethod(p.members.front());
            if (!m) throw ValueError(p.head + " has no static method \"" + p.members.front() + "\"");
            ImmediateValueContext ctx;
            return {m->call(*p.call, ctx), nullptr};
        }
        std::string method;
        Cursor c = Evaluate(p, true, &method);
        // The cast gives null for a plain value and for a GameObject alike, so both are refused
        // here.
        auto* comp = dynamic_cast<Component*>(c.object);
        if (!comp) throw ValueError("\"" + method + "\" needs a component to call it on");
        std::string error;
        Json result;
        if (!CallMethodByName(comp, method, *p.call, &error, &result)) throw ValueError(error);
        TargetValue out{result, nullptr};
        // A returned path is resolved like a reference member, which lets ResolveObject accept a
        // call that yields an object.
        if (result.is_string() && !result.get<std::string>().empty() &&
            result.get<std::string>().front() == '/')
            out.object = Runtime::Current().ResolvePath(result.get<std::string>());
        return out;
    }
    std::string unused;
    Cursor c = Evaluate(p, false, &unused);
    return {c.value, c.object};
}

// The current value is read on the way even though it is being replaced, because writers of
// elements and fields need the whole value around them. Calls are refused before Evaluate, so no
// method runs.
void Target::Write(std::string_view text, const Json& value) {
    Parsed p = Parse(text);
    if (p.call) throw ValueError("cannot assign to a call");
    if (p.base == Parsed::Base::Saved || p.base == Parsed::Base::Count)
        throw ValueError("cannot assign to this target");
    std::string unused;
    Cursor c = Evaluate(p, false, &unused);
    if (!c.write) throw ValueError("\"" + std::string(text) + "\" cannot be assigned");
    // The writer may still refuse the value: "activeSelf" given 1 throws "expected true or false".
    c.write(value);
}

// Goes through Read, so a call in the text does run. The result is never null.
Object* Target::ResolveObject(std::string_view text) {
    TargetValue v = Read(text);
    if (!v.object) throw ValueError("\"" + std::string(text) + "\" names no object");
    return v.object;
}

}  // namespace velkor
