#include "engine/render/SpriteRenderer.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Registration.h"

namespace engine {

namespace {
const auto kRegistration = RegisterComponent<SpriteRenderer, Renderer>("engine.SpriteRenderer");
}

SpriteRenderer::SpriteRenderer() = default;
SpriteRenderer::~SpriteRenderer() = default;

void SpriteRenderer::SetSprite(std::shared_ptr<Sprite> value)
{
    sprite = std::move(value);
    Sync();
}

void SpriteRenderer::SetColor(const Color& value)
{
    color = value;
    Sync();
}

const Mesh* SpriteRenderer::RenderMesh() const
{
    return sprite ? quad_.get() : nullptr;
}

void SpriteRenderer::Awake()
{
    Sync();
}

void SpriteRenderer::OnEnable()
{
    Renderer::OnEnable();
    Sync();
}

void SpriteRenderer::Sync()
{
    if (!sprite) {
        return;
    }
    if (!quad_) {
        quad_ = std::make_unique<Mesh>();
    }
    const Rect& r = sprite->GetRect();
    const float ppu = sprite->PixelsPerUnit() > 0.0f ? sprite->PixelsPerUnit() : 100.0f;
    const float w = r.width / ppu;
    const float h = r.height / ppu;
    const float x0 = -sprite->NormalizedPivot().x * w;
    const float y0 = -sprite->NormalizedPivot().y * h;
    const std::vector<Vector2> uv = sprite->UV(); // bottom left, bottom right, top right, top left
    quad_->Clear();
    quad_->SetVertices({{x0, y0, 0.0f}, {x0 + w, y0, 0.0f}, {x0 + w, y0 + h, 0.0f}, {x0, y0 + h, 0.0f}});
    quad_->SetNormals(std::vector<Vector3>(4, Vector3(0.0f, 0.0f, -1.0f)));
    quad_->SetUV(uv);
    // Clockwise seen from -z: the engine's front faces.
    quad_->SetTriangles({0, 3, 2, 0, 2, 1});

    if (SharedMaterials().empty()) {
        if (auto shader = Shader::Find("Transparent")) {
            SetSharedMaterial(std::make_shared<Material>(shader));
        }
    }
    if (std::shared_ptr<Material> own = GetMaterial()) {
        own->SetMainTexture(sprite->GetTexture());
        own->SetMainColor(color);
    }
}

} // namespace engine
