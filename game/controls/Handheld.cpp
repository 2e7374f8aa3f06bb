/*
 * Counts a vibration request before raising the event, so listeners read a total that includes it;
 * Reset also drops every listener.
 */
#include "game/controls/Handheld.h"

namespace VelkorProject {

void Handheld::Reflect(velkor::TypeBuilder<Handheld>& t) {
    t.Static("vibrationCount", &Handheld::vibrationCount, false).StaticMethod("Vibrate", &Handheld::Vibrate);
}

void Handheld::Vibrate() {
    ++vibrationCount;
    vibrated.Invoke();
}

void Handheld::Reset() {
    vibrationCount = 0;
    vibrated.Clear();
}

}  // namespace VelkorProject
