/*
 * Counts down to a fixed end time and writes the rest into a label. SetTimeLeft must come before
 * Run, which starts the coroutine Tick; each tick formats the remaining time through TextFor until
 * it runs out and TimeOut is raised. The format flags choose between whole totals and split units,
 * and between one joined string and separate pattern arguments.
 */
#include "foundation/uikit/SimpleTextTimer.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/text/Localization.h"
#include "engine/time/Clock.h"
#include "engine/ui/Text.h"
#include "foundation/text/StringExtended.h"
#include "foundation/text/StringFormat.h"

namespace zavik {

namespace {
// A whole amount of a unit rounded to the nearest integer, halves to even, in single precision.
long long RoundTotal(double units) {
    // A float holds integers exactly up to 16,777,216, so larger totals, such as milliseconds
    // beyond about 4.6 hours, may come out slightly off.
    return static_cast<long long>(std::nearbyint(static_cast<float>(units)));
}
}  // namespace

void SimpleTextTimer::SetTimeLeft(std::chrono::milliseconds timeLeft) {
    // Storing the end rather than a counter keeps late ticks from adding up to drift.
    _endTime = engine::Time().UtcNow() + timeLeft;
    if (TranslateTimeLabels) {
        auto& localization = engine::Localization::Instance();
        _hText = localization.GetTranslation(HourLabel);
        _mText = localization.GetTranslation(MinuteLabel);
        _sText = localization.GetTranslation(SecondLabel);
        _msText = localization.GetTranslation(MsecondLabel);
    }
    _initiated = true;
}

void SimpleTextTimer::Run() {
    if (!gameObject()->activeInHierarchy()) return;
    if (!_initiated) {
        engine::Log::Error("Timer !initiated");
        return;
    }
    // Fetched once per run, so with separate arguments a change of language reaches the pattern at
    // the next Run.
    if (TranslatePattern) _translatedFormat = engine::Localization::Instance().GetTranslation(TextFromat);
    // Ends an earlier countdown, so that two coroutines do not write to the same label.
    Stop();
    Show();
    _routine = StartCoroutine(Tick());
}

void SimpleTextTimer::Stop() {
    if (_routine) StopCoroutine(_routine);
    _routine = {};
}

void SimpleTextTimer::Show() {
    if (engine::Text* label = TimerText.Get()) label->gameObject()->SetActive(true);
}

void SimpleTextTimer::Hide() {
    if (engine::Text* label = TimerText.Get()) label->gameObject()->SetActive(false);
}

std::string SimpleTextTimer::TextFor(std::chrono::microseconds remaining) const {
    using namespace std::chrono;
    long long days, hours, minutes, seconds, millis;
    // Each unit here expresses the whole remaining time: 90 minutes give 2 hours (1.5 rounded), 90
    // minutes and 5400 seconds.
    if (UseTotal) {
        const double us = static_cast<double>(remaining.count());
        days = RoundTotal(us / 86'400e6);
        hours = RoundTotal(us / 3'600e6);
        minutes = RoundTotal(us / 60e6);
        seconds = RoundTotal(us / 1e6);
        millis = RoundTotal(us / 1e3);
    } else {
        // Splits the time and rounds down: 93,784,005 ms is 1 day, 2 h, 3 min, 4 s and 5 ms, and
        // 900 ms shows 0 seconds.
        const long long totalMs = duration_cast<milliseconds>(remaining).count();
        days = totalMs / 86'400'000;
        hours = totalMs / 3'600'000 % 24;
        minutes = totalMs / 60'000 % 60;
        seconds = totalMs / 1000 % 60;
        millis = totalMs % 1000;
    }

    auto& localization = engine::Localization::Instance();
    if (ConcatinateTimeParts) {
        std::string parts;
        if (UseHours) parts += std::to_string(hours) + HourLabel;
        if (UseMinutes) parts += std::to_string(minutes) + MinuteLabel;
        if (UseSeconds) parts += std::to_string(seconds) + SecondLabel;
        if (UseMiliseconds) parts += std::to_string(millis) + MsecondLabel;
        if (TranslatePattern)
            return StringExtended::FixRTLFormat(StringFormat::Format(localization.GetTranslation(TextFromat), {parts}));
        return StringFormat::Format(TextFromat, {parts});
    }
    // Patterns depend on this order: amount then label, from days down to milliseconds.
    const std::vector<FormatArg> args{days, _dText, hours, _hText, minutes, _mText, seconds, _sText, millis, _msText};
    if (TranslatePattern) return StringExtended::FixRTLFormat(StringFormat::Format(_translatedFormat, args));
    return StringFormat::Format(TextFromat, args);
}

engine::Routine SimpleTextTimer::Tick() {
    using namespace std::chrono;
    for (;;) {
        const auto remaining = duration_cast<microseconds>(_endTime - engine::Time().UtcNow());
        if (remaining.count() <= 0) {
            // Cleared before the event, so a handler may call Run again without Stop acting on the
            // coroutine that is still raising it.
            _routine = {};
            TimeOut.Invoke();
            co_return;
        }
        if (engine::Text* label = TimerText.Get()) {
            std::string text = TextFor(remaining);
            if (TranslatePattern) label->SetRightToLeft(engine::Localization::Instance().IsRight2Left());
            label->SetText(std::move(text));
        }
        co_await engine::WaitForSeconds{kTickSeconds};
    }
}

}  // namespace zavik
