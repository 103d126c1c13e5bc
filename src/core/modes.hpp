// The modes the main loop hands its keys to, and what a tool's key handler tells it.
#pragma once
#include <cstdint>

namespace korvelda {

enum class ProgramMode : std::uint8_t {
    Title = 0,  // the title screen waits for the key that shows the main screen
    MainMenu = 1,
    Calendar = 2,
    Time = 3,
    Quit = 4,
    NotePad = 5,     // the note pad has the screen
    Calculator = 6,  // the calculator has the screen
    PrintList = 7,   // the Print Calendar list of days stands below the grid
};
// The modes spelled mode::Calendar, as every handler names them.
namespace mode {
using enum ProgramMode;
}  // namespace mode

// What a key did to a tool that has the screen (the note pad, the calculator, the Print
// Calendar list).
enum class ToolKey : std::uint8_t {
    Handled,  // the tool goes on
    Close,    // the tool is done: the main loop gives the main screen back
};

}  // namespace korvelda
