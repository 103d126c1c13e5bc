#include "notepad/note_file.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/app.hpp"
#include "core/data_files.hpp"

namespace korvelda::notepad {

namespace {
constexpr const char* kNotesFileName = "notepad.dat";

void emptyNote(NoteLine& line) {
    std::memset(line.bytes, kNoteEmpty, kNoteEndByte);
    line.bytes[kNoteEndByte] = 13;
}
}  // namespace

void clearNotes(NoteTable& notes) {
    for (int i = 1; i <= kNoteCount; ++i) {
        if (notes.lines[i].bytes[0] != kNoteEmpty) emptyNote(notes.lines[i]);
    }
}

void readNoteRecords(NoteTable& notes, const std::uint8_t* data, std::size_t size) {
    clearNotes(notes);
    std::size_t at = 0;
    while (size - at >= 2) {
        const unsigned index = data[at] | (data[at + 1] << 8);
        at += 2;
        const std::size_t available = std::min<std::size_t>(size - at, kNoteTextLength);
        if (index >= 1 && index <= static_cast<unsigned>(kNoteCount)) {
            NoteLine& line = notes.lines[index];
            line.bytes[0] = kNoteInUse;
            // A record cut short by the end of the file: the missing bytes are 255.
            std::memset(line.bytes + 1, 255, kNoteTextLength);
            std::memcpy(line.bytes + 1, data + at, available);
            line.bytes[kNoteEndByte] = 13;
        }
        at += available;
    }
}

std::size_t writeNoteRecords(const NoteTable& notes, std::uint8_t (&out)[kNotesFileMaxSize]) {
    std::size_t size = 0;
    for (int i = 1; i <= kNoteCount; ++i) {
        const NoteLine& line = notes.lines[i];
        if (line.bytes[0] != kNoteInUse) continue;
        out[size++] = static_cast<std::uint8_t>(i & 0xFF);
        out[size++] = static_cast<std::uint8_t>(i >> 8);
        std::memcpy(out + size, line.bytes + 1, kNoteTextLength);
        size += kNoteTextLength;
    }
    return size;
}

void loadNotes(App& app) {
    NoteTable& notes = app.notes;
    const std::string name = findDataFile(app, kNotesFileName);
    const std::string path = dataPath(app.config.dataDir, name);
    // A symbolic link to nothing counts as standing: the save creates its target.
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0) {
        std::snprintf(notes.diskName, sizeof notes.diskName, "%s", name.c_str());
    } else {
        notes.diskName[0] = 0;
    }
    std::vector<std::uint8_t> bytes;
    const ReadResult read = readDataFile(path, bytes);
    std::memcpy(notes.readError, read.reason, sizeof notes.readError);
    if (read.status != ReadStatus::Read) {
        clearNotes(notes);
        return;
    }
    readNoteRecords(notes, bytes.data(), bytes.size());
}

bool saveNotes(App& app) {
    const NoteTable& notes = app.notes;
    const std::string name = notes.diskName[0] ? notes.diskName : kNotesFileName;
    if (notes.readError[0]) {
        app.saveError = "Cannot save " + name + ": not read: " + notes.readError;
        return false;
    }
    std::uint8_t buffer[kNotesFileMaxSize];
    const std::size_t size = writeNoteRecords(notes, buffer);
    const WriteLockHold hold(app.config.writeLock);
    if (!hold.held()) {
        app.saveError = "Cannot save " + name + ": " + hold.reason();
        return false;
    }
    std::string reason;
    if (!writeDataFileAtomic(dataPath(app.config.dataDir, name), buffer, size, reason)) {
        app.saveError = "Cannot save " + name + ": " + reason;
        return false;
    }
    return true;
}

}  // namespace korvelda::notepad
