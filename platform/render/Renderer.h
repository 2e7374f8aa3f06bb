#pragma once
// Base of everything drawn in the world (MeshRenderer, LineRenderer, SpriteRenderer). A renderer
// draws with its own material when it has one, else with its shared material, else white.
//
// material() gives the renderer its own copy (of the shared material, the first time), so changing
// it at run time changes this renderer alone; sharedMaterial() is the asset every renderer naming it
// sees. In scene files "material" is a value (own material) and "sharedMaterial" an asset path;
// Instantiate copies both.

#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/render/Material.h"

namespace velkor {

class Renderer : public Component {
   public:
    bool castShadows = true;
    bool receiveShadows = true;
    int sortingOrder = 0;

    [[nodiscard]] Material& material();
    void set_material(const Material& m) { own_ = m; }
    [[nodiscard]] Material* sharedMaterial() const { return shared_; }
    void set_sharedMaterial(Material* m) { shared_ = m; }
    // True once this renderer has its own material.
    [[nodiscard]] bool hasOwnMaterial() const { return own_.has_value(); }
    // What the drawing layer uses.
    [[nodiscard]] const Material& drawMaterial() const;

    static void Reflect(TypeBuilder<Renderer>& t);

   private:
    friend struct RendererMembers;
    Material* shared_ = nullptr;
    std::optional<Material> own_;
};

}  // namespace velkor
