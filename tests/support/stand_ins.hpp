// What can stand under a data file's name and must never be read or saved over: a named
// pipe, a device behind a link, a directory, and a file larger than any data file (one that
// begins with a real record, so that reading it would show).
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "support/records.hpp"

namespace korvelda::testing {

struct StandIn {
    const char* what;
    void (*make)(const std::string& path);
    const char* reason;  // what a read of it says
};

inline constexpr StandIn kStandInsForADataFile[] = {
    {"a named pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
     "not a regular file"},
    {"a link to /dev/zero",
     [](const std::string& p) { ASSERT_EQ(::symlink("/dev/zero", p.c_str()), 0); },
     "not a regular file"},
    {"a directory", [](const std::string& p) { ASSERT_EQ(::mkdir(p.c_str(), 0700), 0); },
     "Is a directory"},
    {"a file of 1 MiB and a byte",
     [](const std::string& p) {
         Bytes big = record(1, "real appointment");
         big.resize((1 << 20) + 1, 'x');
         std::FILE* f = std::fopen(p.c_str(), "wb");
         ASSERT_NE(f, nullptr);
         std::fwrite(big.data(), 1, big.size(), f);
         std::fclose(f);
     },
     "File too large"},
};

}  // namespace korvelda::testing
