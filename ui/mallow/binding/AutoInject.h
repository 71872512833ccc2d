#pragma once

#include "core/base/MarkedFields.h"
#include "engine/base/Log.h"
#include "engine/base/OrderedMap.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

/// Marks the fields AutoInject binds, each with the name of the child it binds to (empty: the panel's root):
///
///     AUTO_INJECT((okBtn, "okBtn"), (logo, "logo"), (root, ""))
///
/// Marked fields are engine::Ref of a game object, a transform or any component type. A field marked more than
/// once keeps its last mark.
#define AUTO_INJECT(...) MARKED_FIELDS(VisitAutoInject, __VA_ARGS__)
/// AUTO_INJECT of a class whose base marks fields too (the base's are visited first).
#define AUTO_INJECT_DERIVED(Base, ...) MARKED_FIELDS_DERIVED(VisitAutoInject, Base, __VA_ARGS__)

namespace MallowFramework {

namespace detail {
/// The type an engine::Ref refers to.
template <class F> struct RefTarget
{};
template <class T> struct RefTarget<engine::Ref<T>>
{
    using type = T;
};
} // namespace detail

/// A mark on a field: the child name, and (filled while scanning) the field's type and how to set it.
struct AutoInjectAttribute
{
    /// The child object's name; empty for the panel's root.
    std::string name;
    /// The field's declared type.
    std::type_index type = typeid(void);
    /// Sets the field from a visited object.
    std::function<void(engine::GameObject*)> fi;
};

/// The marks of an object's fields by child name.
using AutoInjectTable = engine::OrderedMap<std::string, std::vector<AutoInjectAttribute>>;

/// Binds the marked fields of a view to the objects and components of its panel by child name.
class AutoInject
{
public:
    /// Binds the marked fields of `obj` to `go`'s subtree; nothing when either is missing.
    template <class T> static void Inject(engine::GameObject* go, T* obj)
    {
        if (go == nullptr || obj == nullptr) {
            return;
        }
        std::unique_ptr<AutoInjectTable> dic = ScanObject(obj);
        if (dic) {
            BeginInject(go, *dic);
        }
    }

    /// The marks of `obj`'s fields grouped by child name, or null when none is marked. A field marked more than
    /// once logs "自动注入只能标记一次，重复的会取最后一次" and uses its last mark.
    template <class T> static std::unique_ptr<AutoInjectTable> ScanObject(T* obj)
    {
        std::unique_ptr<AutoInjectTable> table;
        if constexpr (requires(T & t) { t.VisitAutoInject([](std::string_view, auto&, const char*) {}); }) {
            struct Marked
            {
                const void* field;
                AutoInjectAttribute last;
                int marks = 0;
            };
            std::vector<Marked> fields;
            obj->VisitAutoInject([&](std::string_view, auto& field, const char* mark) {
                AutoInjectAttribute attribute;
                attribute.name = mark ? mark : "";
                attribute.type = typeid(std::decay_t<decltype(field)>);
                attribute.fi = Setter(field);
                for (Marked& m : fields) {
                    if (m.field == &field) {
                        m.last = std::move(attribute);
                        ++m.marks;
                        return;
                    }
                }
                fields.push_back(Marked{&field, std::move(attribute), 1});
            });
            for (Marked& m : fields) {
                if (m.marks > 1) {
                    engine::Log::Warning("自动注入只能标记一次，重复的会取最后一次");
                }
                if (!table) {
                    table = std::make_unique<AutoInjectTable>();
                }
                (*table)[m.last.name].push_back(std::move(m.last));
            }
        }
        return table;
    }

    /// Walks `root`'s subtree and sets every mark of each visited object's key (empty for the root, the object's
    /// name for the others); the table is emptied afterwards.
    static void BeginInject(engine::GameObject* root, AutoInjectTable& dic);
    /// Calls `callback` for `go` and everything below it, parents before children, inactive ones included.
    static void ScanAllChild(engine::GameObject* go, const std::function<void(engine::GameObject*)>& callback);

private:
    template <class F> static std::function<void(engine::GameObject*)> Setter(F& field)
    {
        if constexpr (std::is_same_v<F, engine::Ref<engine::GameObject>>) {
            return [&field](engine::GameObject* go) { field = go; };
        } else if constexpr (std::is_same_v<F, engine::Ref<engine::Transform>>) {
            return [&field](engine::GameObject* go) { field = go->GetTransform(); };
        } else if constexpr (requires { typename detail::RefTarget<F>::type; }) {
            using C = typename detail::RefTarget<F>::type;
            if constexpr (std::is_base_of_v<engine::Component, C>) {
                return [&field](engine::GameObject* go) { field = go->GetComponent<C>(); };
            } else {
                return {};
            }
        } else {
            // Any other type is left as it is.
            return {};
        }
    }
};

} // namespace MallowFramework
