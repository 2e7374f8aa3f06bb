#pragma once
// How the autoplay bot fights the boss: it reads the boss's animator the way a player reads its
// wind-ups, and gives the bot's feet and bow their orders while a boss is on the field.
//
//   chase and punch  wait at the edge of the boss's reach so that it keeps deciding to attack
//                    (its super attacks only come after punches), and back straight off as soon
//                    as a punch winds up (the bot dives the first clear way), so the fist falls
//                    short;
//   hammer slam      back away from the hammer's side until the slam has landed;
//   missile volley   keep moving across the boss's line of fire and dive once when a missile
//                    comes down close;
//   bull run         get off the line ahead of the boss, sideways, from the wind-up until the
//                    charge is over;
//   whenever the boss can be hurt, shoot at it (the bot picks the stick and mana).
//
// Everything comes from the scene and the bot's own choices; no game operation is called.

#include <vector>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace VelkorProject {

class Boss;

class AutoplayBossTactics {
   public:
    // What the bot sees of the boss this step.
    struct Sight {
        bool present = false;
        velkor::Vector3 position;
        velkor::Vector3 forward;
        float distance = 0.0f;  // on the ground, from the hero
        bool damageable = false;
        bool punching = false;   // a punch is winding up or under way
        bool hammering = false;  // the slam has not landed yet
        bool volley = false;
        bool charging = false;  // wind-up or charge
        // Missiles in the air that will come down near the hero.
        int missilesClose = 0;
    };

    [[nodiscard]] static Sight Look(const Boss* boss, velkor::Vector3 hero);

    // The walk (world x, z; length about 1) the boss asks for, and whether a dive is due.
    struct Orders {
        velkor::Vector2 walk;
        bool dive = false;
    };
    // `side` (+1 or -1) is the way the bot circles the boss; it keeps it for a while so that it
    // does not dither.
    [[nodiscard]] static Orders Steer(const Sight& boss, velkor::Vector3 hero, float side);

    // A shot roots the hero for a moment: none while he has to get away (the slam coming down near
    // him, a charge, the boss about to punch him while it cannot be hurt).
    [[nodiscard]] static bool HoldFire(const Sight& boss);
};

}  // namespace VelkorProject
