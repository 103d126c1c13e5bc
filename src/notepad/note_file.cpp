#include "notepad/note_file.hpp"

#include <sys/stat.h>

#include <string>

#include "core/app.hpp"
#include "core/data_files.hpp"
#include "core/note_codec.hpp"

namespace korvelda::notepad {

namespace {
constexpr const char* kNotesFileName = "notepad.dat";
}  // namespace

void loadNotes(App& app) {
    NoteTable& notes = app.notes;
    const std::string name = findDataFile(app, kNotesFileName);
    const std::string path = dataPath(app.config.dataDir, name);
    // A symbolic link to nothing counts as standing: the save creates its target.
    struct stat st;
    notes.diskName = ::lstat(path.c_str(), &st) == 0 ? name : "";
    const Result<std::optional<FileContents>> read = readDataFile(path);
    notes.readError.reset();
    notes.notes = {};
    if (!read) {
        notes.readError = read.error();
    } else if (*read) {
        notes.notes = decodeNotesFile((*read)->bytes);
    }
}

std::optional<Error> saveNotes(App& app) {
    const NoteTable& notes = app.notes;
    const std::string name = notes.diskName.empty() ? kNotesFileName : notes.diskName;
    if (notes.readError) {
        return Error{"Cannot save " + name + ": not read: " + notes.readError->message};
    }
    const WriteLockHold hold(app.config.writeLock);
    if (!hold.held()) return Error{"Cannot save " + name + ": " + hold.reason()};
    const Result<FileStamp> saved =
        writeDataFileAtomic(dataPath(app.config.dataDir, name), encodeNotesFile(notes.notes));
    if (!saved) return Error{"Cannot save " + name + ": " + saved.error().message};
    return std::nullopt;
}

}  // namespace korvelda::notepad
