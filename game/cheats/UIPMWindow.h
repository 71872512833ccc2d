#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/TmpText.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"

#include <string>

namespace Tarnwood {

/// The developer panel: grants money, gold, weapon pieces and props, unlocks every stage, and flips the saved
/// developer toggles and factors of the record. Its open button stays over every screen; the open panel pauses the
/// game and closing it restores the time scale it found. The toggle buttons name what they would do next.
class UIPMWindow : public engine::Behaviour
{
public:
    /// Text of the infinite-bullet button while bullets are infinite, and while they are not.
    static constexpr std::string_view kLimitedBullets = "有限子弹";
    static constexpr std::string_view kInfiniteBullets = "无限子弹";
    /// Text of the locked-health button while health is locked, and while it is not.
    static constexpr std::string_view kUnlockHp = "不锁血";
    static constexpr std::string_view kLockHp = "锁血";
    /// Text of the screen-hiding button while the screens are hidden, and while they show.
    static constexpr std::string_view kShowUI = "显示UI";
    static constexpr std::string_view kHideUI = "隐藏UI";

    /// Gives every button its handler.
    void Awake() override;

    /// Pauses the game (time scale 0, remembering the one it found), refreshes the texts and shows the panel.
    void Open();
    /// Hides the panel; when it was open, gives back the time scale it found.
    void Close();
    /// Whether the panel is open.
    bool IsOpen() const { return _isOpen; }

    // --- the buttons' actions ---
    /// 1,000,000 money.
    void AddMoney();
    /// 1,000,000 gold.
    void AddGold();
    /// One piece of every weapon of the weapon table.
    void AddWeaponPiece();
    /// 50 grenades.
    void AddGrenade();
    /// 50 healing items.
    void AddTreat();
    /// Unlocks every stage (PlayerMgr.PM_UnlockAllStage).
    void UnlockStage();
    /// Flips the infinite-bullet toggle.
    void SwitchInfiniteBullet();
    /// Flips the locked-health toggle.
    void SwitchLockHP();
    /// Flips the screen-hiding toggle and hides or shows the screens.
    void SwitchCloseUI();
    /// Takes the enemy-count factor from its field; a text that is not a number is reported and changes nothing.
    void SetZombieNumMulti();
    /// Takes the spawn-interval factor from its field, likewise.
    void SetZombieCreateCDMulti();

    ENGINE_FIELDS_DERIVED(UIPMWindow, engine::Behaviour, _windowGo, _btn_open, _btn_close, _btn_addMoney, _btn_addGold,
                          _btn_addWeaponPiece, _btn_addGrenade, _btn_addTreat, _btn_unlockStage, _btn_bullet,
                          _infiniteBulletText, _btn_lockHP, _lockHpText, _btn_closeUI, _closeUIText,
                          _text_zombieNumText, _inputField_zombieNumMulti, _btn_zombieNumMulti,
                          _text_zombieCreateCDText, _inputField_zombieCreateCDMulti, _btn_zombieCreateCDMulti)

    engine::Ref<engine::GameObject> _windowGo;
    engine::Ref<engine::Button> _btn_open;
    engine::Ref<engine::Button> _btn_close;
    engine::Ref<engine::Button> _btn_addMoney;
    engine::Ref<engine::Button> _btn_addGold;
    engine::Ref<engine::Button> _btn_addWeaponPiece;
    engine::Ref<engine::Button> _btn_addGrenade;
    engine::Ref<engine::Button> _btn_addTreat;
    engine::Ref<engine::Button> _btn_unlockStage;
    engine::Ref<engine::Button> _btn_bullet;
    engine::Ref<engine::TmpText> _infiniteBulletText;
    engine::Ref<engine::Button> _btn_lockHP;
    engine::Ref<engine::TmpText> _lockHpText;
    engine::Ref<engine::Button> _btn_closeUI;
    engine::Ref<engine::TmpText> _closeUIText;
    engine::Ref<engine::TmpText> _text_zombieNumText;
    engine::Ref<engine::InputField> _inputField_zombieNumMulti;
    engine::Ref<engine::Button> _btn_zombieNumMulti;
    engine::Ref<engine::TmpText> _text_zombieCreateCDText;
    engine::Ref<engine::InputField> _inputField_zombieCreateCDMulti;
    engine::Ref<engine::Button> _btn_zombieCreateCDMulti;

private:
    void RefreshTexts();
    static bool ReadFactor(const engine::InputField* field, const char* what, float& value);

    bool _isOpen = false;
    float _timeScaleBeforeOpen = 1.0f;
};

} // namespace Tarnwood
