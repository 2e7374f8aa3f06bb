#include "game/autoplay/TowerShotSolver.h"

#include <algorithm>
#include <cmath>

namespace VelkorProject {

using velkor::Vector3;

namespace {

constexpr float kDegrees = 3.14159265358979f / 180.0f;
constexpr float kTolerance = 0.01f;
constexpr int kBisections = 40;

Vector3 Horizontal(Vector3 v) {
    return {v.x, 0.0f, v.z};
}

// How high the path is above the mark where it passes it; a path that never gets there counts as
// passing below by how far it fell short, so the value still changes sign across the right aim.
float Height(const TowerShotPath& p) {
    return p.above;
}

}  // namespace

Vector3 TowerShotSolver::LaunchAt(const TowerShot& shot, float aim) {
    const Vector3 v = shot.launchVelocity;
    const float speed = v.magnitude();
    if (speed <= 0.0f) return v;
    const Vector3 dir = v / speed;
    // The upward direction in the launch's own vertical plane, square to the launch.
    Vector3 lift = Vector3::up() - dir * Vector3::Dot(dir, Vector3::up());
    if (lift.magnitude() < 1e-6f) return v;  // straight up or down: no plane to pitch in
    lift = lift.normalized();
    const float a = (aim - shot.aimNow) * kDegrees;
    return (dir * std::cos(a) + lift * std::sin(a)) * speed;
}

TowerShotPath TowerShotSolver::Fly(const TowerShot& shot, float aim, const TowerMark& mark) {
    TowerShotPath path;
    Vector3 v = LaunchAt(shot, aim);
    Vector3 p = shot.launchPoint;
    Vector3 ahead = Horizontal(v);
    if (ahead.magnitude() < 1e-6f) ahead = Horizontal(mark.point - p);
    if (ahead.magnitude() < 1e-6f) ahead = Vector3::forward();
    ahead = ahead.normalized();
    const Vector3 side = Vector3::Cross(Vector3::up(), ahead).normalized();

    auto markAt = [&](float t) { return mark.point + mark.velocity * t; };
    auto gap = [&](Vector3 arrow, float t) { return Vector3::Dot(arrow - markAt(t), ahead); };

    path.points.push_back(p);
    float t = 0.0f;
    float lastGap = gap(p, t);
    path.aside = Vector3::Dot(markAt(t) - shot.launchPoint, side);
    if (lastGap >= 0.0f) {
        // The mark is behind the launch point already.
        path.reaches = true;
        path.above = p.y - markAt(t).y;
        return path;
    }
    for (int k = 1; k <= kMostSteps; ++k) {
        const float dt = k == 1 ? shot.firstStep : shot.fixedStep;
        const Vector3 before = p;
        const float tBefore = t;
        v = v + shot.gravity * shot.fixedStep;
        p = p + v * shot.fixedStep;
        t += dt;
        const float g = gap(p, t);
        if (g >= 0.0f) {
            const float f = lastGap / (lastGap - g);  // lastGap < 0 <= g
            const Vector3 arrow = before + (p - before) * f;
            const float at = tBefore + (t - tBefore) * f;
            const Vector3 m = markAt(at);
            path.reaches = true;
            path.above = arrow.y - m.y;
            path.aside = Vector3::Dot(m - shot.launchPoint, side);
            path.time = at;
            path.points.push_back(arrow);
            return path;
        }
        path.points.push_back(p);
        lastGap = g;
        const float below = markAt(t).y - p.y;
        if (below > kOutOfReach && v.y < 0.0f) break;
    }
    path.reaches = false;
    path.above = p.y - markAt(t).y;
    path.aside = Vector3::Dot(markAt(t) - shot.launchPoint, side);
    path.time = t;
    return path;
}

std::optional<float> TowerShotSolver::Solve(const TowerShot& shot, const TowerMark& mark, float lowest,
                                            float highest) {
    if (highest < lowest) std::swap(lowest, highest);
    // Scan the range a degree at a time for the aims where the path crosses the mark's height, then
    // narrow the flattest crossing down.
    const int samples = std::max(2, static_cast<int>(std::ceil(highest - lowest)) + 1);
    const float step = (highest - lowest) / static_cast<float>(samples - 1);
    std::optional<float> best;
    float bestTime = 0.0f;
    float a0 = lowest;
    TowerShotPath p0 = Fly(shot, a0, mark);
    for (int i = 1; i < samples; ++i) {
        const float a1 = i == samples - 1 ? highest : lowest + step * static_cast<float>(i);
        TowerShotPath p1 = Fly(shot, a1, mark);
        const float h0 = Height(p0);
        const float h1 = Height(p1);
        if ((h0 <= 0.0f) != (h1 <= 0.0f) || std::fabs(h0) < kTolerance) {
            float lo = a0, hi = a1, hlo = h0;
            float aim = std::fabs(h0) < kTolerance ? a0 : a1;
            TowerShotPath at = std::fabs(h0) < kTolerance ? p0 : p1;
            for (int n = 0; n < kBisections && std::fabs(Height(at)) >= kTolerance; ++n) {
                aim = 0.5f * (lo + hi);
                at = Fly(shot, aim, mark);
                if ((Height(at) <= 0.0f) == (hlo <= 0.0f)) {
                    lo = aim;
                    hlo = Height(at);
                } else {
                    hi = aim;
                }
            }
            if (at.reaches && std::fabs(Height(at)) < kTolerance && (!best || at.time < bestTime)) {
                best = aim;
                bestTime = at.time;
            }
        }
        a0 = a1;
        p0 = std::move(p1);
    }
    return best;
}

}  // namespace VelkorProject
