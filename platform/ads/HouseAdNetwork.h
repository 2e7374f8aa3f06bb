#pragma once
// The advert network that works offline: it fills requests with the game's own house adverts.
//
// LIMITATIONS: no real adverts, no consent, no mediation; a failed load is not retried.
// THREADS: requests are answered by one worker thread, started with the network and joined by its
// destructor (no detached thread). The worker only decides; its answers wait in a queue until the
// game thread takes them (TakeAnswers).
// CLOCK: Stepped (headless runs, tests) counts time only through Advance, which waits until the
// worker has answered everything that came due, so a run repeats exactly for a seed: a request made
// at frame time t is answered by the first Advance that takes the clock to t + latencySeconds.
// Wall (windowed) counts latency on the steady clock, and answers arrive whenever the worker
// finishes.
// DRAWS: fill (fillRate, unless an answer was forced) and creative, from the network's own
// generator seeded by AdConfig::seed; the game's generator is never touched.

#include <memory>
#include <thread>

#include "platform/ads/AdConfig.h"
#include "platform/ads/AdNetwork.h"

namespace velkor {

enum class AdClock { Stepped, Wall };

class HouseAdNetwork final : public AdNetwork {
   public:
    HouseAdNetwork(AdConfig config, AdClock clock);
    ~HouseAdNetwork() override;
    HouseAdNetwork(const HouseAdNetwork&) = delete;
    HouseAdNetwork& operator=(const HouseAdNetwork&) = delete;

    void Initialize(const std::string& appId) override;
    void RequestLoad(AdSlot slot, AdFormat format, const std::string& unitId) override;
    void Cancel(AdSlot slot) override;
    void ForceNextLoad(AdAnswer answer) override;
    void Advance(double seconds) override;
    [[nodiscard]] std::vector<AdEvent> TakeAnswers() override;

    // The worker's id (tests check that nothing of the game runs on it).
    [[nodiscard]] std::thread::id workerId() const;
    [[nodiscard]] const std::string& appId() const;

   private:
    struct State;
    void Run();

    std::unique_ptr<State> s_;
    std::thread worker_;
};

}  // namespace velkor
