#pragma once

namespace Tarnwood {

/// What a crosshair may be shown with (the scope's zoom); a crosshair asks for the kind it understands.
class ICrossHairData
{
public:
    virtual ~ICrossHairData() = default;
};

/// The scope's zoom as a fraction of a full turn: the weapon's scope angle / 360.
struct CrossHairData_MultiPercent : ICrossHairData
{
    CrossHairData_MultiPercent() = default;
    explicit CrossHairData_MultiPercent(float multiPercent) : MultiPercent(multiPercent) {}

    float MultiPercent = 0.0f;
};

} // namespace Tarnwood
