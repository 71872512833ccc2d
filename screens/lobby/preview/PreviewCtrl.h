#pragma once

#include "core/base/Singleton.h"
#include "engine/scene/Ref.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class RawImage;
class Transform;
} // namespace engine

namespace Tarnwood {

class ViewPlayerController;

/// The lobby's character and weapon preview: a node from the pool ("Prefabs/Models/Preview/PreviewNode") placed at
/// the world origin once per lobby visit, the figure ("Prefabs/Models/Player/Player_Bow") under its "MainRoleP"
/// anchor and the selected weapon's lobby model ("Prefabs/Models/Weapon/UIWeapon/Weapon_<resourceName>") under its
/// "MainWeaponP" anchor, all taken from the object pool and given back to it. Everything under the node is on the
/// preview layer, which only the node's two cameras draw: the main camera leaves it out while the preview stands.
/// The cameras' pictures reach the main page through ShowIn. Main thread only.
///
/// Lifecycle: lobby entry Init (the node), then the main page's CreatRole and CreateWeapon; battle entry Dispose
/// (all three). Without a node (before Init, after Dispose) no model is taken.
class PreviewCtrl : public Singleton<PreviewCtrl>
{
public:
    /// The figure's turn about the vertical axis, degrees.
    static constexpr float kRoleYaw = -33.0f;
    /// The anchors of the node's template.
    static constexpr const char* kRoleAnchor = "MainRoleP";
    static constexpr const char* kWeaponAnchor = "MainWeaponP";

    /// Takes the preview node from the pool when there is none (unparented, at the origin, unturned, unit scale) and
    /// looks its anchors up again; the main camera stops drawing the preview layer.
    void Init() override;
    /// Takes the figure into the role anchor (turned kRoleYaw) and answers its ViewPlayerController; a figure shown
    /// already is left where it is and forgotten. Null without a node or a usable template (logged).
    ViewPlayerController* CreatRole();
    /// Replaces the weapon model by the selected weapon's (the old one goes back to the pool first), named after
    /// the weapon's createName; answers its transform. With no selected weapon nothing changes; a weapon without
    /// a lobby model is logged, shows none, and the figure's hand is emptied.
    engine::Transform* CreateWeapon();
    /// Gives the figure (and the weapon in its hand) back; nothing when none is shown.
    void DestroyRole();
    /// Gives the weapon model back; nothing when none is shown.
    void DestroyWeapon();
    /// DestroyRole, DestroyWeapon, then the node goes back to the pool and the main camera draws every layer again.
    void Dispose();

    /// Shows the node's cameras in the two raw images: each camera renders into a texture of its image's size on
    /// screen, and the image turns opaque. Without a node or its cameras the images are left as they are.
    void ShowIn(engine::RawImage* roleImage, engine::RawImage* weaponImage);

    /// The anchors (readable and writable; Init looks them up).
    engine::Transform* PreviewRoleParent() const { return _previewRoleParent.Get(); }
    void SetPreviewRoleParent(engine::Transform* parent);
    engine::Transform* PreviewWeaponParent() const { return _previewWeaponParent.Get(); }
    void SetPreviewWeaponParent(engine::Transform* parent);

    /// The node, the figure and the weapon model shown, or null.
    engine::Transform* PreviewNode() const { return _previewNode.Get(); }
    ViewPlayerController* ViewPlayer() const { return _viewPlayer.Get(); }
    engine::Transform* Weapon() const { return _weapon.Get(); }

    /// The pool key of a weapon's lobby model.
    static std::string WeaponModelPath(const std::string& resourceName);

private:
    engine::Transform* Anchor(const char* name) const;
    // Puts the node and everything under it on the preview layer (the figure's hand takes battle weapons), and
    // gives every object that has left the node since its own layer back.
    void ApplyPreviewLayer();
    // Gives every object moved to the preview layer its own layer back: the pool hands the battle's weapons to the
    // battle too.
    void RestoreLayers(bool all);
    void SetMainCameraDrawsPreview(bool draws);

    engine::Ref<engine::Transform> _previewNode;
    engine::Ref<engine::Transform> _weapon;
    engine::Ref<ViewPlayerController> _viewPlayer;
    engine::Ref<engine::Transform> _previewRoleParent;
    engine::Ref<engine::Transform> _previewWeaponParent;
    struct MovedLayer
    {
        engine::Ref<engine::GameObject> go;
        int layer = 0;
    };
    std::vector<MovedLayer> _movedLayers;
};

} // namespace Tarnwood
