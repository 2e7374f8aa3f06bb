#pragma once
// The device's vibration service. There is no motor to drive here: each request is counted and
// announced through `vibrated`, so the window layer (or a test) can answer it.

#include "platform/core/Event.h"
#include "platform/core/Reflection.h"

namespace VelkorProject {

class Handheld {
   public:
    static void Reflect(velkor::TypeBuilder<Handheld>& t);

    static inline int vibrationCount = 0;  // requests since start-up (or the last Reset)
    static inline velkor::Event<> vibrated;

    static void Vibrate();
    static void Reset();
};

}  // namespace VelkorProject
