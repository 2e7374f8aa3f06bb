/*
 * Recolours a Graphic, or a SpriteRenderer where there is no Graphic, starting from the colour
 * found in Awake. That colour must be read before the first Apply, which overwrites it on the
 * component. Afterwards a revision that differs from applied_ triggers the next repaint.
 */
#include "game/ui/PaletteSwatch.h"

#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Graphic.h"

namespace VelkorProject {

using namespace velkor;

void PaletteSwatch::Reflect(TypeBuilder<PaletteSwatch>& t) {
    t.Field("role", &PaletteSwatch::role)
        .Field("cue", &PaletteSwatch::cue)
        .Method("Apply", &PaletteSwatch::Apply);
}

void PaletteSwatch::Awake() {
    if (const auto* g = GetComponent<Graphic>()) {
        authored_ = g->color;
    } else if (const auto* s = GetComponent<SpriteRenderer>()) {
        authored_ = s->color;
    }
}

void PaletteSwatch::OnEnable() {
    Apply();
}

void PaletteSwatch::Start() {
    // Again once whoever made this swatch in code has set its role and cue.
    Apply();
}

void PaletteSwatch::Update() {
    // Comparing two integers each frame avoids reading the saved scheme and looking up components
    // until something changes.
    if (applied_ != Palette::Revision()) Apply();
}

void PaletteSwatch::Apply() {
    applied_ = Palette::Revision();
    const Color c = Palette::Resolve(role, authored_);
    if (auto* g = GetComponent<Graphic>()) {
        g->color = Color{c.r, c.g, c.b, g->color.a};
    } else if (auto* s = GetComponent<SpriteRenderer>()) {
        s->color = Color{c.r, c.g, c.b, s->color.a};
    }
    if (GameObject* shape = cue.get()) shape->SetActive(Palette::Current() == Palette::Scheme::ColourSafe);
}

}  // namespace VelkorProject
