#pragma once
// The three-way graphics preset: toggles low, high and ultra (in this order) pick platform preset
// 0, 1 or 2 and store it under "QualityLevel". At creation the stored level (the platform's current
// one on a first start) is applied and its toggle turned on; a stored level outside 0..2 applies
// nothing and leaves the toggles as the scene set them. Without toggles (the launch scene) it only
// applies the stored level, so the choice holds from the first frame of the application.

#include <vector>

#include "platform/core/Reflection.h"
#include "platform/ui/Toggle.h"

class QualityController : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<QualityController>& t);

    std::vector<velkor::Ref<velkor::Toggle>> toggles;

    // Toggle handlers; act only when b is true.
    void SetLow(bool b);
    void SetHigh(bool b);
    void SetUltra(bool b);

    void Awake() override;
    void OnDestroy() override;

   private:
    void Apply(int level);
};
