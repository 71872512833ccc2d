#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

#include <memory>

namespace engine {
class GameObject;
class Image;
class Slider;
class Sprite;
} // namespace engine
class DownTimeText;
class MyButton;
class MyTMP;

namespace Tarnwood {

struct PlayerTreasureBoxData;
struct TreasureBoxConfig;
class BaseEventArgs;

/// One slot of the main page's treasure-box row. Slot i shows the player's i-th held box (its name, picture and
/// chapter, and whether it can be started, counts down or can be opened), the progress towards the next box in the
/// first free slot (once boxes are earned at all), or an empty place. A finished box opens here into the box reward
/// window; any other held box opens the treasure box window, unless another box is counting down.
class UIMainPageBoxItem : public engine::Behaviour
{
public:
    /// The slot's button.
    engine::Ref<MyButton> _selfBtn;
    /// A held box.
    engine::Ref<engine::GameObject> _haveGo;
    engine::Ref<MyTMP> _nameText;
    engine::Ref<MyTMP> _chapterText;
    engine::Ref<engine::Image> _icon;
    std::shared_ptr<engine::Sprite> _goldBoxSp;
    std::shared_ptr<engine::Sprite> _silverBoxSp;
    std::shared_ptr<engine::Sprite> _normalBoxSp;
    /// The box can be started.
    engine::Ref<engine::GameObject> _unlockGo;
    /// The box can be opened.
    engine::Ref<engine::GameObject> _gainGo;
    /// The box counts down.
    engine::Ref<engine::GameObject> _timeGo;
    engine::Ref<DownTimeText> _timeText;
    /// The progress towards the next box.
    engine::Ref<engine::GameObject> _nextGo;
    engine::Ref<engine::Slider> _slider;
    engine::Ref<MyTMP> _progressText;
    /// An empty slot.
    engine::Ref<engine::GameObject> _noHaveGo;

    /// Binds the button, listens to the box events and starts the state marks' bobbing.
    void Awake() override;
    /// Stops listening.
    void OnDestroy() override;

    /// Fills the slot for position `index` of the held boxes.
    void InitData(int index);
    /// Kills the last bobbing sequence started.
    void StopDescAnim();
    /// The slot's press.
    void OnSelfBtnClick();
    /// The first slot's tutorial steps (401, then 403) end at its press.
    void OnSelfBtnGuide();

    /// The held box shown, or null.
    const std::shared_ptr<PlayerTreasureBoxData>& Data() const { return _data; }
    /// The slot's position.
    int SlotIndex() const { return _index; }

    ENGINE_FIELDS_DERIVED(UIMainPageBoxItem, engine::Behaviour, _selfBtn, _haveGo, _nameText, _chapterText, _icon,
                          _goldBoxSp, _silverBoxSp, _normalBoxSp, _unlockGo, _gainGo, _timeGo, _timeText, _nextGo,
                          _slider, _progressText, _noHaveGo)

private:
    void InitHaveGoData();
    double Elapsed() const;
    bool IsStarted() const;
    bool IsFinished() const;
    void OnReduceTime(const BaseEventArgs& args);
    void OnUnlock(const BaseEventArgs& args);
    void OpenBoxWindow();
    void Bob(const engine::Ref<engine::GameObject>& go);

    std::shared_ptr<PlayerTreasureBoxData> _data;
    std::shared_ptr<const TreasureBoxConfig> _config;
    int _index = 0;
    engine::tween::Sequence _seq;
};

} // namespace Tarnwood
