#pragma once
// Turns the set of shape pairs touching in each step into enter / stay / exit events.
// Internal to platform/physics and free of Bullet, so its bookkeeping is testable on its own.
//
// Each step the world reports every touching pair once or more (duplicates keep the deepest); the
// tracker sorts them by (shapeA, shapeB, kind) and walks them against the previous step's pairs:
// new ones enter, kept ones stay, missing ones exit once, with the data they last carried.
// Storage is reused from step to step, so a steady scene allocates nothing.

#include <vector>

#include "platform/physics/PhysicsTypes.h"

namespace velkor::physics::detail {

class ContactTracker {
   public:
    // Starts collecting the pairs of a new step.
    void Begin();
    // A touching pair; phase is ignored. shapeA must be less than shapeB. depth ranks duplicates:
    // the smaller (deeper) one wins.
    void Add(const ContactEvent& pair, float depth);
    // Replaces events with this step's changes and remembers the pairs for the next step.
    void End(std::vector<ContactEvent>& events);
    // Forgets every pair without reporting exits.
    void Clear();

   private:
    struct Entry {
        ContactEvent pair;
        float depth = 0.0f;
    };
    static bool Less(const ContactEvent& a, const ContactEvent& b);
    static bool SamePair(const ContactEvent& a, const ContactEvent& b);

    std::vector<Entry> current_;
    std::vector<Entry> previous_;
};

}  // namespace velkor::physics::detail
