#pragma once
// Base of everything that lives in a scene (objects and their components). Every object owns a small
// shared control block; weak references (`Ref<T>`) hold the block and read as empty once the object
// is gone, so no component ever frees or dangles into another's data.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace velkor {

class Object;

struct ObjectControl {
    Object* object = nullptr;
};

class Object {
   public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    [[nodiscard]] const std::string& name() const { return name_; }
    virtual void set_name(std::string_view n) { name_ = std::string(n); }
    [[nodiscard]] std::int64_t GetInstanceID() const { return instanceId_; }

    // Scheduled for destruction at the end of this frame (or later, with a delay); still usable until
    // then, but Ref<T> reads through IsAlive() for the truth the game expects.
    [[nodiscard]] bool IsDestroyScheduled() const { return destroyScheduled_; }

    [[nodiscard]] const std::shared_ptr<ObjectControl>& Control() const { return control_; }

   protected:
    std::string name_;

   private:
    friend class Runtime;
    // For a copy kept for reuse (see ObjectPool): Orphan lets every reference to it read as gone, as
    // its destruction would; Renew gives it the next instance id, as a new object would get.
    void Orphan();
    void Renew();

    std::shared_ptr<ObjectControl> control_;
    std::int64_t instanceId_;
    bool destroyScheduled_ = false;
};

// A weak reference to an object or component. Reads as null once its target has been destroyed.
template <typename T>
class Ref {
   public:
    Ref() = default;
    Ref(std::nullptr_t) {}                               // NOLINT(google-explicit-constructor)
    Ref(T* p) : control_(p ? p->Control() : nullptr) {}  // NOLINT(google-explicit-constructor)
    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : Ref(other.get()) {}  // NOLINT(google-explicit-constructor)

    [[nodiscard]] T* get() const {
        if (!control_ || !control_->object) return nullptr;
        return static_cast<T*>(control_->object);
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }  // NOLINT(google-explicit-constructor)

    // Comparisons go through the pointer conversion: a reference to a destroyed object equals null.

   private:
    std::shared_ptr<ObjectControl> control_;
};

}  // namespace velkor
