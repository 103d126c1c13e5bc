// A month of appointments as a value: 31 days of 22 half-hour slots, each empty or holding
// one appointment of 32 characters. Days and slots count from 0 and have types of their own,
// so that a day cannot stand where a slot is meant. How a month is kept on disk is the month
// file codec's business alone (core/month_codec.hpp).
#pragma once
#include <algorithm>
#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace korvelda {

constexpr int kSlotsPerDay = 22;     // 8:00 to 6:30, half an hour each
constexpr int kMaxDaysInMonth = 31;  // a shorter month leaves its last days unused
constexpr int kSlotTextLength = 32;

// A day of a month: index 0 is the 1st, 30 the 31st.
class DayIndex {
  public:
    constexpr explicit DayIndex(int index) : index_(index) {}
    // The day numbered 1..31 as the calendar shows it.
    static constexpr DayIndex ofDayOfMonth(int day) { return DayIndex(day - 1); }
    constexpr int index() const { return index_; }
    constexpr int dayOfMonth() const { return index_ + 1; }
    constexpr auto operator<=>(const DayIndex&) const = default;

  private:
    int index_;
};

// A half-hour slot of a day: index 0 is 8:00, 21 is 6:30.
class SlotIndex {
  public:
    constexpr explicit SlotIndex(int index) : index_(index) {}
    // The slot numbered 1..22 from the top of the day, as the schedule panel counts them.
    static constexpr SlotIndex ofNumber(int number) { return SlotIndex(number - 1); }
    constexpr int index() const { return index_; }
    constexpr int number() const { return index_ + 1; }
    constexpr auto operator<=>(const SlotIndex&) const = default;

  private:
    int index_;
};

// Bytes that show as a blank cell: the space, 0 (drawn as a space) and 255 (the filler of
// a record cut short).
constexpr bool isBlankCell(std::uint8_t c) { return c == ' ' || c == 0 || c == 255; }

// The text of an appointment: 32 code page 437 bytes, taken as they are (any byte, a 13 or
// a 0 from an old file too).
class Appointment {
  public:
    using Text = std::array<std::uint8_t, kSlotTextLength>;

    // 32 spaces: an appointment typed over a slot that held none starts from them.
    constexpr Appointment() { text_.fill(' '); }
    constexpr explicit Appointment(const Text& text) : text_(text) {}
    // The characters of cp437, padded with spaces, cut at 32.
    static constexpr Appointment of(std::string_view cp437) {
        Appointment a;
        const std::size_t n = std::min<std::size_t>(cp437.size(), kSlotTextLength);
        for (std::size_t k = 0; k < n; ++k) a.text_[k] = static_cast<std::uint8_t>(cp437[k]);
        return a;
    }

    constexpr const Text& text() const { return text_; }
    // The 32 bytes to type over, in place (the line editor writes here).
    constexpr std::span<std::uint8_t, kSlotTextLength> editable() { return text_; }

    // How many characters the screen shows: those before the first byte 13 (all 32 when
    // there is none, as for every text typed here).
    constexpr int shownLength() const {
        int length = 0;
        while (length < kSlotTextLength && text_[static_cast<std::size_t>(length)] != 13) {
            ++length;
        }
        return length;
    }
    constexpr std::span<const std::uint8_t> shown() const {
        return std::span<const std::uint8_t>(text_).first(static_cast<std::size_t>(shownLength()));
    }
    // The text without the blank cells at its end (see isBlankCell), as a listing shows it.
    constexpr std::span<const std::uint8_t> trimmed() const {
        std::size_t n = text_.size();
        while (n > 0 && isBlankCell(text_[n - 1])) --n;
        return std::span<const std::uint8_t>(text_).first(n);
    }
    // Spaces from character `from` (0..32) on: what Enter leaves after the typed text.
    constexpr void blankFrom(int from) {
        for (std::size_t k = static_cast<std::size_t>(std::max(from, 0)); k < text_.size(); ++k) {
            text_[k] = ' ';
        }
    }

    constexpr bool operator==(const Appointment&) const = default;

  private:
    Text text_{};
};

// One day: each slot empty or holding an appointment.
class Day {
  public:
    constexpr std::optional<Appointment>& operator[](SlotIndex s) {
        return slots_[static_cast<std::size_t>(s.index())];
    }
    constexpr const std::optional<Appointment>& operator[](SlotIndex s) const {
        return slots_[static_cast<std::size_t>(s.index())];
    }
    constexpr bool hasAppointments() const {
        return std::any_of(slots_.begin(), slots_.end(),
                           [](const auto& a) { return a.has_value(); });
    }
    constexpr bool operator==(const Day&) const = default;

  private:
    std::array<std::optional<Appointment>, kSlotsPerDay> slots_{};
};

// A month: 31 days whatever the month's length. Days past a shorter month's end keep what
// its file holds for them (no screen shows them, a save writes them back).
class Month {
  public:
    constexpr Day& operator[](DayIndex d) { return days_[static_cast<std::size_t>(d.index())]; }
    constexpr const Day& operator[](DayIndex d) const {
        return days_[static_cast<std::size_t>(d.index())];
    }
    constexpr std::optional<Appointment>& at(DayIndex d, SlotIndex s) { return (*this)[d][s]; }
    constexpr const std::optional<Appointment>& at(DayIndex d, SlotIndex s) const {
        return (*this)[d][s];
    }
    // Every slot empty.
    constexpr void clear() { days_ = {}; }
    constexpr bool empty() const {
        return std::none_of(days_.begin(), days_.end(),
                            [](const Day& d) { return d.hasAppointments(); });
    }
    constexpr bool operator==(const Month&) const = default;

    // Calls f(day, slot) for every slot in order: day by day, the slots of a day from 8:00.
    template <typename F>
    static constexpr void forEachSlot(F f) {
        for (int d = 0; d < kMaxDaysInMonth; ++d) {
            for (int s = 0; s < kSlotsPerDay; ++s) f(DayIndex(d), SlotIndex(s));
        }
    }

  private:
    std::array<Day, kMaxDaysInMonth> days_{};
};

// The month the disk holds after another writer saved it, given the month as this program
// loaded it (base) and as it has edited it since (ours): a slot ours changed from base
// takes ours, every other slot the disk's.
constexpr Month mergeMonths(const Month& base, const Month& ours, const Month& disk) {
    Month merged = disk;
    Month::forEachSlot([&](DayIndex d, SlotIndex s) {
        if (ours.at(d, s) != base.at(d, s)) merged.at(d, s) = ours.at(d, s);
    });
    return merged;
}

}  // namespace korvelda
