/*
 * Stands a pooled node at the origin, seats a figure and a weapon model under its anchors, and
 * shows them through the node's cameras. Init must come first, since the model methods and ShowIn
 * depend on the node. After seating a model, ApplyPreviewLayer moves the whole tree to the preview
 * layer and records the former layers in _movedLayers. Dispose undoes this: models, layers, node,
 * then the main camera's mask.
 */
#include "screens/lobby/preview/PreviewCtrl.h"

#include "battle/player/ViewPlayerController.h"
#include "battle/weapon/PlayerWeaponManager.h"
#include "engine/base/Color.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/resources/PoolManager.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "game/rules/WeaponCtrl.h"
#include "game/rules/WeaponData.h"
#include "platform/assets/PrefabName.h"
#include "platform/assets/PrefabPath.h"
#include "screens/lobby/preview/PreviewCameras.h"

#include <cmath>

namespace Tarnwood {

namespace {

/// Places a pooled object under `parent` with local position zero, the given local angles and unit scale.
void Seat(engine::GameObject* go, engine::Transform* parent, const engine::Vector3& euler)
{
    engine::Transform* t = go->GetTransform();
    // The parent is set first because the position, angles and scale written next are local to it.
    // All three are written, since a pooled object can still carry the pose of its last use.
    t->SetParent(parent, false);
    t->SetLocalPosition(engine::Vector3::zero);
    t->SetLocalEulerAngles(euler);
    t->SetLocalScale(engine::Vector3::one);
}

/// The pixel size of a UI rectangle on its canvas's target.
engine::Vector2 PixelSize(engine::RawImage& image)
{
    const engine::Rect rect = image.GetGameObject()->GetRectTransform()->GetRect();
    engine::Canvas* canvas = image.GetCanvas();
    const float scale = canvas != nullptr ? canvas->RootCanvas()->ScaleFactor() : 1.0f;
    // The rectangle is in canvas units, so it is scaled to pixels and rounded: 300.2 x 200 at
    // scale 1.5 is 450.3 x 300, which gives 450 x 300. Without a canvas the scale is 1.
    return engine::Vector2(std::round(rect.width * scale), std::round(rect.height * scale));
}

} // namespace

std::string PreviewCtrl::WeaponModelPath(const std::string& resourceName)
{
    return PrefabPath::weaponPath + ("UIWeapon/Weapon_" + resourceName);
}

void PreviewCtrl::Init()
{
    // A node that still stands is kept, so calling Init again takes no second one from the pool.
    if (_previewNode.Get() == nullptr) {
        engine::GameObject* node = engine::PoolManager::Instance().Get(PrefabName::PreviewNode.str());
        if (node != nullptr) {
            engine::Transform* t = node->GetTransform();
            t->SetParent(nullptr, false);
            t->SetPosition(engine::Vector3::zero);
            t->SetEulerAngles(engine::Vector3::zero);
            t->SetLocalScale(engine::Vector3::one);
            _previewNode = t;
        }
    }
    // The lookup runs even when the node was kept, so it overwrites parents given through the
    // setters. Without a node both become null.
    _previewRoleParent = Anchor(kRoleAnchor);
    _previewWeaponParent = Anchor(kWeaponAnchor);
    if (_previewNode.Get() != nullptr) {
        SetMainCameraDrawsPreview(false);
    }
}

engine::Transform* PreviewCtrl::Anchor(const char* name) const
{
    engine::Transform* node = _previewNode.Get();
    if (node == nullptr) {
        return nullptr;
    }
    if (engine::Transform* anchor = node->Find(name)) {
        return anchor;
    }
    engine::Log::Error(PrefabName::PreviewNode.str() + " has no child \"" + name +
                       "\": its models stand under the node itself.");
    // Falling back to the node keeps the models in the tree that ApplyPreviewLayer walks, so the
    // preview cameras can still draw them.
    return node;
}

void PreviewCtrl::SetPreviewRoleParent(engine::Transform* parent)
{
    _previewRoleParent = parent;
}

void PreviewCtrl::SetPreviewWeaponParent(engine::Transform* parent)
{
    _previewWeaponParent = parent;
}

ViewPlayerController* PreviewCtrl::CreatRole()
{
    if (_previewNode.Get() == nullptr) {
        return nullptr;
    }
    const std::string path = PrefabPath::playerPath + "Player_Bow";
    engine::GameObject* go = engine::PoolManager::Instance().Get(path, _previewRoleParent.Get());
    if (go == nullptr) {
        return nullptr;
    }
    auto* view = go->GetComponent<ViewPlayerController>();
    if (view == nullptr) {
        engine::Log::Error("The lobby figure '" + path + "' has no ViewPlayerController.");
        // Nothing else here keeps a reference to this object, so it goes back to the pool before
        // the method gives up.
        engine::PoolManager::Instance().Return(go);
        return nullptr;
    }
    Seat(go, _previewRoleParent.Get(), engine::Vector3(0.0f, kRoleYaw, 0.0f));
    _viewPlayer = view;
    // The layer pass starts at the node and follows children, so it must run after the figure has
    // been seated.
    ApplyPreviewLayer();
    return view;
}

engine::Transform* PreviewCtrl::CreateWeapon()
{
    const std::shared_ptr<WeaponData> data = WeaponCtrl::Instance().SelectedWeaponData();
    if (data == nullptr || data->Config == nullptr || _previewNode.Get() == nullptr) {
        // Nothing has been returned to the pool yet at this point, so the answer is the model
        // already shown, or null if there is none.
        return _weapon.Get();
    }
    DestroyWeapon();
    const std::string path = WeaponModelPath(data->Config->resourceName);
    // The template is checked before the pool is asked, so that a missing model is logged with its
    // path and the figure's hand can be emptied too.
    if (engine::Resources::Load<engine::Prefab>(path) == nullptr) {
        engine::Log::Error("No lobby weapon model at '" + path + "': the preview shows no weapon.");
        // Both pictures show the same thing: the figure does not hold what the weapon picture cannot show.
        if (ViewPlayerController* view = _viewPlayer.Get()) {
            if (PlayerWeaponManager* hand = view->WeaponManager()) {
                hand->Dispose();
            }
        }
        return nullptr;
    }
    engine::GameObject* go = engine::PoolManager::Instance().Get(path, _previewWeaponParent.Get());
    if (go == nullptr) {
        return nullptr;
    }
    Seat(go, _previewWeaponParent.Get(), engine::Vector3::zero);
    // An empty createName leaves the object the name it came with.
    if (!data->Config->createName.empty()) {
        go->SetName(data->Config->createName);
    }
    _weapon = go->GetTransform();
    ApplyPreviewLayer();
    return _weapon.Get();
}

void PreviewCtrl::DestroyRole()
{
    if (ViewPlayerController* view = _viewPlayer.Get()) {
        // Unlike DestroyWeapon, this makes no call to the pool itself; it leaves the figure to the
        // view's own Dispose.
        view->Dispose();
    }
    _viewPlayer = nullptr;
}

void PreviewCtrl::DestroyWeapon()
{
    // A weapon that was destroyed elsewhere reads as null here, so only a live one is handed to
    // the pool.
    if (engine::Transform* weapon = _weapon.Get()) {
        engine::PoolManager::Instance().Return(weapon->GetGameObject());
    }
    _weapon = nullptr;
}

void PreviewCtrl::Dispose()
{
    DestroyRole();
    DestroyWeapon();
    // Layers are restored before the node is returned and its reference cleared, so the node's
    // tree does not enter the pool on the preview layer.
    RestoreLayers(true);
    if (engine::Transform* node = _previewNode.Get()) {
        engine::PoolManager::Instance().Return(node->GetGameObject());
        // Tied to the node because Init hides the layer from the main camera only when it has one.
        // A second Dispose therefore leaves the camera alone.
        SetMainCameraDrawsPreview(true);
    }
    _previewNode = nullptr;
    _previewRoleParent = nullptr;
    _previewWeaponParent = nullptr;
}

void PreviewCtrl::ShowIn(engine::RawImage* roleImage, engine::RawImage* weaponImage)
{
    engine::Transform* node = _previewNode.Get();
    PreviewCameras* cameras = node != nullptr ? node->GetGameObject()->GetComponent<PreviewCameras>() : nullptr;
    if (cameras == nullptr) {
        if (node != nullptr) {
            engine::Log::Error(PrefabName::PreviewNode.str() +
                               " has no PreviewCameras: the main page shows no preview.");
        }
        return;
    }
    // The texture is passed as a callable because its size is known only after the image has been
    // measured. A null image or a null texture skips that picture without affecting the other.
    auto show = [](engine::RawImage* image, auto texture) {
        if (image == nullptr) {
            return;
        }
        const engine::Vector2 size = PixelSize(*image);
        if (auto target = texture(static_cast<int>(size.x), static_cast<int>(size.y))) {
            image->SetTexture(target);
            // White multiplies the picture by one in every channel, alpha included, so it appears
            // untinted and opaque.
            image->SetColor(engine::Color::white);
        }
    };
    show(roleImage, [cameras](int w, int h) { return cameras->RoleTexture(w, h); });
    show(weaponImage, [cameras](int w, int h) { return cameras->WeaponTexture(w, h); });
}

void PreviewCtrl::ApplyPreviewLayer()
{
    // Objects that have left the node get their layers back first, even if the preview layer turns
    // out to be missing and the walk is skipped.
    RestoreLayers(false);
    const int layer = engine::LayerMask::NameToLayer(PreviewCameras::kLayer);
    engine::Transform* node = _previewNode.Get();
    if (node == nullptr || layer < 0) {
        return;
    }
    std::vector<engine::Transform*> pending{node};
    while (!pending.empty()) {
        engine::Transform* t = pending.back();
        pending.pop_back();
        engine::GameObject* go = t->GetGameObject();
        // Objects already on the layer are not recorded again. With an own layer of 0 and a
        // preview layer of 8, the first pass records 0; recording again on a second pass would
        // store 8 and lose the 0.
        if (go->Layer() != layer) {
            _movedLayers.push_back({go, go->Layer()});
            go->SetLayer(layer);
        }
        for (int i = 0; i < t->ChildCount(); ++i) {
            pending.push_back(t->GetChild(i));
        }
    }
}

void PreviewCtrl::RestoreLayers(bool all)
{
    engine::Transform* node = _previewNode.Get();
    auto underNode = [node](engine::GameObject* go) {
        // Climbs from the object to the root, and the node itself counts as being under the node.
        for (engine::Transform* t = go->GetTransform(); t != nullptr; t = t->Parent()) {
            if (t == node) {
                return true;
            }
        }
        return false;
    };
    // Returning true drops the record, either because the object is gone or because its layer has
    // been given back. Objects still under the node keep their record for a later call, unless
    // `all` is set.
    std::erase_if(_movedLayers, [&](const MovedLayer& moved) {
        engine::GameObject* go = moved.go.Get();
        if (go == nullptr) {
            return true;
        }
        if (!all && node != nullptr && underNode(go)) {
            return false;
        }
        go->SetLayer(moved.layer);
        return true;
    });
}

void PreviewCtrl::SetMainCameraDrawsPreview(bool draws)
{
    engine::Camera* main = engine::Camera::Main();
    const int mask = PreviewCameras::PreviewMask();
    if (main == nullptr || mask == 0) {
        return;
    }
    // Only the preview bit changes. With preview bit 4, a mask of 7 becomes 3 when hidden and 7
    // again when shown; the other layers stay as they are.
    main->SetCullingMask(draws ? (main->CullingMask() | mask) : (main->CullingMask() & ~mask));
}

} // namespace Tarnwood
