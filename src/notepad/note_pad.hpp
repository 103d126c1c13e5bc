// The note pad: a full-screen tool with its own key loop.
#pragma once

namespace korvelda {
struct App;

// Runs until F10; leaves programMode at 1.
void runNotePad(App& app);

}  // namespace korvelda
