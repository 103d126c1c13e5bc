#pragma once

namespace korvelda {
struct App;
}  // namespace korvelda

namespace korvelda::app {

// The title box, the notice and the address; waits for any key, then blanks the screen.
void showTitleScreen(App& app);

}  // namespace korvelda::app
