// Who else hears an alarm or a chime besides the terminal's bell: the real notifier
// (src/platform) runs the user's alarm command; tests record the messages.
#pragma once
#include <string_view>

namespace korvelda {

class AlarmNotifier {
  public:
    virtual ~AlarmNotifier() = default;
    // Called as an alarm or the chime sounds, with the text it shows ("It is now 9:01:00
    // AM", for an alarm before an appointment followed by " - 9:00 Dentist"). Returns at
    // once and never throws: what becomes of the message changes nothing on the screen.
    virtual void notify(std::string_view message) = 0;
};

}  // namespace korvelda
