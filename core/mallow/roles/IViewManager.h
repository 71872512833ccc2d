#pragma once

#include "core/mallow/messages/GameEvent.h"

#include <memory>
#include <string>

namespace MallowFramework {

class UIBase;

/// What the older framework's start-up object keeps of its UI manager: views by a text key, opened, closed and
/// destroyed by key. The UI layer implements it (the views are that layer's UIBase).
class IViewManager
{
public:
    virtual ~IViewManager() = default;

    /// Opens the view registered under the key; whether its panel is shown now (false for an unknown key).
    virtual bool Open(const std::string& uiType) = 0;
    /// Closes the view (nothing for an unknown key).
    virtual void Close(const std::string& uiType) = 0;
    /// Destroys the view (nothing for an unknown key).
    virtual void Destroy(const std::string& uiType) = 0;
    /// Gives the view new data.
    virtual void UpdateUI(const std::string& uiType, const EventData* eventData) = 0;
    /// The view of the key, or null with a warning.
    virtual std::shared_ptr<UIBase> GetViewByType(const std::string& uiType) = 0;
    /// Registers a view under a key (a key already taken keeps its view, with an error).
    virtual void AddView(const std::string& uiType, std::shared_ptr<UIBase> ui) = 0;
    /// Forgets the key.
    virtual void RemoveViewByType(const std::string& uiType) = 0;
    /// Opens the view when its feature is open.
    virtual void OpenUIWithReturn(const std::string& uiType) = 0;
};

} // namespace MallowFramework
