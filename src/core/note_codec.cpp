/*
 * Converts the notes to the bytes of their file and back, the note's number in each record
 * deciding its position in the array.
 */
#include "core/note_codec.hpp"

#include <algorithm>

namespace korvelda {

Notes decodeNotesFile(std::span<const std::uint8_t> bytes) {
    Notes notes{};
    std::size_t at = 0;
    const std::size_t size = bytes.size();
    while (size - at >= 2) {
        const unsigned number = bytes[at] | (unsigned{bytes[at + 1]} << 8);
        at += 2;
        // With 10 bytes left this is 10, so at stops exactly at size and the loop ends.
        const std::size_t available = std::min<std::size_t>(size - at, kNoteTextLength);
        if (number >= 1 && number <= static_cast<unsigned>(kNoteCount)) {
            // A record cut short by the end of the file: the missing bytes are 255.
            Note::Text text;
            text.fill(255);
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), available, text.begin());
            notes[number - 1] = Note(text);
        }
        // Advances past records with a number out of range too, keeping the next one aligned.
        at += available;
    }
    return notes;
}

std::vector<std::uint8_t> encodeNotesFile(const Notes& notes) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        // Gaps are kept by the numbers: notes 1 and 3 alone give two records numbered 1 and 3.
        if (!notes[i]) continue;
        const std::size_t number = i + 1;
        bytes.push_back(static_cast<std::uint8_t>(number & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(number >> 8));
        bytes.insert(bytes.end(), notes[i]->text().begin(), notes[i]->text().end());
    }
    return bytes;
}

}  // namespace korvelda
