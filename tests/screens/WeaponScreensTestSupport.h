#pragma once

// What the weapon screens' tests share: a screen test over the real tables and a new player record, with helpers
// to move the record on, open the screens and read what they showed (tips, sounds, the spotlight).

#include "tests/screens/ScreenTestSupport.h"

#include <memory>
#include <string>

namespace Tarnwood {
class UIWeaponDetailWindow;
class UIWeaponWindow_New;
class WeaponData;
} // namespace Tarnwood

namespace screentest {

class WeaponScreenTest : public ScreenTest
{
protected:
    /// The screen test, with sounds that play until the test mixes them (so that plays can be counted).
    void SetUp() override;

    /// Wins normal stages in order until the furthest is stage number `num` (from 1).
    static void ReachStage(int num);
    /// The weapon's view.
    static std::shared_ptr<Tarnwood::WeaponData> Weapon(int id);
    /// Adds pieces of a weapon (making its entry).
    static void GivePieces(int id, int count);
    /// Sets a currency's balance.
    static void SetBalance(int coinType, int amount);
    /// Raises a weapon's level to `lv` in the record and its view, without payment or events.
    static void SetLevel(int id, int lv);

    /// Opens the weapon window as a window of the host page.
    static Tarnwood::UIWeaponWindow_New* OpenWeaponWindow();
    /// Opens the weapon detail window with a weapon.
    static Tarnwood::UIWeaponDetailWindow* OpenDetail(int id);
    /// The detail window of the host page, when it is open and not closing.
    Tarnwood::UIWeaponDetailWindow* OpenDetailWindow() const;

    /// The text of the newest tip on screen, or empty.
    static std::string LastTip();
    /// Pooled sounds playing the clip named `clip` ("tab", "equip", ...): the plays of the test, as nothing ends.
    static int Playing(const std::string& clip);
    /// The spotlight is up.
    static bool GuideShowing();
};

} // namespace screentest
