#pragma once

#include "ui/panels/UIPage.h"

#include <any>

/// The sample page of the screen framework's demo: a lobby-like page whose labels come from the language table.
class UISamplePage : public UIPage
{
public:
    /// Resource path of its template.
    static constexpr const char* kPath = "Prefabs/UI/Sample/UISamplePage";

    /// Play opens the sample window; Settings shows a tip.
    void Awake() override;
    /// Nothing to set up per opening: the template carries everything.
    void InitPage(const std::any& args) override {}

    ENGINE_FIELDS_INHERIT(UISamplePage, UIPage)

private:
    void OpenSampleWindow();
    void ShowSettingsTip();
};
