// Reading and writing the data files: byte for byte, names matched without regard to case
// when the exact one is missing, saves that replace the old file only when complete.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace korvelda {

// dir/name (just name for the current directory).
std::string dataPath(const std::string& dir, const std::string& name);

// The name under which `name` stands in dir: the name itself when it exists, otherwise
// the first entry that equals it without regard to case, otherwise `name`.
std::string resolveDataFileName(const std::string& dir, const std::string& name);

// Reads the whole file; false when it cannot be opened or read, with errno saying why.
bool readDataFile(const std::string& path, std::vector<std::uint8_t>& bytes);

// Writes a temporary file beside path, syncs it and renames it over path; the new file
// keeps the old one's permissions. On failure the old file is unchanged, the temporary
// file removed, and reason says why.
bool writeDataFileAtomic(const std::string& path, const std::uint8_t* data, std::size_t size,
                         std::string& reason);

}  // namespace korvelda
