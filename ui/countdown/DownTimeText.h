#pragma once

#include "core/update/TimerEvent.h"
#include "engine/base/Action.h"
#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <memory>
#include <string>

class MyTMP;

/// A countdown label: started with a number of seconds, it redraws its text once per second of real time (also
/// while the game is paused) and calls the end callback once the count has run out, one frame after the last
/// redraw. Each start replaces the countdown running on the label without calling its end callback; destroying the
/// label stops it the same way. A countdown started at 0 or below shows zero and ends on its first tick.
///
/// The four forms, for r remaining seconds (90061 s shown as):
/// - day form "1" + day label + "01:01:01": whole days only from one day on, then hours of the day, minutes, seconds;
/// - minutes form "1501:01": minutes not wrapped at 60;
/// - head form: the head, a blank, then the minutes form;
/// - format form: the head as a format whose {0} receives "25:01:01" (hours not wrapped at 24).
/// The day label is the language text kDayLabelTextId, read again at every redraw.
class DownTimeText : public engine::Behaviour
{
public:
    /// Language-table id of the day label of the day form.
    static constexpr int32_t kDayLabelTextId = 64;

    /// Takes the text widget on the same object.
    void Awake() override;
    /// Stops the countdown without calling its end callback.
    void OnDestroy() override;

    /// Counts down `downTime` seconds in the day form.
    void InitTime(int32_t downTime, engine::Action<> endCB);
    /// The day form when `isHaveDay`, else the minutes form.
    void InitTime(int32_t downTime, bool isHaveDay, engine::Action<> endCB);
    /// The head form: `headStr`, a blank, then the minutes form.
    void InitTime(const std::string& headStr, int32_t downTime, engine::Action<> endCB);
    /// The format form: `headStr` with the hours form in place of {0}.
    void InitFormatTime(const std::string& headStr, int32_t downTime, engine::Action<> endCB);
    /// Stops the running countdown without calling its end callback.
    void DestoryTimer();

    /// Whether a countdown is running.
    bool IsCounting() const { return static_cast<bool>(_timer); }
    /// The text widget the countdown writes to (null when the object has none).
    MyTMP* Label() const { return _downTimeText.Get(); }

    ENGINE_FIELDS_INHERIT(DownTimeText, engine::Behaviour)

private:
    enum class Form
    {
        Day,
        Minutes,
        Head,
        Format,
    };
    struct Countdown;

    void Begin(Form form, std::string head, int32_t downTime, engine::Action<> endCB);
    void Draw(const Countdown& countdown);
    static std::string TextOf(const Countdown& countdown);

    engine::Ref<MyTMP> _downTimeText;
    ArcadeFramework::TimerEventHandle _timer;
    // The countdown of the running timer; a timer of an earlier start holds its own and is ended before replacing.
    std::shared_ptr<Countdown> _current;
};
