#include "ui/countdown/DownTimeText.h"

#include "core/update/Extension.h"
#include "core/util/TimeUtils.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "ui/localisation/LanguageCtrl.h"
#include "ui/widgets/MyTMP.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace {

const auto kRegistration = engine::RegisterComponent<DownTimeText, engine::Behaviour>("DownTimeText")
                               .Method("DestoryTimer", &DownTimeText::DestoryTimer);

} // namespace

struct DownTimeText::Countdown
{
    Form form = Form::Day;
    std::string head;
    int32_t remaining = 0;
    // Started at 0 or below: the first tick ends the countdown instead of counting for ever.
    bool endOnFirstTick = false;
    engine::Action<> endCB;
    // A broken format is reported once per countdown, not at every redraw.
    mutable bool formatReported = false;
};

void DownTimeText::Awake()
{
    _downTimeText = GetGameObject()->GetComponent<MyTMP>();
    if (!_downTimeText) {
        engine::Log::Error("DownTimeText on \"" + GetGameObject()->Name() +
                           "\" has no MyTMP beside it: the countdown is not shown");
    }
}

void DownTimeText::OnDestroy()
{
    DestoryTimer();
}

void DownTimeText::InitTime(int32_t downTime, engine::Action<> endCB)
{
    Begin(Form::Day, {}, downTime, std::move(endCB));
}

void DownTimeText::InitTime(int32_t downTime, bool isHaveDay, engine::Action<> endCB)
{
    Begin(isHaveDay ? Form::Day : Form::Minutes, {}, downTime, std::move(endCB));
}

void DownTimeText::InitTime(const std::string& headStr, int32_t downTime, engine::Action<> endCB)
{
    Begin(Form::Head, headStr, downTime, std::move(endCB));
}

void DownTimeText::InitFormatTime(const std::string& headStr, int32_t downTime, engine::Action<> endCB)
{
    Begin(Form::Format, headStr, downTime, std::move(endCB));
}

void DownTimeText::DestoryTimer()
{
    _timer.ForceEnd();
    _timer.Reset();
    _current.reset();
}

void DownTimeText::Begin(Form form, std::string head, int32_t downTime, engine::Action<> endCB)
{
    DestoryTimer();
    auto countdown = std::make_shared<Countdown>();
    countdown->form = form;
    countdown->head = std::move(head);
    countdown->remaining = std::max<int32_t>(0, downTime);
    countdown->endOnFirstTick = downTime <= 0;
    countdown->endCB = std::move(endCB);
    _current = countdown;
    Draw(*countdown);

    const engine::Ref<DownTimeText> self(this);
    // The label is finished with before the end callback runs, so a callback that starts a new countdown on the
    // same label keeps it.
    auto finish = [self, countdown] {
        DownTimeText* label = self.Get();
        if (label != nullptr && label->_current == countdown) {
            label->DestoryTimer();
        }
        engine::InvokeIfSet(countdown->endCB);
    };
    auto tick = [self, countdown, finish] {
        DownTimeText* label = self.Get();
        if (label == nullptr || label->_current != countdown) {
            return;
        }
        countdown->remaining = std::max<int32_t>(0, countdown->remaining - 1);
        label->Draw(*countdown);
        if (countdown->endOnFirstTick) {
            finish();
        }
    };
    auto complete = [self, countdown, finish] {
        DownTimeText* label = self.Get();
        if (label != nullptr && label->_current == countdown) {
            finish();
        }
    };
    _timer = ArcadeFramework::Extension::StartTimer(this, 1.0f, countdown->endOnFirstTick ? 0 : downTime,
                                                    engine::Action<>(std::move(tick)),
                                                    engine::Action<>(std::move(complete)), true);
}

void DownTimeText::Draw(const Countdown& countdown)
{
    if (MyTMP* text = _downTimeText.Get()) {
        text->SetText(TextOf(countdown));
    }
}

std::string DownTimeText::TextOf(const Countdown& countdown)
{
    const int32_t r = countdown.remaining;
    switch (countdown.form) {
    case Form::Day: {
        std::string dayLabel;
        if (LanguageCtrl* language = LanguageCtrl::Instance()) {
            dayLabel = language->GetLanguageById(kDayLabelTextId);
        }
        return TimeUtils::secondsToString3_2(r, dayLabel, ":", ":", "");
    }
    case Form::Minutes:
        return TimeUtils::secondsToString(r);
    case Form::Head:
        return countdown.head + " " + TimeUtils::secondsToString(r);
    case Form::Format:
        try {
            return engine::Format(countdown.head, TimeUtils::secondsToString2(r));
        } catch (const std::exception& e) {
            if (!countdown.formatReported) {
                countdown.formatReported = true;
                engine::Log::Error("DownTimeText: bad format \"" + countdown.head + "\": " + e.what());
            }
            return countdown.head;
        }
    }
    return {};
}
