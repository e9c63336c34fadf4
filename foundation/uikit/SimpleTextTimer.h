// A countdown label: shows the time left until a moment in UTC, refreshed every 0.33 s of game
// time, and raises TimeOut once when the moment is reached (the label then keeps its last text).
// Its owner sets the time left, subscribes to TimeOut and runs it; which parts are shown, in
// which format and whether translated is configured on the component.
//
// Two forms: the joined form (ConcatinateTimeParts) builds one text of the chosen parts each
// followed by its unit label and formats it into TextFromat as {0}; the ten-argument form hands
// TextFromat days, day label, hours, hour label, minutes, minute label, seconds, second label,
// milliseconds and millisecond label as {0} to {9} (labels are empty unless translated).
#pragma once

#include <chrono>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace engine {
class Text;
}

namespace zavik {

class SimpleTextTimer : public engine::Behaviour {
public:
    using Clock = std::chrono::system_clock;
    static constexpr float kTickSeconds = 0.33f;

    bool UseTotal = false;
    bool UseDays = true;  // kept for the scene; no day part is shown in the joined form
    bool UseHours = true;
    bool UseMinutes = true;
    bool UseSeconds = true;
    bool UseMiliseconds = true;

    std::string TextFromat = "{0}";
    bool ConcatinateTimeParts = false;
    bool TranslatePattern = false;
    bool TranslateTimeLabels = false;

    std::string HourLabel = "ч  ";
    std::string MinuteLabel = "м ";
    std::string SecondLabel = "с ";
    std::string MsecondLabel = "мс ";

    engine::Ref<engine::Text> TimerText;
    engine::Event<> TimeOut;

    // End moment = UTC now + timeLeft; looks up the unit labels when they are translated.
    void SetTimeLeft(std::chrono::milliseconds timeLeft);
    void Run();
    void Stop();
    void Show();
    void Hide();

    bool initiated() const { return _initiated; }
    Clock::time_point endTime() const { return _endTime; }

    // The text for `remaining` as the configuration asks for it (what a tick writes).
    std::string TextFor(std::chrono::microseconds remaining) const;

private:
    engine::Routine Tick();

    Clock::time_point _endTime{};
    bool _initiated = false;
    std::string _hText, _mText, _sText, _msText, _dText;
    std::string _translatedFormat;
    engine::RoutineHandle _routine;
};

}  // namespace zavik
