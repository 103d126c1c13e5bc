/*
 * Paints the TODAY box and turns the console's 24-hour time into the 12-hour form shown in it.
 * Both clock painters get their time through one helper, which reads the console and converts the
 * result in place. Drawing the box lays down the frame first, then the date, then the clock, since
 * each later step writes inside what the earlier one painted.
 */
#include "clock/today_box.hpp"

#include <cstring>

#include "core/dates.hpp"
#include "core/prompts.hpp"
#include "core/text_line.hpp"

namespace korvelda::clock {

void toTwelveHour(std::array<char, 8>& time, std::string_view& suffix) {
    // A blank in the tens place counts as 0, so " 9" and "09" both give 9.
    const int tens = time[0] >= '0' && time[0] <= '9' ? time[0] - '0' : 0;
    const int units = time[1] - '0';
    const int hour = tens * 10 + units;
    // Hours 10 and 11 match no branch below and keep their digits and this suffix.
    suffix = "AM";
    if (hour == 0) {
        time[0] = '1';
        time[1] = '2';
    } else if (hour <= 9) {
        time[0] = ' ';
    } else if (hour >= 12) {
        // 12 gives 0 and is put back to 12; 13 becomes " 1" and 22 becomes "10".
        int h = hour - 12;
        if (h == 0) h = 12;
        time[0] = h < 10 ? ' ' : '1';
        time[1] = static_cast<char>('0' + h % 10);
        suffix = "PM";
    }
}

namespace {
ShownTime shownTime(Console& con) {
    ShownTime shown;
    shown.time = con.formatClockTime();
    toTwelveHour(shown.time, shown.suffix);
    return shown;
}
}  // namespace

ShownTime showClock(Console& con) {
    // The time is read once, so the caller gets exactly what was written even if the second
    // changes meanwhile.
    const ShownTime shown = shownTime(con);
    con.setCursor(5, 45);
    con.write(TextLine() << shown.text() << ' ' << shown.suffix);
    return shown;
}

ShownTime showLongClock(Console& con) {
    const ShownTime shown = shownTime(con);
    con.setCursor(kPromptRow, kPromptColumn);
    con.clearToEndOfLine();
    con.setCursor(kPromptRow, kPromptColumn);
    con.write(TextLine() << "It is now " << shown.text() << ' ' << shown.suffix);
    return shown;
}

namespace {
// One row of the box: the left character, 21 inside characters, the right character.
void boxRow(Console& con, int row, std::uint8_t left, std::uint8_t fill, std::uint8_t right) {
    con.setCursor(row, 40);
    con.writeChar(left);
    con.writeRepeated(fill, 21);
    con.writeChar(right);
}
}  // namespace

void showTodayDate(Console& con, const CalendarDate& today) {
    // The inside of the TODAY box: 21 columns from column 41.
    const char* weekday = weekdayNames[weekdayOf(today.day, today.month, today.year)];
    const char* month = monthNames[today.month - 1];
    con.scrollWindowUp(0, 3, 41, 5, 60);
    con.setCursor(3, 41 + (21 - static_cast<int>(std::strlen(weekday))) / 2);
    con.write(weekday);
    // The 2 counts the space and the comma; the blank written after the year is left out. A
    // five-letter month with a one-digit day and four-digit year gives 12, so the text starts at
    // column 45.
    const int n = static_cast<int>(std::strlen(month)) + 2 + decimalDigits(today.day) +
                  decimalDigits(today.year);
    con.setCursor(4, 41 + (21 - n) / 2);
    con.write((TextLine() << month << ' ').number(today.day).append(",").number(today.year) << ' ');
    // The window scrolled above includes row 5, so the clock has to be written after it.
    showClock(con);
}

void drawTodayBox(Console& con, const CalendarDate& today) {
    using namespace glyph;
    boxRow(con, 0, DoubleTopLeft, DoubleHorizontal, DoubleTopRight);
    con.setCursor(1, 40);
    con.writeChar(DoubleVertical);
    con.write("        TODAY        ");
    con.writeChar(DoubleVertical);
    boxRow(con, 2, DoubleVerticalSingleRight, SingleHorizontal, DoubleVerticalSingleLeft);
    for (int row = 3; row <= 5; ++row) boxRow(con, row, DoubleVertical, ' ', DoubleVertical);
    boxRow(con, 6, DoubleBottomLeft, DoubleHorizontal, DoubleBottomRight);
    // Must follow the frame, whose blank rows 3 to 5 would overwrite the date and clock.
    showTodayDate(con, today);
}

}  // namespace korvelda::clock
