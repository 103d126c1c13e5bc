// Sixty one-line notes, four pages of fifteen, as values: each note empty or holding a text
// of 70 characters. How they are kept on disk is the notes codec's business alone
// (core/note_codec.hpp).
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/error.hpp"

namespace korvelda {

constexpr int kNoteCount = 60;
constexpr int kNoteTextLength = 70;
constexpr int kNotesPerPage = 15;
constexpr int kNotePages = kNoteCount / kNotesPerPage;

// A note of the pad: index 0 is note 1 (page 1, line 1), 59 is note 60.
class NoteIndex {
  public:
    constexpr explicit NoteIndex(int index) : index_(index) {}
    // Note 1..60, as the printout numbers them.
    static constexpr NoteIndex ofNumber(int number) { return NoteIndex(number - 1); }
    // Line 1..15 of page 1..4.
    static constexpr NoteIndex onPage(int page, int line) {
        return NoteIndex((page - 1) * kNotesPerPage + line - 1);
    }
    constexpr int index() const { return index_; }
    constexpr int number() const { return index_ + 1; }
    constexpr auto operator<=>(const NoteIndex&) const = default;

  private:
    int index_;
};

// The text of a note: 70 code page 437 bytes, taken as they are.
class Note {
  public:
    using Text = std::array<std::uint8_t, kNoteTextLength>;

    // 70 spaces: a note typed on a line that held none starts from them.
    constexpr Note() { text_.fill(' '); }
    constexpr explicit Note(const Text& text) : text_(text) {}
    // The characters of cp437, padded with spaces, cut at 70.
    static constexpr Note of(std::string_view cp437) {
        Note n;
        for (std::size_t k = 0; k < cp437.size() && k < n.text_.size(); ++k) {
            n.text_[k] = static_cast<std::uint8_t>(cp437[k]);
        }
        return n;
    }

    constexpr const Text& text() const { return text_; }
    // The 70 bytes to type over, in place (the line editor writes here).
    constexpr std::span<std::uint8_t, kNoteTextLength> editable() { return text_; }
    // Spaces from character `from` (0..70) on: what Enter leaves after the typed text.
    constexpr void blankFrom(int from) {
        for (std::size_t k = from < 0 ? 0 : static_cast<std::size_t>(from); k < text_.size(); ++k) {
            text_[k] = ' ';
        }
    }
    constexpr bool operator==(const Note&) const = default;

  private:
    Text text_{};
};

// The pad, and what saving it back needs.
struct NoteTable {
    std::array<std::optional<Note>, kNoteCount> notes{};
    // The name notepad.dat has on disk; empty when none was found.
    std::string diskName;
    // Why notepad.dat, there on disk, could not be read at start-up. Such a file is never
    // replaced: its notes are not in the table.
    std::optional<Error> readError;

    std::optional<Note>& operator[](NoteIndex i) {
        return notes[static_cast<std::size_t>(i.index())];
    }
    const std::optional<Note>& operator[](NoteIndex i) const {
        return notes[static_cast<std::size_t>(i.index())];
    }
};

// The note under the note pad's bar: page 1..4, line 1..15 of the page.
struct NotePlace {
    int page = 1;
    int line = 1;
    NoteIndex index() const { return NoteIndex::onPage(page, line); }
};

}  // namespace korvelda
