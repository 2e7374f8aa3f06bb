#include "platform/input/FramePacer.h"

#include <algorithm>

namespace velkor {

double FramePacer::WaitAfterFrame(double now, int frameRate) {
    const double period = 1.0 / static_cast<double>(EffectiveFrameRate(frameRate));
    if (!started_) Start(now - period);
    deadline_ += period;
    if (now > deadline_ + period) deadline_ = now;  // far behind: do not race to catch up
    return std::max(0.0, deadline_ - now);
}

}  // namespace velkor
