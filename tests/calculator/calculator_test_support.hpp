// Driving the calculator in tests: key scripts written as words, and the tape window read
// back as lines.
#pragma once
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "calculator/calculator.hpp"
#include "support/harness.hpp"

namespace korvelda::testing {
using namespace korvelda::calculator;

// "12 + 3 Enter F1": words separated by blanks; Enter and F1..F10 are those keys, every
// other word is typed character by character.
inline void script(Harness& h, std::string_view words) {
    std::istringstream in{std::string(words)};
    std::string w;
    while (in >> w) {
        if (w == "Enter") {
            h.keys({key::Enter});
        } else if (w.size() >= 2 && w[0] == 'F' && w[1] >= '1' && w[1] <= '9') {
            h.keys({static_cast<KeyCode>(key::F1 + std::stoi(w.substr(1)) - 1)});
        } else {
            h.type(w);
        }
    }
}

// Runs the calculator on the scripted keys until they run out. The printer's report is a
// question of the main loop: its key goes through the main loop's step.
inline void runCalculatorOn(Harness& h, std::string_view words) {
    script(h, words);
    h.drive([](App& app) {
        calculator::openCalculator(app.con, app.terminal, app.calc);
        app.mode = mode::Calculator;  // as the main menu's F5 leaves it
        while (const std::optional<KeyCode> k = app.con.readKey()) {
            if (calculator::calculatorModeKey(app, *k) != ToolKey::Handled) break;
            if (!answerOpenQuestions(app)) break;
        }
    });
}

// The lines of the tape window (rows 8-23) that hold anything, top to bottom, each with
// its runs of blanks shown as one: "12 +", "15 st", "9 - st".
inline std::vector<std::string> tapeLines(const Harness& h) {
    std::vector<std::string> lines;
    for (int row = 8; row <= 23; ++row) {
        std::istringstream in(h.text(row, 41, 28));
        std::string word, line;
        while (in >> word) line += (line.empty() ? "" : " ") + word;
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

}  // namespace korvelda::testing
