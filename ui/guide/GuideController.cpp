/*
 * Leads the player through a list of UI buttons read from a text file, one press at a time. Init
 * reads the steps, makes the mask and calls Next; Next takes the step at nowIndex and starts the
 * Highlight coroutine, which lifts the object and listens for its click. The click runs Restore
 * and then Next again, until the list is used up and the mask is destroyed. What a highlight adds
 * or changes is kept in members, so Restore has to run before another object is lifted.
 */
#include "ui/guide/GuideController.h"

#include "engine/base/Log.h"
#include "engine/device/Preferences.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "platform/assets/AssetLoader.h"
#include "ui/guide/MakeGuide.h"

namespace UIFramework {

namespace {

const auto kRegistration = engine::RegisterComponent<GuideController, engine::Behaviour>("UIFramework.GuideController");
const auto kMakeGuide = engine::RegisterComponent<MakeGuide, engine::Behaviour>("UIFramework.MakeGuide");

// The lines of a guide file: separated by CR LF (a lone LF is taken too), empty lines left out.
std::vector<std::string> Lines(std::string_view text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // After a final line break start equals the size, which gives one more empty line that is
    // dropped; start then passes the size and ends the loop. The text "a@b\r\n\r\nc" yields "a@b"
    // and "c".
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (!line.empty()) {
            lines.emplace_back(line);
        }
        start = end + 1;
    }
    return lines;
}

// Splits at each '@' and keeps empty fields: "Panel/Ok@@last" gives "Panel/Ok", "" and "last". The
// result has at least one field, which ReadGuideFile relies on when it reads fields[0].
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t at = line.find('@', start);
        if (at == std::string::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, at - start));
        start = at + 1;
    }
}

} // namespace

void GuideController::Init(engine::Transform* parent, int guideId, bool isMain, engine::Transform* InitParent)
{
    // A guide started over a running one replaces it.
    StopAllCoroutines();
    // Takes back the old guide's highlight while its members still describe it.
    Restore();
    target = parent;
    _InitParent = InitParent;
    _guideId = guideId;
    makeId = isMain ? 0 : guideId;
    nowIndex = 0;
    guideList.clear();
    ReadGuideFile();
    // The mask has to exist before Next, which does nothing without one.
    MakeMask();
    Next();
}

void GuideController::ReadGuideFile()
{
    nameArray.clear();
    const std::string path = fileDir + std::to_string(makeId);
    // With no file the list stays empty, so the Next call in Init destroys the fresh mask at once.
    std::shared_ptr<engine::TextAsset> file = AssetLoader::Load<engine::TextAsset>(path);
    if (!file) {
        engine::Log::Error("GuideController: there is no guide file " + path + "; the guide has no steps.");
        return;
    }
    nameArray = Lines(file->Text());
    for (const std::string& line : nameArray) {
        const std::vector<std::string> fields = Fields(line);
        GuideUI step;
        step.hierarchyPath = fields[0];
        step.speak = fields.size() > 1 ? fields[1] : std::string();
        step.name = fields.size() > 2 ? fields[2] : std::string();
        step.nextNameUI = step.name;
        // The lookup happens only here, so an object created after the guide has started is not
        // found for its step.
        step.go = Find(step.hierarchyPath);
        if (!step.go) {
            engine::Log::Error("GuideController: " + path + ": no object at \"" + step.hierarchyPath +
                               "\"; that step will be skipped.");
        }
        // A step without an object is still added; Highlight logs it again and moves past it when
        // its turn comes.
        guideList.push_back(std::move(step));
    }
}

void GuideController::MakeMask()
{
    // The old mask goes before the template is loaded, so a failed load leaves maskTra empty and
    // Next has nothing to run on.
    if (engine::Transform* old = maskTra.Get()) {
        engine::Object::Destroy(old->GetGameObject());
        maskTra.Reset();
    }
    const std::string path = std::string(kMaskDir) + std::to_string(makeId);
    std::shared_ptr<engine::Prefab> prefab = AssetLoader::Load<engine::Prefab>(path);
    if (!prefab) {
        engine::Log::Error("GuideController: there is no mask template " + path + "; the guide does not start.");
        return;
    }
    engine::Transform* parent = _InitParent ? _InitParent.Get() : target.Get();
    engine::GameObject* mask = engine::Instantiate(prefab);
    if (mask == nullptr) {
        return;
    }
    mask->GetTransform()->SetParent(parent, true);
    if (engine::RectTransform* rect = mask->GetRectTransform()) {
        // Anchors from (0, 0) to (1, 1) with zero offsets make the mask fill its parent, whatever
        // size the template had.
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
        rect->SetAnchoredPosition3D({0, 0, 0});
    }
    mask->GetTransform()->SetLocalScale({1, 1, 1});
    maskTra = mask->GetTransform();
}

void GuideController::Next()
{
    engine::Transform* mask = maskTra.Get();
    if (mask == nullptr) {
        return;
    }
    if (engine::RectTransform* rect = mask->GetGameObject()->GetRectTransform()) {
        rect->SetAnchoredPosition3D({0, 0, 0});
    }
    if (nowIndex >= static_cast<int>(guideList.size())) {
        engine::Object::Destroy(mask->GetGameObject());
        maskTra.Reset();
        return;
    }
    const GuideUI step = guideList[nowIndex];
    // Advanced before the step is shown, so while the first step is highlighted nowIndex is
    // already 1.
    nowIndex += 1;
    ShowHightLight(step);
}

void GuideController::ShowHightLight(const GuideUI& guide, bool checkIsClone)
{
    StartCoroutine(Highlight(guide));
}

// Takes the step by value: the coroutine outlives the call from Next, whose local copy is gone by
// the time the waits end.
engine::Coroutine GuideController::Highlight(GuideUI guide)
{
    co_await engine::WaitForSeconds(0.3f);
    engine::Log::Info("wait");
    engine::GameObject* go = guide.go.Get();
    if (go == nullptr) {
        engine::Log::Error("GuideController: the step \"" + guide.hierarchyPath +
                           "\" has no object to press; it is skipped.");
        // Next starts a new coroutine for the following step, so this one must end here. Each
        // skipped step therefore still costs its own 0.3 s wait.
        Next();
        co_return;
    }
    if (engine::Transform* mask = maskTra.Get()) {
        if (engine::RectTransform* rect = mask->GetGameObject()->GetRectTransform()) {
            rect->SetAnchoredPosition3D({0, 0, 0});
        }
        // Brings the mask in front of its siblings, including ones added since the last step.
        mask->SetAsLastSibling();
    }
    co_await engine::NextFrame();
    // Fetched again because the object may have been destroyed while the coroutine waited for the
    // next frame.
    go = guide.go.Get();
    engine::Button* button = go != nullptr ? go->GetComponent<engine::Button>() : nullptr;
    if (button == nullptr) {
        engine::Log::Error("GuideController: the step \"" + guide.hierarchyPath +
                           "\" has no button to press; it is skipped.");
        Next();
        co_return;
    }
    Restore();
    _highlight = go;
    engine::Canvas* canvas = go->GetComponent<engine::Canvas>();
    // An object with its own canvas keeps it and gets its two sorting values back later; a canvas
    // added here is destroyed instead.
    _hadCanvas = canvas != nullptr;
    if (canvas == nullptr) {
        canvas = go->AddComponent<engine::Canvas>();
        _addedCanvas = canvas;
    } else {
        _oldOverrideSorting = canvas->OverrideSorting();
        _oldSortingOrder = canvas->SortingOrder();
    }
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(kHighlightSortingOrder);
    // Recorded only when added here, so Restore leaves a raycaster the object already had.
    if (go->GetComponent<engine::GraphicRaycaster>() == nullptr) {
        _addedRaycaster = go->AddComponent<engine::GraphicRaycaster>();
    }
    // Added beside the button's own handlers, which still run on the press.
    button->onClick.Add(engine::Action<>(this, &GuideController::OnHighlightPressed));
}

void GuideController::OnHighlightPressed()
{
    CancelHightLight(_highlight.Get());
}

// Undoes the current highlight from the recorded members. When nothing is lifted, or the object is
// already destroyed, it only clears those members, so repeated calls do no harm to later steps.
void GuideController::Restore()
{
    engine::GameObject* go = _highlight.Get();
    if (go != nullptr) {
        if (engine::Button* button = go->GetComponent<engine::Button>()) {
            button->onClick.Remove(engine::Action<>(this, &GuideController::OnHighlightPressed));
        }
        // Removed in the reverse of the order in which Highlight added them: the raycaster first,
        // then the canvas.
        if (engine::GraphicRaycaster* raycaster = _addedRaycaster.Get()) {
            engine::Object::Destroy(raycaster);
        }
        if (engine::Canvas* canvas = _addedCanvas.Get()) {
            engine::Object::Destroy(canvas);
        } else if (_hadCanvas) {
            if (engine::Canvas* own = go->GetComponent<engine::Canvas>()) {
                own->SetOverrideSorting(_oldOverrideSorting);
                own->SetSortingOrder(_oldSortingOrder);
            }
        }
    }
    _highlight.Reset();
    _addedCanvas.Reset();
    _addedRaycaster.Reset();
    _hadCanvas = false;
}

// Moves on even when `go` is null or not the lifted object; the lifted one then stays up until the
// next Restore.
void GuideController::CancelHightLight(engine::GameObject* go)
{
    if (go != nullptr && go == _highlight.Get()) {
        Restore();
    }
    Next();
}

engine::GameObject* GuideController::Find(std::string_view name) const
{
    const engine::Transform* root = target.Get();
    if (root == nullptr) {
        return nullptr;
    }
    engine::Transform* found = root->Find(name);
    return found != nullptr ? found->GetGameObject() : nullptr;
}

void GuideController::GuideAnalytics(const std::string& guide)
{
    engine::Preferences& preferences = engine::Preferences::Shared();
    if (!preferences.HasKey(guide)) {
        preferences.SetString(guide, "1");
    }
}

void GuideController::OnDestroy()
{
    // Also takes the click handler off the button, which would otherwise keep pointing at this
    // destroyed controller.
    Restore();
    MonoSingleton<GuideController>::OnDestroy();
}

} // namespace UIFramework
