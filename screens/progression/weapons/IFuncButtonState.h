#pragma once

namespace Tarnwood {

/// One face of a weapon card's action button, as a state of UIButtonStateFsm: entering shows and fills the button,
/// leaving hides it.
class IFuncButtonState
{
public:
    virtual ~IFuncButtonState() = default;
    /// Shows and fills the button.
    virtual void Enter() = 0;
    /// Hides the button.
    virtual void Exit() = 0;
};

} // namespace Tarnwood
