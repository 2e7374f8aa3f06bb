/*
 * Shows an arrow at the screen's edge pointing to a target that is out of view. Each LateUpdate
 * projects the target through the main camera and passes the result to Place, which either reports
 * that it is in view or gives the arrow's position and glyph. The text is hidden when there is no
 * camera, no target or no run in progress.
 */
#include "game/enemies/OffScreenIndicator.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/run/GameManager.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

namespace VelkorProject {

using namespace velkor;

void OffScreenIndicator::Reflect(TypeBuilder<OffScreenIndicator>& t) {
    t.Field("target", &OffScreenIndicator::target)
        .Field("arrow", &OffScreenIndicator::arrow)
        .Field("margin", &OffScreenIndicator::margin);
}

// Returns false and leaves both outputs untouched when the target is in view. Otherwise it
// stretches the direction from the screen's centre until it meets a rectangle drawn in by `inset`.
bool OffScreenIndicator::Place(Vector2 viewport, float depth, Vector2 size, float inset, Vector2& screen,
                               std::string& glyph) {
    const bool inView =
        depth > 0.0f && viewport.x >= 0.0f && viewport.x <= 1.0f && viewport.y >= 0.0f && viewport.y <= 1.0f;
    if (inView) return false;
    Vector2 d{(viewport.x - 0.5f) * size.x, (viewport.y - 0.5f) * size.y};
    // Behind the camera the projection mirrors the point through the centre.
    if (depth <= 0.0f) d = Vector2{-d.x, -d.y};
    // A target straight behind has no sideways direction, so the arrow goes to the bottom edge.
    if (std::fabs(d.x) < 1e-4f && std::fabs(d.y) < 1e-4f) d = Vector2{0.0f, -1.0f};
    // The floor of 1 keeps the rectangle from turning inside out when the inset exceeds half the
    // screen.
    const float halfW = std::max(1.0f, size.x * 0.5f - inset);
    const float halfH = std::max(1.0f, size.y * 0.5f - inset);
    // An axis with almost no offset gets a huge factor, so the other axis decides and nothing is
    // divided by zero.
    const float sx = std::fabs(d.x) > 1e-4f ? halfW / std::fabs(d.x) : 1e30f;
    const float sy = std::fabs(d.y) > 1e-4f ? halfH / std::fabs(d.y) : 1e30f;
    // The smaller factor belongs to the edge met first. On 1920x1080 with inset 40, viewport (1.5,
    // 0.5) in front gives d = (1920, 0), s = 920/1920 and the position (1880, 540).
    const float s = std::min(sx, sy);
    screen = Vector2{size.x * 0.5f + d.x * s, size.y * 0.5f + d.y * s};
    // Eight sectors of 45 degrees, counter-clockwise from the right.
    static const std::array<const char*, 8> kGlyphs = {"\u2192", "\u2197", "\u2191", "\u2196",
                                                       "\u2190", "\u2199", "\u2193", "\u2198"};
    const float angle = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
    // Adding 360 keeps the value positive for atan2's negative angles, and 22.5 centres each
    // sector on its arrow. Straight down, -90 gives 292.5 / 45 = 6.5, so sector 6.
    const int sector = static_cast<int>(std::floor((angle + 360.0f + 22.5f) / 45.0f)) % 8;
    glyph = kGlyphs[static_cast<size_t>(sector)];
    return true;
}

void OffScreenIndicator::Awake() {
    if (!arrow) arrow = GetComponent<Text>();
}

// Runs after the frame's Update calls, so movement made there is already included.
void OffScreenIndicator::LateUpdate() {
    if (!arrow) return;
    Camera* cam = Camera::main();
    Vector2 screen;
    std::string glyph;
    bool show = false;
    // Only during a run: on the revive and score screens the arrow would sit over their buttons.
    const bool playing =
        !GameManager::instance || GameManager::instance->get_GameState() == GameState::GameStart;
    if (cam && target && playing) {
        const Vector3 vp = cam->WorldToViewportPoint(target->position());
        const Vector2 size{static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
        // The margin is meant for the reference height and scales with the real one, on both axes
        // alike.
        const float inset = margin * size.y / static_cast<float>(Screen::kReferenceHeight);
        show = Place({vp.x, vp.y}, vp.z, size, inset, screen, glyph);
    }
    if (arrow->enabled() != show) arrow->set_enabled(show);
    // Place has filled `screen` and `glyph` only if `show` is true.
    if (!show) return;
    arrow->set_text(glyph);
    if (auto* rect = arrow->GetComponent<RectTransform>()) rect->SetScreenPivot(screen);
}

}  // namespace VelkorProject
