#pragma once

#include "engine/base/Color.h"
#include "engine/render/Renderer.h"

#include <memory>

namespace engine {

class Mesh;
class Sprite;

/// Draws a sprite as a quad in the object's xy plane, facing -z (towards a camera looking down +z), sized by the
/// sprite's pixels per unit around its pivot and tinted by `color`. Without a material of its own it uses the
/// "Transparent" shader; either way the renderer keeps its own copy of the material, whose main texture is the
/// sprite's texture and whose main colour is `color`.
///
///     {"type": "engine.SpriteRenderer", "fields": {"sprite": {"asset": "Textures/coins/gold"}, "color": "#FFFFFF"}}
class SpriteRenderer : public Renderer
{
public:
    SpriteRenderer();
    ~SpriteRenderer() override;

    /// The sprite drawn, or null (nothing is drawn).
    const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<Sprite> value);
    /// The tint.
    const Color& GetColor() const { return color; }
    void SetColor(const Color& value);

    const Mesh* RenderMesh() const override;

    void Awake() override;
    void OnEnable() override;

    ENGINE_FIELDS_DERIVED(SpriteRenderer, Renderer, sprite, color)

private:
    // Rebuilds the quad for the sprite and gives the material its texture and tint.
    void Sync();

    std::shared_ptr<Sprite> sprite;
    Color color = Color::white;

    std::unique_ptr<Mesh> quad_;
};

} // namespace engine
