#pragma once

// Shared set-up of the UI tests: a runtime with the build's assets (generated art, the font), a fixed screen size,
// and either the null render device or OpenGL over a surfaceless EGL context.

#include "engine/base/Color32.h"
#include "engine/render/HeadlessGl.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Setup.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Font.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace uitest {

/// A UI object under `parent` with anchors, pivot, position and size.
inline engine::RectTransform* MakeRect(const std::string& name, engine::Transform* parent, engine::Vector2 anchorMin,
                                       engine::Vector2 anchorMax, engine::Vector2 pivot, engine::Vector2 position,
                                       engine::Vector2 size)
{
    engine::GameObject* go = engine::GameObject::CreateWithRectTransform(name, parent);
    engine::RectTransform* rt = go->GetRectTransform();
    rt->SetAnchorMin(anchorMin);
    rt->SetAnchorMax(anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

/// A device that draws nothing but records every dynamic draw (what the canvas batched, in order).
class RecordingDevice : public engine::RenderDevice
{
public:
    struct Draw
    {
        const engine::Texture* texture = nullptr;
        const engine::Material* material = nullptr;
        std::optional<engine::RectInt> scissor;
        engine::StencilState stencil;
        engine::ColorWriteMask colorMask = engine::ColorWriteMask::All;
        engine::Matrix4x4 matrix; // the canvas's space to the world
        std::vector<engine::UIVertex> vertices;
        size_t indexCount = 0;
    };
    std::vector<Draw> draws;

    bool IsNull() const override { return true; }
    std::string Description() const override { return "recording"; }
    void BeginFrame() override { draws.clear(); }
    void SetTarget(engine::RenderTexture*, const engine::RectInt&) override {}
    void Clear(bool, bool, bool, const engine::Color&) override {}
    void SetView(const engine::ViewState&) override {}
    void SetLighting(const engine::LightState&) override {}
    void DrawMesh(const engine::Mesh&, int, const engine::Matrix4x4&, const engine::Material&) override {}
    void DrawDynamic(std::span<const engine::UIVertex> vertices, std::span<const uint32_t> indices,
                     const engine::DynamicDrawSettings& settings) override
    {
        Draw d;
        d.texture = settings.texture;
        d.material = settings.material;
        d.scissor = settings.scissor;
        d.stencil = settings.stencil;
        d.colorMask = settings.colorMask;
        d.matrix = settings.matrix;
        d.vertices.assign(vertices.begin(), vertices.end());
        d.indexCount = indices.size();
        draws.push_back(std::move(d));
        ++stats_.dynamicDraws;
    }
    void Blit(const engine::Texture*, engine::RenderTexture*, const engine::RectInt&, const engine::Material*) override
    {}
    bool ReadPixels(engine::RenderTexture*, const engine::RectInt&, std::vector<engine::Color32>&) override
    {
        return false;
    }
    void UploadTexture(const engine::Texture2D&) override {}
    bool CreateRenderTexture(engine::RenderTexture&) override { return true; }
};

inline std::string Assets()
{
    return TARNWOOD_TEST_ASSETS;
}

/// A runtime with rendering on the null device and the build's assets.
class UiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Screen::Reset();
        engine::Screen::SetSize(width_, height_);
        runtime_ = std::make_unique<engine::Runtime>();
        engine::SetupResources(*runtime_, Assets());
        if (recording_) {
            auto device = std::make_unique<RecordingDevice>();
            recorder_ = device.get();
            rs_ = &engine::SetupRendering(*runtime_, std::move(device));
        } else if (useGl_) {
            std::string error;
            context_ = engine::HeadlessGlContext::Create(error);
            ASSERT_TRUE(context_) << error;
            auto device = context_->CreateDevice(error);
            ASSERT_TRUE(device) << error;
            rs_ = &engine::SetupRendering(*runtime_, std::move(device));
        } else {
            rs_ = &engine::SetupRendering(*runtime_, engine::CreateNullRenderDevice());
        }
    }
    void TearDown() override
    {
        runtime_.reset();
        context_.reset();
        engine::Font::SetDefault(nullptr);
        engine::Screen::Reset();
    }

    /// Changes the screen size (the next frame follows it).
    void Resize(int w, int h)
    {
        width_ = w;
        height_ = h;
        engine::Screen::SetSize(w, h);
    }
    void Frame() { runtime_->Step(1.0f / 30.0f); }

    /// An overlay canvas scaled for 1080 x 1920 with the given match.
    engine::Canvas* MakeCanvas(float match = 0.0f, const std::string& name = "Canvas")
    {
        engine::GameObject* go = engine::GameObject::CreateWithRectTransform(name);
        auto* canvas = go->AddComponent<engine::Canvas>();
        auto* scaler = go->AddComponent<engine::CanvasScaler>();
        scaler->SetMatchWidthOrHeight(match);
        return canvas;
    }
    static engine::RectTransform* MakeRect(const std::string& name, engine::Transform* parent,
                                           engine::Vector2 anchorMin, engine::Vector2 anchorMax, engine::Vector2 pivot,
                                           engine::Vector2 position, engine::Vector2 size)
    {
        return uitest::MakeRect(name, parent, anchorMin, anchorMax, pivot, position, size);
    }
    static std::shared_ptr<engine::Font> LoadFont()
    {
        auto font = engine::Resources::Load<engine::Font>("Fonts/Alibaba");
        EXPECT_TRUE(font) << "Fonts/Alibaba is missing from " << Assets();
        return font;
    }

    /// The screen's pixel at (x, y) from the bottom left, as the last frame left it.
    engine::Color32 Pixel(int x, int y)
    {
        std::vector<engine::Color32> out;
        EXPECT_TRUE(rs_->Device().ReadPixels(nullptr, engine::RectInt(x, y, 1, 1), out));
        return out.empty() ? engine::Color32() : out[0];
    }
    std::vector<engine::Color32> Screenshot()
    {
        std::vector<engine::Color32> out;
        EXPECT_TRUE(rs_->Device().ReadPixels(nullptr, engine::RectInt(0, 0, width_, height_), out));
        return out;
    }

    int width_ = 1080;
    int height_ = 1920;
    bool useGl_ = false;
    bool recording_ = false;
    RecordingDevice* recorder_ = nullptr;
    std::unique_ptr<engine::HeadlessGlContext> context_;
    std::unique_ptr<engine::Runtime> runtime_;
    engine::RenderSystem* rs_ = nullptr;
};

/// The same with a device that records the draws.
class RecordingUiTest : public UiTest
{
protected:
    RecordingUiTest() { recording_ = true; }
};

/// The same with OpenGL drawing (Mesa on the CPU).
class GlUiTest : public UiTest
{
protected:
    GlUiTest() { useGl_ = true; }
};

inline bool Near(const engine::Color32& a, const engine::Color32& b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

} // namespace uitest
