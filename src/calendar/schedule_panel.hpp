// The appointment book of the selected day and its reverse-video bar.
#pragma once

namespace korvelda {
struct App;

void refreshSchedulePanel(App& app);
void highlightCurrentSlot(App& app);

}  // namespace korvelda
