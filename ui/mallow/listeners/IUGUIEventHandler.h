#pragma once

#include <memory>

namespace engine {
class GameObject;
}

namespace MallowFramework {

/// The owner of UI event listeners: it attaches listeners to the controls below an object, takes them away, and
/// removes its callbacks from one object's listener.
class IUGUIEventHandler
{
public:
    virtual ~IUGUIEventHandler() = default;
    /// Attaches listeners to the controls below `obj` (inactive ones included).
    virtual void AttachListener(engine::GameObject* obj) = 0;
    /// Takes this owner's callbacks off the controls below `obj`.
    virtual void UnAttachListener(engine::GameObject* obj) = 0;
    /// Takes this owner's callbacks off the listener of `obj`, when this owner owns it.
    virtual void RemoveEventHandler(engine::GameObject* obj) = 0;

    /// Expires when the owner goes away, so listeners never call an owner that is gone.
    std::weak_ptr<const void> LifeToken() const { return token_; }

private:
    std::shared_ptr<const int> token_ = std::make_shared<const int>(0);
};

} // namespace MallowFramework
