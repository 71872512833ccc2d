#include "core/util/Utils.h"

#include "engine/base/Log.h"
#include "engine/device/Files.h"
#include "engine/device/Paths.h"

#include <pugixml.hpp>

#include <sstream>

namespace {

// Declarations are kept, so a document that had one writes it again.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_declaration;

} // namespace

std::unique_ptr<pugi::xml_document> Utils::GetLocalXmlDoc(std::string_view xmlfile)
{
    auto doc = std::make_unique<pugi::xml_document>();
    const std::string path = engine::Paths::StreamingAssetsPath().string() + std::string(xmlfile);
    std::error_code ec;
    const auto bytes = engine::files::ReadBytes(path, &ec);
    if (!bytes) {
        engine::Log::Exception("GetLocalXmlDoc: cannot read " + path + ": " + ec.message());
        return doc;
    }
    const pugi::xml_parse_result result =
        doc->load_buffer(bytes->data(), bytes->size(), kParseOptions, pugi::encoding_utf8);
    if (!result) {
        engine::Log::Exception("GetLocalXmlDoc: " + path + " at byte " + std::to_string(result.offset) + ": " +
                               result.description());
        doc->reset();
    }
    return doc;
}

std::string Utils::ConvertXmlToString(const pugi::xml_document& doc)
{
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

std::unique_ptr<pugi::xml_document> Utils::ConvertByteArrayToXmlDoc(const std::vector<uint8_t>& bytes)
{
    auto doc = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result result =
        doc->load_buffer(bytes.data(), bytes.size(), kParseOptions, pugi::encoding_utf8);
    if (!result) {
        throw XmlException(std::string(result.description()) + " at byte " + std::to_string(result.offset));
    }
    return doc;
}
