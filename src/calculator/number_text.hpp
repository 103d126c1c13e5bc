// The calculator's number text: the one fixed-width form in which every number is shown on
// the tape window and read back when a shown total is taken up again. Nine integer places
// (units digit at index 8), then a blank or the point, then the decimals. Only the
// magnitude is written; a recalled negative memory value is the one text with a '-' first.
#pragma once
#include <array>
#include <string_view>

#include "core/calculator_steps.hpp"  // kNumberTextCapacity

namespace korvelda::calculator {

// Added to a magnitude before its digits are cut, so that 0.1 + 0.2 shows as 0.3 and a
// value a hair below a shown digit does not lose it. At six places what it shows depends on
// the binary rounding of the double it is added to: 746.6 and 1/3 show as 746.600001 and
// 0.333334, but 1.5, 32 and 123456789.123456 as themselves. Exact decimal registers cannot
// give both: with the nudge they show 1.500001, without it 746.600000; so they are doubles.
constexpr double kDisplayNudge = 0.000001;

struct NumberText {
    std::array<char, kNumberTextCapacity + 1> text{};
    int length = 0;
    int pointIndex = 0;  // index of the point; 0 when there is none
};

// Forms the text of |value| with `places` decimals (0..6), cut (not rounded) after the
// nudge; with 0 places it ends in seven blanks, otherwise after the last decimal written
// (fewer than `places` when the rest is exactly zero). minusInFront writes a '-' first.
// False when the magnitude reaches 1,000,000,000 after the nudge or is not a finite number:
// then `out` is left as it was.
bool formatNumberText(double value, int places, bool minusInFront, NumberText& out);

// The value of a number text or a typed entry: blanks, an optional sign, blanks, digits
// with at most one point; reading stops at any other character. No digits reads as 0.
double readNumberText(std::string_view text);

}  // namespace korvelda::calculator
