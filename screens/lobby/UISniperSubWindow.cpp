/*
 * Shows one sniper chapter at a time and lets the player page through the chapters. SelectChapter
 * is the shared state: InitSubWindow and the arrows set it, then UpdateWindow redraws the chapter
 * header, the daily games and the level list from it. The level cells read the same field through
 * their parent, so it must be set before the list is refreshed. Whether a chapter is open and how
 * far it has got come from the player's progress map on each call and are not cached here.
 */
#include "screens/lobby/UISniperSubWindow.h"

#include "engine/base/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "game/config/ConstantConfig.h"
#include "game/config/ConstantMgr.h"
#include "game/config/SnipeStageMgr.h"
#include "game/player/PlayerMgr.h"
#include "platform/assets/AssetLoader.h"
#include "platform/assets/TexturePath.h"
#include "screens/lobby/ScreenText.h"
#include "ui/countdown/DownTimeText.h"
#include "ui/lists/ScrollRectEx.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

#include <algorithm>

namespace Tarnwood {

namespace {

const auto kRegistration =
    engine::RegisterComponent<UISniperSubWindow, engine::Behaviour>("Tarnwood.UISniperSubWindow");

void Bind(const engine::Ref<MyButton>& button, UISniperSubWindow* window, void (UISniperSubWindow::*method)())
{
    if (MyButton* b = button.Get()) {
        b->onClick.Add(engine::Action<>(window, method));
    }
}

void ShowIf(const engine::Ref<engine::GameObject>& go, bool show)
{
    if (engine::GameObject* g = go.Get()) {
        g->SetActive(show);
    }
}

// Missing constants give a limit of 0, which the window treats as no games left, and it shows the
// countdown.
int32_t PlayNumLimit()
{
    const auto& constants = ConstantMgr::Config();
    return constants != nullptr ? constants->snipePlayNumLimit : 0;
}

} // namespace

void UISniperSubWindow::Awake()
{
    if (ScrollRectEx* list = _scrollEx.Get()) {
        // UpdateScroll lowers the list's own count for short chapters. Without this saved value,
        // the list would stay small after one such chapter.
        _viewCount = list->viewCount;
    }
    Bind(_leftBtn, this, &UISniperSubWindow::OnLeftBtnClick);
    Bind(_rightBtn, this, &UISniperSubWindow::OnRightBtnClick);
    Bind(_changeBtn, this, &UISniperSubWindow::OnChangeBtnClick);
}

bool UISniperSubWindow::IsChapterOpen(int32_t chapter)
{
    return PlayerMgr::Instance().CurrentSnipeStageNum().ContainsKey(chapter);
}

int32_t UISniperSubWindow::CurrentLevel(int32_t chapter)
{
    const auto& progress = PlayerMgr::Instance().CurrentSnipeStageNum();
    // The result 0 lies below level 1, the first level a cell can show, so no level of a closed
    // chapter compares as reached.
    const int32_t* level = progress.Find(chapter);
    return level != nullptr ? *level : 0;
}

void UISniperSubWindow::InitSubWindow()
{
    int32_t highest = 0;
    // The highest key wins whatever the order of the map: with chapters 1, 2 and 3 open, chapter 3
    // is shown.
    for (const auto& [chapter, level] : PlayerMgr::Instance().CurrentSnipeStageNum()) {
        highest = std::max(highest, chapter);
    }
    if (highest <= 0) {
        // No chapter is open yet (the progression opens chapter 1 at launch): show the first one, closed.
        const std::vector<int> chapters = SnipeStageMgr::Instance().ChapterIds();
        // An empty chapter table falls back to 1, as min_element on an empty range has no element
        // to read.
        highest = chapters.empty() ? 1 : *std::min_element(chapters.begin(), chapters.end());
    }
    SelectChapter = highest;
    UpdateWindow();
}

void UISniperSubWindow::UpdateWindow()
{
    UpdateChapter();
    UpdatePlayTimes();
    UpdateScroll();
}

void UISniperSubWindow::InitCurStarGo(int32_t curStar)
{
    // With curStar 2 and three stars, indices 0 and 1 are lit and index 2 is dim. Zero or less
    // dims the whole row, and a number above the row's size lights all of it.
    for (size_t i = 0; i < _stars.size(); ++i) {
        if (engine::Image* star = _stars[i].Get()) {
            star->SetSprite(static_cast<int32_t>(i) < curStar ? _lightStar : _dimStar);
        }
    }
}

void UISniperSubWindow::OnLeftBtnClick()
{
    // On chapter 1 this gives 1 again, which SelectAndUpdate ignores.
    SelectAndUpdate(std::max(1, SelectChapter - 1));
}

void UISniperSubWindow::OnRightBtnClick()
{
    const std::vector<int> chapters = SnipeStageMgr::Instance().ChapterIds();
    const int32_t last = chapters.empty() ? 1 : *std::max_element(chapters.begin(), chapters.end());
    // With a last chapter of 5, a click on chapter 5 yields min(5, 6) = 5 and changes nothing.
    // Closed chapters can be selected too; they appear with the lock and their opening text.
    SelectAndUpdate(std::min(last, SelectChapter + 1));
}

void UISniperSubWindow::OnChangeBtnClick()
{
    ScreenText::Tip(kChangeTipText);
}

void UISniperSubWindow::SelectAndUpdate(int32_t chapter)
{
    // Stops a click at either end from redrawing the window and moving the list away from where
    // the player scrolled it.
    if (chapter == SelectChapter) {
        return;
    }
    SelectChapter = chapter;
    UpdateWindow();
}

void UISniperSubWindow::UpdateChapter()
{
    const bool open = IsChapterOpen(SelectChapter);
    if (engine::Image* icon = _chapterIcon.Get()) {
        icon->SetSprite(
            AssetLoader::Load<engine::Sprite>(TexturePath::chapterIconPath + std::to_string(SelectChapter)));
        // The null material removes the grey left by a closed chapter shown before.
        icon->SetMaterial(open ? nullptr : _greyMaterial);
    }
    ShowIf(_unlockNode, open);
    ShowIf(_lockNode, !open);
    if (open) {
        if (MyTMP* desc = _chapterDesc.Get()) {
            const auto row = SnipeStageMgr::Instance().GetSnipeChapterConfig(SelectChapter);
            if (row == nullptr) {
                engine::Log::Error("The sniper chapter table has no row for chapter " + std::to_string(SelectChapter) +
                                   "; its name is left empty.");
            }
            const std::string name = row != nullptr ? ScreenText::Get(row->chapterNameId) : std::string();
            desc->SetText(ScreenText::Format(kOpenChapterText, SelectChapter, name));
        }
    } else if (MyTMP* desc = _lockDesc.Get()) {
        desc->SetText(ScreenText::Format(kClosedChapterText, SelectChapter));
    }
}

void UISniperSubWindow::UpdatePlayTimes()
{
    const int32_t limit = PlayNumLimit();
    const int32_t played = PlayerMgr::Instance().SnipePlayNum();
    // With a limit of 5 and 3 games played, the text receives 2 and 5. At 5 played the text is
    // hidden and the countdown takes its place, so the two are never switched on together.
    const bool left = played < limit;
    if (MyTMP* text = _playNumText.Get()) {
        text->GetGameObject()->SetActive(left);
        if (left) {
            text->SetText(ScreenText::Format(kPlayNumText, limit - played, limit));
        }
    }
    if (DownTimeText* time = _timeText.Get()) {
        time->GetGameObject()->SetActive(!left);
        if (!left) {
            time->InitTime(ScreenText::SecondsToDayStart(1), {});
        } else {
            // Ends a countdown begun by an earlier update, as its text is hidden while games are
            // left.
            time->DestoryTimer();
        }
    }
}

void UISniperSubWindow::UpdateScroll()
{
    ScrollRectEx* list = _scrollEx.Get();
    if (list == nullptr) {
        return;
    }
    const int32_t count =
        static_cast<int32_t>(SnipeStageMgr::Instance().GetSnipeStageIdsByChapter(SelectChapter).size());
    // A template count of 6 becomes 4 for a chapter with four levels and stays 6 for one with
    // twenty. It is set before the list is updated with the new number of entries.
    list->viewCount = std::min(_viewCount, count);
    list->UpdateContne(count);
    // Entries count from 0 and levels from 1, so subtracting 2 puts the level before the current
    // one first. At level 7 the list starts at index 5, which is level 6; at levels 1 and 2 it
    // starts at 0.
    const int32_t first = IsChapterOpen(SelectChapter) ? std::max(0, CurrentLevel(SelectChapter) - 2) : 0;
    list->SetToIndex(first, 0);
}

} // namespace Tarnwood
