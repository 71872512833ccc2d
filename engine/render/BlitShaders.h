#pragma once

namespace engine::detail {

/// The vertex shader of full-target copies through a material: the quad's corners as they are, its uv as `v_UV`.
extern const char* const kBlitVertexSource;

} // namespace engine::detail
