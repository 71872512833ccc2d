#pragma once

#include <memory>

#include "engine/base/Color.h"
#include "engine/base/Color32.h"
#include "engine/base/Vector3.h"

#include "engine/base/Event.h"

#include <any>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Material;
class GameObject;
class Sprite;
} // namespace engine

namespace pugi {
class xml_document;
}

/// Raised for XML text that does not parse.
class XmlException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Paths and files below the application's folders, UTF-8 bytes, colour conversions and line intersection.
class Utils
{
public:
    /// The persistent data folder followed by "/".
    static std::string GetDefaultFilePath();
    /// Whether a file (not a folder) exists at `path`.
    static bool IsFileExistByPath(std::string_view path);
    /// Whether the file `name` exists in the persistent data folder (false for a name that leaves the folder).
    static bool IsFileExistInDefaultPath(std::string_view name);
    /// Whether a folder exists at `path`.
    static bool IsDirectoryExist(std::string_view path);
    /// Creates the folder (and its parents) when missing.
    static void CreateDir(std::string_view path);
    /// The full paths of the files in `dir` whose names match `pattern` ('*' any run, '?' one character), sorted;
    /// nothing (with an error in the log) when the folder cannot be read.
    static std::vector<std::string> GetAllFileFullNameInDir(std::string_view dir, std::string_view pattern);
    /// The streaming assets folder followed by "/", as a "file://" address except on the phone.
    static std::string GetStreamingAssetsPath();
    /// The XML document in the streaming assets folder at `xmlfile` (the folder's path followed by it, so it starts
    /// with "/"); an empty document, with the failure in the log, when the file is missing or does not parse.
    static std::unique_ptr<pugi::xml_document> GetLocalXmlDoc(std::string_view xmlfile);
    /// The document written with indentation, as UTF-8 text.
    static std::string ConvertXmlToString(const pugi::xml_document& doc);
    /// The document parsed from UTF-8 bytes; throws XmlException when they do not parse.
    static std::unique_ptr<pugi::xml_document> ConvertByteArrayToXmlDoc(const std::vector<uint8_t>& bytes);
    /// The text of UTF-8 bytes (ill-formed sequences become U+FFFD).
    static std::string UTF8ByteArrayToString(const std::vector<uint8_t>& bytes);
    /// The UTF-8 bytes of a text.
    static std::vector<uint8_t> StringToUTF8ByteArray(std::string_view str);
    /// The channels packed as a << 24 | r << 16 | g << 8 | b.
    static int Color32ToInt(const engine::Color32& c);
    /// "RRGGBBAA", each channel × 255 rounded to the nearest integer (halves to even).
    static std::string ColorToHex(const engine::Color& color);
    /// The colour of "RRGGBB" (opaque) or "RRGGBBAA"; throws engine::FormatException for text that is not
    /// hexadecimal and std::out_of_range for text that is too short.
    static engine::Color HexToColor(std::string_view hex);
    /// Whether `str` is digits with at least one that is not 0.
    static bool IsInteger(std::string_view str);
    /// The intersection of the lines p + s·u and q + t·w: false (and `result` zero) when they are parallel, skew or
    /// degenerate.
    static bool IsLineCross(engine::Vector3& result, const engine::Vector3& p, const engine::Vector3& u,
                            const engine::Vector3& q, const engine::Vector3& w);
    /// Kept for callers that grey out UI objects; does nothing.
    static void SetUIDrey(engine::GameObject* uiObj, bool isGrey);
    /// A material of the shader "UI/UIGrey", made on first use (null when the shader is missing).
    static std::shared_ptr<engine::Material> uiGreyMat();
    /// The sprite of the sprite renderer on the root of the template at "SpritesRuntime/" + name; null when the
    /// template, its renderer or its sprite is missing.
    static std::shared_ptr<engine::Sprite> LoadSprite(std::string_view name);

    /// The handlers (each an engine::Action in a std::any) of the callback field `eventName` of `obj`, one of the
    /// fields its class declares with EVENT_FIELDS; nothing for a null object, a name that is not declared there,
    /// or a field without handlers.
    template <class T> static std::vector<std::any> GetObjectEventList(T* obj, std::string_view eventName)
    {
        std::vector<std::any> handlers;
        VisitEvent(obj, eventName, [&](auto& field) {
            if constexpr (IsEvent<std::decay_t<decltype(field)>>) {
                for (const auto& h : field.Handlers()) {
                    handlers.emplace_back(h);
                }
            } else if (field) {
                handlers.emplace_back(field);
            }
        });
        return handlers;
    }

    /// Unsubscribes every handler of the callback field `name` of `c` (declared with EVENT_FIELDS); nothing for a
    /// name that is not declared.
    template <class T> static void RemoveEvent(T* c, std::string_view name)
    {
        VisitEvent(c, name, [](auto& field) {
            if constexpr (IsEvent<std::decay_t<decltype(field)>>) {
                for (const auto& h : field.Handlers()) {
                    field.Remove(h);
                }
            } else {
                field = nullptr;
            }
        });
    }

private:
    template <class F> static constexpr bool IsEvent = requires(F& f) { f.Handlers(); };

    template <class T, class Fn> static void VisitEvent(T* obj, std::string_view name, Fn&& fn)
    {
        if constexpr (requires(T & t) { t.VisitEventFields([](std::string_view, auto&) {}); }) {
            if (obj == nullptr) {
                return;
            }
            obj->VisitEventFields([&](std::string_view fieldName, auto& field) {
                if (fieldName == name) {
                    fn(field);
                }
            });
        }
    }
};
