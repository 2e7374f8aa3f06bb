#pragma once
// Keeps its object turned to the main camera (health bars, coin sparks).

#include "platform/core/Reflection.h"

class BillBoard : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<BillBoard>& t);
    void Update() override;
};
