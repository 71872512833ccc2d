#include "ui/components/MyTextSpacing.h"

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/VertexHelper.h"
#include "ui/widgets/MyText.h"

#include <string_view>
#include <vector>

namespace UIFramework {

namespace {

const auto kRegistration =
    engine::RegisterComponent<MyTextSpacing, engine::BaseMeshEffect>("UIFramework.MyTextSpacing");

// The lengths, in characters, of the text's lines split at line feeds.
std::vector<int> LineLengths(const std::string& text)
{
    std::vector<int> lengths;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        const std::string_view line =
            std::string_view(text).substr(start, end == std::string::npos ? end : end - start);
        lengths.push_back(static_cast<int>(engine::Utf8ToUtf32(line).size()));
        if (end == std::string::npos) {
            return lengths;
        }
        start = end + 1;
    }
}

} // namespace

void MyTextSpacing::ModifyMesh(engine::VertexHelper& vertexHelper)
{
    if (!IsActiveAndEnabled() || vertexHelper.CurrentVertCount() == 0) {
        return;
    }
    const MyText* label = GetGameObject()->GetComponent<MyText>();
    if (label == nullptr) {
        engine::Log::Error("Missing Text component");
        return;
    }
    const std::vector<int> lengths = LineLengths(label->GetText());
    std::vector<Line> lines;
    lines.reserve(lengths.size());
    for (size_t i = 0; i < lengths.size(); ++i) {
        Line line;
        // Each line counts its line feed as one more character, except the last of several lines.
        const int characters = (i + 1 < lengths.size() || lengths.size() == 1) ? lengths[i] + 1 : lengths[i];
        line.startVertexIndex = i == 0 ? 0 : lines.back().endVertexIndex + 1;
        line.vertexCount = characters * 6;
        line.endVertexIndex = line.startVertexIndex + line.vertexCount - 1;
        lines.push_back(line);
    }

    std::vector<engine::UIVertex> stream;
    vertexHelper.GetUIVertexStream(stream);
    const int streamSize = static_cast<int>(stream.size());
    const int quadVertices = vertexHelper.CurrentVertCount();
    for (const Line& line : lines) {
        for (int j = line.startVertexIndex + 6; j <= line.endVertexIndex; ++j) {
            if (j < 0 || j >= streamSize) {
                continue;
            }
            engine::UIVertex vertex = stream[static_cast<size_t>(j)];
            vertex.position.x += textSpacing * static_cast<float>((j - line.startVertexIndex) / 6);
            stream[static_cast<size_t>(j)] = vertex;
            const int corner = j % 6;
            int quadIndex = -1;
            if (corner <= 2) {
                quadIndex = (j / 6) * 4 + corner;
            } else if (corner == 4) {
                quadIndex = (j / 6) * 4 + 3;
            }
            if (quadIndex >= 0 && quadIndex < quadVertices) {
                vertexHelper.SetUIVertex(vertex, quadIndex);
            }
        }
    }
}

} // namespace UIFramework
