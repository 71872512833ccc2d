// The headless context of a build for a device without GL libraries (the portable build): there is none, and the
// null device draws instead.

#include "engine/render/HeadlessGl.h"

namespace engine {

struct HeadlessGlContext::Impl
{};

HeadlessGlContext::HeadlessGlContext() : impl_(std::make_unique<Impl>()) {}

HeadlessGlContext::~HeadlessGlContext() = default;

std::unique_ptr<HeadlessGlContext> HeadlessGlContext::Create(std::string& error)
{
    error = "this build has no OpenGL context (it was built without window and GL libraries)";
    return nullptr;
}

GlProcLoader HeadlessGlContext::Loader()
{
    return [](const char*) -> void* { return nullptr; };
}

std::unique_ptr<RenderDevice> HeadlessGlContext::CreateDevice(std::string& error) const
{
    error = "this build has no OpenGL context";
    return nullptr;
}

} // namespace engine
