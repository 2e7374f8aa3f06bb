#pragma once
// The back end behind the advert service: it answers load requests, and nothing else. Showing an
// advert is the game's own drawing (AdsSystem keeps the shown advert), so a network only decides
// whether, when and with which creative a request is filled.
//
// Rules every network keeps:
//   - RequestLoad returns at once; the answer (Loaded or FailedToLoad for that slot) comes later,
//     possibly from another thread, and is handed over only by TakeAnswers.
//   - TakeAnswers, Advance and every other call are made on the game thread.
//   - A cancelled slot gets no answer for the requests made before the cancel.

#include <string>
#include <vector>

#include "platform/ads/AdTypes.h"

namespace velkor {

class AdNetwork {
   public:
    virtual ~AdNetwork() = default;

    virtual void Initialize(const std::string& appId) = 0;
    virtual void RequestLoad(AdSlot slot, AdFormat format, const std::string& unitId) = 0;
    virtual void Cancel(AdSlot slot) = 0;
    // Ready or NoFill: the answer to the next request that comes due, whatever the fill rate says.
    // Forced answers queue up, one per request.
    virtual void ForceNextLoad(AdAnswer answer) = 0;
    // Once a frame, with the frame's real time: a network that counts time in frames moves its
    // clock here (and answers what came due before returning); one on the wall clock ignores it.
    virtual void Advance(double seconds) = 0;
    // Answers that arrived since the last call, oldest first.
    [[nodiscard]] virtual std::vector<AdEvent> TakeAnswers() = 0;
};

}  // namespace velkor
