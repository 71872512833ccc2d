#pragma once

// Reading the source templates of the data check as JSON: their text ids and their object paths.

#include "tests/data/DataTestSupport.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace datacheck {

using nlohmann::ordered_json;

/// A source file as JSON (an empty object, with a failure, when it is missing).
inline ordered_json ReadJson(const std::string& relativePath)
{
    const std::string text = datacheck::ReadSource(relativePath);
    EXPECT_FALSE(text.empty()) << relativePath << " is missing";
    return text.empty() ? ordered_json::object() : ordered_json::parse(text, nullptr, false);
}

/// Every TextInfo id below a template object (the empty ones of labels that keep their own text left out).
inline void CollectTextIds(const ordered_json& object, std::vector<std::string>& ids)
{
    for (const auto& component : object.value("components", ordered_json::array())) {
        if (component.value("type", "") == "TextInfo") {
            const std::string id = component.value("fields", ordered_json::object()).value("id", "");
            if (!id.empty()) {
                ids.push_back(id);
            }
        }
    }
    for (const auto& child : object.value("children", ordered_json::array())) {
        CollectTextIds(child, ids);
    }
}

/// Whether the template has an object at the slash-separated path below its root.
inline bool HasPath(const ordered_json& root, const std::string& path)
{
    const ordered_json* at = &root;
    std::stringstream parts(path);
    std::string name;
    while (std::getline(parts, name, '/')) {
        const ordered_json* next = nullptr;
        if (at->contains("children")) {
            for (const auto& child : (*at)["children"]) {
                if (child.value("name", "") == name) {
                    next = &child;
                    break;
                }
            }
        }
        if (next == nullptr) {
            return false;
        }
        at = next;
    }
    return true;
}

} // namespace datacheck
