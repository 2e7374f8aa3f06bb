/*
 * Builds the reflection records for the two animation components and adds them to the
 * TypeRegistry. NewType fills in what follows from the C++ type and lets the component's own
 * Reflect add its fields and plain methods; AddMethod then adds by hand the methods with optional
 * arguments. A record is completed before it is moved into the registry, and a type already found
 * there is skipped, so registering again adds nothing.
 */
#include "platform/anim/AnimTypes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/core/Reflection.h"

namespace velkor {

namespace {

// The create and isInstance lambdas capture nothing and take the type from C, so they stay valid
// after this call returns. The builder writes straight into the record, which keeps its address
// when the unique_ptr is moved.
template <typename C>
std::unique_ptr<TypeInfo> NewType(std::string name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->cppType = typeid(C);
    info->create = [] { return std::unique_ptr<Component>(std::make_unique<C>()); };
    info->isInstance = [](const Component* c) { return dynamic_cast<const C*>(c) != nullptr; };
    TypeBuilder<C> b(*info);
    C::Reflect(b);
    return info;
}

// The argument at `i` when given, else `fallback`.
template <typename T>
T ArgOr(const std::vector<Json>& args, size_t i, T fallback, ValueContext& ctx) {
    // Indices start at 0, so with two arguments given, i = 2 takes the fallback.
    return i < args.size() ? detail::ArgFromJson<T>(args, i, ctx) : fallback;
}

// A method whose trailing arguments may be left out, as the C++ defaults allow.
template <typename C>
void AddMethod(TypeInfo& info, std::string name, size_t minArgs, size_t maxArgs,
               std::function<Json(C&, const std::vector<Json>&, ValueContext&)> body) {
    info.methods.push_back(
        {std::move(name), static_cast<int>(minArgs),
         [minArgs, maxArgs, body = std::move(body)](Component* self, const std::vector<Json>& args,
                                                    ValueContext& ctx) -> Json {
             // The count is checked before the body runs, so a body may read its required
             // arguments without testing for them. With limits 1 and 3, four arguments give
             // "expects 1 to 3 argument(s), got 4".
             if (args.size() < minArgs || args.size() > maxArgs) {
                 const std::string range = minArgs == maxArgs
                                               ? std::to_string(minArgs)
                                               : std::to_string(minArgs) + " to " + std::to_string(maxArgs);
                 throw ValueError("expects " + range + " argument(s), got " + std::to_string(args.size()));
             }
             // The cast is unchecked: the caller must pass a component that really is a C, which
             // the record's isInstance can test.
             return body(*static_cast<C*>(self), args, ctx);
         }});
}

void RegisterAnimator() {
    if (TypeRegistry::FindByCpp(typeid(Animator))) return;
    auto info = NewType<Animator>("Animator");
    using Args = const std::vector<Json>&;
    AddMethod<Animator>(*info, "Play", 1, 3, [](Animator& a, Args args, ValueContext& ctx) {
        a.Play(ArgOr<std::string>(args, 0, {}, ctx), ArgOr(args, 1, -1, ctx), ArgOr(args, 2, 0.0f, ctx));
        return Json();
    });
    AddMethod<Animator>(*info, "CrossFade", 2, 4, [](Animator& a, Args args, ValueContext& ctx) {
        a.CrossFade(ArgOr<std::string>(args, 0, {}, ctx), ArgOr(args, 1, 0.0f, ctx), ArgOr(args, 2, -1, ctx),
                    ArgOr(args, 3, 0.0f, ctx));
        return Json();
    });
    AddMethod<Animator>(*info, "CrossFadeInFixedTime", 2, 4, [](Animator& a, Args args, ValueContext& ctx) {
        a.CrossFadeInFixedTime(ArgOr<std::string>(args, 0, {}, ctx), ArgOr(args, 1, 0.0f, ctx),
                               ArgOr(args, 2, -1, ctx), ArgOr(args, 3, 0.0f, ctx));
        return Json();
    });
    AddMethod<Animator>(*info, "HasState", 1, 2, [](Animator& a, Args args, ValueContext& ctx) {
        return Json(a.HasState(ArgOr<std::string>(args, 0, {}, ctx), ArgOr(args, 1, -1, ctx)));
    });
    TypeRegistry::Add(std::move(info));
}

void RegisterAnimation() {
    if (TypeRegistry::FindByCpp(typeid(Animation))) return;
    auto info = NewType<Animation>("Animation");
    using Args = const std::vector<Json>&;
    AddMethod<Animation>(*info, "Play", 0, 1, [](Animation& a, Args args, ValueContext& ctx) {
        // Without an argument the overload that picks the default clip is called, which is a
        // different request from playing a clip by an empty name.
        return Json(args.empty() ? a.Play() : a.Play(ArgOr<std::string>(args, 0, {}, ctx)));
    });
    AddMethod<Animation>(*info, "Stop", 0, 1, [](Animation& a, Args args, ValueContext& ctx) {
        if (args.empty()) {
            a.Stop();
        } else {
            a.Stop(ArgOr<std::string>(args, 0, {}, ctx));
        }
        return Json();
    });
    TypeRegistry::Add(std::move(info));
}

}  // namespace

void RegisterAnimTypes() {
    RegisterCoreTypes();
    RegisterAnimator();
    RegisterAnimation();
}

}  // namespace velkor
