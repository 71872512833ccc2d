#pragma once

#include "engine/base/Fields.h"

#include <string_view>

/// Fields that code reaches by name, declared once in the class with the same machinery as ENGINE_FIELDS.
///
/// NAMED_FIELDS(Visit, a, b) adds `Visit(visitor)` calling `visitor(std::string_view name, Field& field)` for each
/// listed member (instance or static) in order. MARKED_FIELDS(Visit, (a, mark), (b, mark)) calls
/// `visitor(name, field, mark)` with a mark value given beside each member; a member may be listed more than once.
/// The _DERIVED forms visit the base class's list first. Both leave the class in public access.
///
///     class UILogin : public UIBase {
///         engine::Ref<engine::Button> okBtn;
///         MARKED_FIELDS(VisitAutoInject, (okBtn, "okBtn"))
///     };

#define MARKED_DETAIL_NAMED(field) visitor(std::string_view(#field), field);
#define MARKED_DETAIL_MARKED(entry) MARKED_DETAIL_MARKED_ entry
#define MARKED_DETAIL_MARKED_(field, mark) visitor(std::string_view(#field), field, mark);

#define NAMED_FIELDS(Visit, ...)                                                                                       \
public:                                                                                                                \
    template <class Visitor> void Visit(Visitor&& visitor)                                                             \
    {                                                                                                                  \
        ENGINE_DETAIL_FOR_EACH(MARKED_DETAIL_NAMED, __VA_ARGS__)                                                       \
    }

#define NAMED_FIELDS_DERIVED(Visit, Base, ...)                                                                         \
public:                                                                                                                \
    template <class Visitor> void Visit(Visitor&& visitor)                                                             \
    {                                                                                                                  \
        Base::Visit(visitor);                                                                                          \
        ENGINE_DETAIL_FOR_EACH(MARKED_DETAIL_NAMED, __VA_ARGS__)                                                       \
    }

#define MARKED_FIELDS(Visit, ...)                                                                                      \
public:                                                                                                                \
    template <class Visitor> void Visit(Visitor&& visitor)                                                             \
    {                                                                                                                  \
        ENGINE_DETAIL_FOR_EACH(MARKED_DETAIL_MARKED, __VA_ARGS__)                                                      \
    }

#define MARKED_FIELDS_DERIVED(Visit, Base, ...)                                                                        \
public:                                                                                                                \
    template <class Visitor> void Visit(Visitor&& visitor)                                                             \
    {                                                                                                                  \
        Base::Visit(visitor);                                                                                          \
        ENGINE_DETAIL_FOR_EACH(MARKED_DETAIL_MARKED, __VA_ARGS__)                                                      \
    }

/// The callback fields that Utils::GetObjectEventList and Utils::RemoveEvent reach by name: engine::Event or
/// engine::Action members (instance or static).
#define EVENT_FIELDS(...) NAMED_FIELDS(VisitEventFields, __VA_ARGS__)
/// EVENT_FIELDS of a class whose base declares some too.
#define EVENT_FIELDS_DERIVED(Base, ...) NAMED_FIELDS_DERIVED(VisitEventFields, Base, __VA_ARGS__)
