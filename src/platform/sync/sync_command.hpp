// korvelda [--dir DIR] --sync [--dry-run] [--force]: sync.conf read, the password found (its
// command, else ~/.netrc), one sync run over libcurl, the report on standard error.
#pragma once
#include <string>

namespace korvelda::platform {

// The exit status: 0 done, 1 could not finish (the reason said), 2 a wrong configuration.
int runSyncCommand(const std::string& dataDir, bool dryRun, bool force);

}  // namespace korvelda::platform
