#pragma once
// The one live object of a class that the rest of the game reaches through the class's static
// `instance`: the hero, the bow, the run controller, the screens, the sticks, the sound player.
//
// A class derives from SingleInstance<itself> (or, for a shared contract, the contract derives from
// SingleInstance<contract>), claims the slot in the hook where it comes to life (Awake, or OnEnable
// for the on-screen controls) and releases it when it is destroyed. The newest claim wins; only the
// holder empties the slot, so a replacement made before the old one goes keeps it.
//
// Reflection still registers the slot under the class's game name:
//     t.Static("instance", &T::instance, false)

namespace VelkorProject {

template <typename T>
class SingleInstance {
   public:
    static inline T* instance = nullptr;

   protected:
    SingleInstance() = default;
    ~SingleInstance() = default;
    SingleInstance(const SingleInstance&) = default;
    SingleInstance& operator=(const SingleInstance&) = default;

    void ClaimInstance() { instance = static_cast<T*>(this); }
    void ReleaseInstance() {
        if (instance == static_cast<T*>(this)) instance = nullptr;
    }
};

}  // namespace VelkorProject
