// Who else hears an alarm or a chime besides the terminal's bell: the real notifier
// (src/platform) runs the user's alarm command; tests record the messages.
#pragma once
#include <string_view>

namespace korvelda {

// What rang.
enum class AlarmKind {
    Alarm,        // the alarm set for a time
    Appointment,  // an alarm before an appointment, or a reminder of one
    Chime,        // the chime
};

// The kind as the alarm command is told it: "alarm", "appointment", "chime".
constexpr const char* alarmKindName(AlarmKind kind) {
    switch (kind) {
        case AlarmKind::Alarm:
            return "alarm";
        case AlarmKind::Appointment:
            return "appointment";
        case AlarmKind::Chime:
            return "chime";
    }
    return "alarm";
}

class AlarmNotifier {
  public:
    virtual ~AlarmNotifier() = default;
    // Called as an alarm or the chime sounds, with the text it shows ("It is now 9:01:00
    // AM", for an alarm before an appointment followed by " - 9:00 Dentist") and what rang.
    // Returns at once and never throws: what becomes of the message changes nothing on the
    // screen.
    virtual void notify(std::string_view message, AlarmKind kind) = 0;
};

}  // namespace korvelda
