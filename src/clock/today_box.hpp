// The TODAY box and its running 12-hour clock.
#pragma once

namespace korvelda {
struct App;

void showClock(App& app);
void drawTodayBox(App& app);

}  // namespace korvelda
