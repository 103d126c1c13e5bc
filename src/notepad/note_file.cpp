/*
 * Moves the notes between the in-memory table and their file in the store's directory. loadNotes
 * also leaves two things in the table that saveNotes relies on: the name found on disk, so the
 * same file is written again, and any read error, which blocks the save.
 */
#include "notepad/note_file.hpp"

#include <sys/stat.h>

#include <string>

#include "core/data_files.hpp"
#include "core/note_codec.hpp"

namespace korvelda::notepad {

namespace {
constexpr const char* kNotesFileName = "notepad.dat";
}  // namespace

void loadNotes(NoteTable& notes, MonthStore& store, ProgramClock& clock) {
    const std::string name = store.resolveName(kNotesFileName, fileSystemNow(clock));
    const std::string path = store.pathOf(name);
    // A symbolic link to nothing counts as standing: the save creates its target.
    struct stat st;
    notes.diskName = ::lstat(path.c_str(), &st) == 0 ? name : "";
    const Result<std::optional<FileContents>> read = readDataFile(path);
    notes.readError.reset();
    // Emptied before the outcome is looked at, so neither a failed read nor a missing file leaves
    // earlier notes standing.
    notes.notes = {};
    if (!read) {
        notes.readError = read.error();
    } else if (*read) {
        notes.notes = decodeNotesFile((*read)->bytes);
    }
}

std::optional<Error> saveNotes(const NoteTable& notes, const MonthStore& store, WriteLock* lock) {
    const std::string name = notes.diskName.empty() ? kNotesFileName : notes.diskName;
    // The table is empty after a failed read; saving it would replace notes that may still be in
    // the file.
    if (notes.readError) {
        return Error{"Cannot save " + name + ": not read: " + notes.readError->message};
    }
    const WriteLockHold hold(lock);
    if (!hold.held()) return Error{"Cannot save " + name + ": " + hold.reason()};
    const Result<FileStamp> saved =
        writeDataFileAtomic(store.pathOf(name), encodeNotesFile(notes.notes));
    if (!saved) return Error{"Cannot save " + name + ": " + saved.error().message};
    return std::nullopt;
}

}  // namespace korvelda::notepad
