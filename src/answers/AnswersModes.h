#pragma once

#include <filesystem>
#include <ostream>
#include <string>

#include "flow/ConfigValues.h"

namespace kv {

// The runs without a screen, and the record of a run with one. Each says what it has to
// say on errors and returns the exit status; none ends the process.

// kv-setup --answers FILE ("-": standardInput): KV.CNF in directory from the keyed answers.
// Every problem in the file is said as "FILE:LINE: ...", then nothing is written and the
// status is 1; warnings are said and the file written anyway. Success says nothing. A
// failure of the writer is its one-line report, status 1.
int writeFromAnswers(const std::string& file, int standardInput,
                     const std::filesystem::path& directory, std::ostream& errors);

// kv-setup --check [FILE]: every departure of FILE, or of the KV.CNF of directory when
// file is empty, from what the screens write. 0 when there is none, else 1.
int checkConfig(const std::string& file, int standardInput, const std::filesystem::path& directory,
                std::ostream& errors);

// --record FILE, once a run has written KV.CNF in directory: the values as a keyed
// answers file, never over KV.CNF itself. 0, or 1 after one line that says why it was
// not written.
int recordRun(const ConfigValues& values, const std::filesystem::path& file,
              const std::filesystem::path& directory, std::ostream& errors);

}  // namespace kv
