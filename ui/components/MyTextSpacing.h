#pragma once

#include "engine/base/Fields.h"
#include "engine/ui/MeshEffect.h"

namespace UIFramework {

/// Letter spacing for a MyText label: every character of a line moves right by `textSpacing` units for each
/// character before it on the line.
class MyTextSpacing : public engine::BaseMeshEffect
{
public:
    /// Where a line's characters sit in the triangle stream (6 vertices a character).
    struct Line
    {
        int startVertexIndex = 0;
        int endVertexIndex = 0;
        int vertexCount = 0;
    };

    /// Units added between two characters.
    float textSpacing = 1.0f;

    /// Spreads the characters of each line.
    void ModifyMesh(engine::VertexHelper& vertexHelper) override;

    ENGINE_FIELDS_DERIVED(MyTextSpacing, engine::BaseMeshEffect, textSpacing)
};

} // namespace UIFramework
