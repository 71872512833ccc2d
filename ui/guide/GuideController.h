#pragma once

#include "core/base/MonoSingleton.h"
#include "engine/scene/Coroutine.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "ui/guide/GuideUI.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Canvas;
class GraphicRaycaster;
} // namespace engine

namespace UIFramework {

/// A file-driven tutorial: a guide file lists the UI objects to press, one a step; the controller lays a full-screen
/// mask over the screen, lifts the current step's object above it (its own canvas drawn at sorting order 15, with a
/// hit-tester) so that only it can be pressed, and moves to the next step on that press. When every step is done the
/// mask goes. Main thread only.
///
/// A guide file ("GuideFile/Guide<n>", a text resource) has one step a line: the object's path below the target,
/// the text the guide says and the step's name, separated by '@'; missing fields are empty texts, empty lines are
/// skipped. A step whose object was not found when the file was read is skipped with an error naming its path. The
/// mask is the template "UI/MakeGuide/MakeUI_<n>", stretched over its parent.
class GuideController : public MonoSingleton<GuideController>
{
public:
    /// The resource path prefix of guide files.
    static constexpr std::string_view kFileDir = "GuideFile/Guide";
    /// The resource path prefix of the mask templates.
    static constexpr std::string_view kMaskDir = "UI/MakeGuide/MakeUI_";
    /// Sorting order of the lifted step object (above the mask).
    static constexpr int kHighlightSortingOrder = 15;

    /// Starts a guide: reads the file of `guideId` (of 0 when `isMain`), makes the mask under `InitParent` (the target
    /// when none) and shows the first step.
    void Init(engine::Transform* parent, int guideId, bool isMain, engine::Transform* InitParent = nullptr);
    /// Shows the next step, or removes the mask once every step was shown (nothing without a mask).
    void Next();
    /// Highlights one step (`checkIsClone` is not used).
    void ShowHightLight(const GuideUI& guide, bool checkIsClone = false);
    /// Ends the highlight of an object (what the highlight added goes, what it changed is restored) and moves on.
    void CancelHightLight(engine::GameObject* go);
    /// The object at `name` (a path) below the target, or null.
    engine::GameObject* Find(std::string_view name) const;
    /// Stores the preferences key `guide` with "1" unless the key exists.
    void GuideAnalytics(const std::string& guide);

    /// The steps of the guide.
    const std::vector<GuideUI>& GuideList() const { return guideList; }
    /// The lines of the last guide file read.
    const std::vector<std::string>& NameArray() const { return nameArray; }
    /// Index of the next step.
    int NowIndex() const { return nowIndex; }
    /// The mask while a guide runs.
    engine::Transform* Mask() const { return maskTra.Get(); }
    /// The object lifted above the mask now, or null.
    engine::GameObject* Highlighted() const { return _highlight.Get(); }
    /// The guide number given to Init.
    int GuideId() const { return _guideId; }
    /// The number of the file and the mask.
    int MakeId() const { return makeId; }

    /// Forgets the pending highlight's changes when the controller goes.
    void OnDestroy() override;

private:
    void ReadGuideFile();
    void MakeMask();
    engine::Coroutine Highlight(GuideUI guide);
    void OnHighlightPressed();
    void Restore();

    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> maskTra;
    int nowIndex = 0;
    std::string fileDir{kFileDir};
    std::vector<std::string> nameArray;
    std::vector<GuideUI> guideList;
    int _guideId = 0;
    int makeId = 0;
    engine::Ref<engine::Transform> _InitParent;

    // What the current highlight added or changed, to take back.
    engine::Ref<engine::GameObject> _highlight;
    engine::Ref<engine::Canvas> _addedCanvas;
    engine::Ref<engine::GraphicRaycaster> _addedRaycaster;
    bool _hadCanvas = false;
    bool _oldOverrideSorting = false;
    int _oldSortingOrder = 0;
};

} // namespace UIFramework
