#include "platform/ads/HouseAdNetwork.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <random>

namespace velkor {

namespace {

using SteadyClock = std::chrono::steady_clock;

struct Request {
    AdSlot slot = 0;
    AdFormat format = AdFormat::Interstitial;
    std::string unit;
    double due = 0.0;         // seconds on the network's clock
    std::uint64_t order = 0;  // ties at the same due time go in request order
};

}  // namespace

struct HouseAdNetwork::State {
    AdConfig config;
    AdClock clock = AdClock::Stepped;
    std::string appId;
    SteadyClock::time_point epoch = SteadyClock::now();

    std::mutex mutex;
    std::condition_variable wake;    // the worker: new request, clock moved, stop
    std::condition_variable synced;  // Advance: the worker has caught up with the clock
    bool stop = false;
    double steppedNow = 0.0;
    std::uint64_t tick = 0;        // bumped by every Advance
    std::uint64_t workerTick = 0;  // the last tick the worker has answered for
    std::uint64_t nextOrder = 0;
    std::vector<Request> pending;
    std::deque<AdAnswer> forced;
    std::vector<AdEvent> answers;
    std::mt19937 random;

    // Under the lock.
    [[nodiscard]] double Now() const {
        if (clock == AdClock::Stepped) return steppedNow;
        return std::chrono::duration<double>(SteadyClock::now() - epoch).count();
    }

    // Under the lock: answers every request due by `now`, earliest first.
    void AnswerDue(double now) {
        std::sort(pending.begin(), pending.end(), [](const Request& a, const Request& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        size_t done = 0;
        for (; done < pending.size() && pending[done].due <= now; ++done) {
            const Request& r = pending[done];
            bool fill = false;
            if (!forced.empty()) {
                fill = forced.front() == AdAnswer::Ready;
                forced.pop_front();
            } else {
                fill = std::uniform_real_distribution<double>(0.0, 1.0)(random) < config.fillRate;
            }
            AdEvent e;
            e.slot = r.slot;
            if (fill) {
                e.kind = AdEventKind::Loaded;
                e.creative =
                    static_cast<int>(random() % static_cast<unsigned>(std::max(1, config.creatives)));
            } else {
                e.kind = AdEventKind::FailedToLoad;
                e.message = "no fill for " + r.unit;
            }
            answers.push_back(std::move(e));
        }
        pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(done));
    }

    [[nodiscard]] std::optional<double> EarliestDue() const {
        std::optional<double> best;
        for (const Request& r : pending)
            if (!best || r.due < *best) best = r.due;
        return best;
    }
};

HouseAdNetwork::HouseAdNetwork(AdConfig config, AdClock clock) : s_(std::make_unique<State>()) {
    s_->config = std::move(config);
    s_->clock = clock;
    s_->random.seed(s_->config.seed);
#ifndef __EMSCRIPTEN__
    worker_ = std::thread([this] { Run(); });
#endif
}

// The browser build has no threads: the game's own thread answers what came due, in Advance on
// the stepped clock and in TakeAnswers on the wall clock, in the same order the worker would.
#ifdef __EMSCRIPTEN__
HouseAdNetwork::~HouseAdNetwork() = default;

void HouseAdNetwork::Run() {}
#else
HouseAdNetwork::~HouseAdNetwork() {
    {
        std::lock_guard lock(s_->mutex);
        s_->stop = true;
    }
    s_->wake.notify_all();
    worker_.join();
}

void HouseAdNetwork::Run() {
    std::unique_lock lock(s_->mutex);
    while (!s_->stop) {
        if (s_->clock == AdClock::Stepped) {
            s_->wake.wait(lock, [this] { return s_->stop || s_->tick != s_->workerTick; });
            if (s_->stop) break;
            s_->AnswerDue(s_->steppedNow);
            s_->workerTick = s_->tick;
            s_->synced.notify_all();
        } else {
            const std::optional<double> due = s_->EarliestDue();
            if (!due) {
                s_->wake.wait(lock);
            } else {
                const auto at = s_->epoch + std::chrono::duration_cast<SteadyClock::duration>(
                                                std::chrono::duration<double>(*due));
                s_->wake.wait_until(lock, at);
            }
            if (s_->stop) break;
            s_->AnswerDue(s_->Now());
        }
    }
}
#endif

void HouseAdNetwork::Initialize(const std::string& appId) {
    std::lock_guard lock(s_->mutex);
    s_->appId = appId;
}

const std::string& HouseAdNetwork::appId() const {
    return s_->appId;
}

void HouseAdNetwork::RequestLoad(AdSlot slot, AdFormat format, const std::string& unitId) {
    {
        std::lock_guard lock(s_->mutex);
        s_->pending.push_back(
            Request{slot, format, unitId, s_->Now() + s_->config.latencySeconds, s_->nextOrder++});
    }
    s_->wake.notify_all();
}

void HouseAdNetwork::Cancel(AdSlot slot) {
    std::lock_guard lock(s_->mutex);
    std::erase_if(s_->pending, [slot](const Request& r) { return r.slot == slot; });
    std::erase_if(s_->answers, [slot](const AdEvent& e) { return e.slot == slot; });
}

void HouseAdNetwork::ForceNextLoad(AdAnswer answer) {
    if (answer == AdAnswer::FailToShow) return;  // shows are not the network's business
    std::lock_guard lock(s_->mutex);
    s_->forced.push_back(answer);
}

void HouseAdNetwork::Advance(double seconds) {
    if (s_->clock != AdClock::Stepped) return;
    std::unique_lock lock(s_->mutex);
    s_->steppedNow += std::max(0.0, seconds);
#ifdef __EMSCRIPTEN__
    s_->AnswerDue(s_->steppedNow);
    s_->workerTick = ++s_->tick;
    return;
#endif
    // The worker would find nothing due and answer nothing: no need to wake it and wait for it (most
    // frames have no request in flight, and a handshake costs two thread switches).
    const std::optional<double> due = s_->EarliestDue();
    if (!due || *due > s_->steppedNow) return;
    const std::uint64_t target = ++s_->tick;
    s_->wake.notify_all();
    s_->synced.wait(lock, [this, target] { return s_->workerTick >= target || s_->stop; });
}

std::vector<AdEvent> HouseAdNetwork::TakeAnswers() {
    std::lock_guard lock(s_->mutex);
#ifdef __EMSCRIPTEN__
    if (s_->clock != AdClock::Stepped) s_->AnswerDue(s_->Now());
#endif
    std::vector<AdEvent> out;
    out.swap(s_->answers);
    return out;
}

std::thread::id HouseAdNetwork::workerId() const {
    return worker_.get_id();
}

}  // namespace velkor
