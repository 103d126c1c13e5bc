#pragma once

namespace korvelda {
struct App;
}  // namespace korvelda

namespace korvelda::app {

// The title box, the notice and the address, on a cleared screen; the main loop's first key
// takes it away.
void showTitleScreen(App& app);

}  // namespace korvelda::app
