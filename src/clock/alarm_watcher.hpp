// The alarms, the chime and today's date following the clock: the idle work of the key wait.
#pragma once

namespace korvelda {
struct App;

void watchAlarms(App& app);

}  // namespace korvelda
