#pragma once
// A plain rate button outside the prompt: a quarter of a second of real time after the press (the
// click is heard first, even in a paused game) it logs the store page's link and opens it. It does
// not touch "Rated".

#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"

class Rate : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<Rate>& t);

    void OpenRatePage();

   private:
    velkor::Routine OpenAfterClick();
};
