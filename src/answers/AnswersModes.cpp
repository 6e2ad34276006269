/*
 * Carries out the runs without a screen: writing KV.CNF from an answers file, checking an existing
 * file, and recording a finished run's values. Each run reads its input with readInputFile, says
 * every failure on errors under the file's label, and turns the outcome into exit status 0 or 1.
 * FileWriteError from the writer never escapes. writeFromAnswers says all findings before it
 * decides, so warnings reach the user even when the file is then written. recordRun follows a run
 * that has already written KV.CNF, so each of its failure lines says so.
 */
#include "answers/AnswersModes.h"

#include <cstring>

#include "answers/AnswersFile.h"
#include "answers/AnswersRecord.h"
#include "answers/ConfigCheck.h"
#include "answers/InputFile.h"
#include "flow/FailureReport.h"
#include "flow/writer/ConfigFileTarget.h"
#include "flow/writer/ConfigFileWriter.h"

namespace kv {

namespace {

void sayUnreadable(std::ostream& errors, const std::string& label, int error) {
  errors << "kv-setup: " << label << ": " << std::strerror(error) << '\n';
}

void sayFindings(std::ostream& errors, const std::string& label,
                 const std::vector<Finding>& findings) {
  for (const Finding& finding : findings) errors << describe(label, finding);
}

// The writer's failure, in the report the screens show.
int writeValues(const ConfigValues& values, const std::filesystem::path& directory,
                std::ostream& errors) {
  try {
    // A returned reason means the file is in place but could not be confirmed on disk; that is
    // reported, yet the status stays 0.
    if (const auto unconfirmed = writeConfigFile(values, directory))
      errors << unconfirmedLine("KV.CNF", *unconfirmed) << '\n';
  } catch (const FileWriteError& failure) {
    errors << reportLine(messageForError(failure.error), locationOf(failure.step)) << '\n';
    return 1;
  }
  return 0;
}

// A record named after KV.CNF, or linked to it, would take its place.
bool isConfigFile(const std::filesystem::path& file, const std::filesystem::path& directory) {
  const std::optional<std::string> name = existingConfigName(directory);
  std::error_code error;
  // equivalent compares the files themselves, so a link or another spelling of the same path
  // counts. With no existing config name, or when equivalent fails, the answer is false.
  return name && std::filesystem::equivalent(file, directory / *name, error);
}

}  // namespace

int writeFromAnswers(const std::string& file, int standardInput,
                     const std::filesystem::path& directory, std::ostream& errors) {
  const std::string label = inputFileLabel(file);
  const InputFile input = readInputFile(file, standardInput);
  if (input.error != 0) {
    sayUnreadable(errors, label, input.error);
    return 1;
  }
  const ParsedAnswers answers = parseAnswers(input.text);
  sayFindings(errors, label, answers.findings);
  // The findings are said before this test, so warnings appear even when the file is written.
  if (answers.hasProblems()) return 1;
  return writeValues(answers.values, directory, errors);
}

int checkConfig(const std::string& file, int standardInput, const std::filesystem::path& directory,
                std::ostream& errors) {
  std::string name = file;
  if (name.empty()) {
    try {
      // With no file given, the existing config's name in directory is used, else "kv.cnf". For
      // directory "." the bare name keeps messages as "kv.cnf:3: ..." rather than "./kv.cnf:3:
      // ...".
      const std::string found = existingConfigName(directory).value_or("kv.cnf");
      name = directory == "." ? found : (directory / found).string();
    } catch (const FileWriteError& failure) {
      sayUnreadable(errors, directory.string(), failure.error);
      return 1;
    }
  }
  const std::string label = inputFileLabel(name);
  const InputFile input = readInputFile(name, standardInput);
  if (input.error != 0) {
    sayUnreadable(errors, label, input.error);
    return 1;
  }
  const std::vector<Finding> findings = checkConfigFile(input.text);
  sayFindings(errors, label, findings);
  return findings.empty() ? 0 : 1;
}

int recordRun(const ConfigValues& values, const std::filesystem::path& file,
              const std::filesystem::path& directory, std::ostream& errors) {
  const auto notWritten = [&](std::string_view why) {
    errors << "kv-setup: " << file.string() << " was not written: " << why
           << " (KV.CNF was written)\n";
    return 1;
  };
  try {
    // Tested before writing, so the record never replaces the KV.CNF this run has just written.
    if (isConfigFile(file, directory)) return notWritten("it is KV.CNF itself");
    if (const auto unconfirmed = writeRecord(values, file))
      errors << unconfirmedLine(file.string(), *unconfirmed) << '\n';
  } catch (const FileWriteError& failure) {
    // Every writer failure becomes the same one line, with the system's text for its errno.
    return notWritten(std::strerror(failure.error));
  }
  return 0;
}

}  // namespace kv
