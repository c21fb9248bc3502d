#pragma once

#include <string>
#include <vector>

class DesktopPlatform;
class OxvDialog;

// The desktop program's start: builds the main dialog and the status window, takes the
// command line, and runs the program once, interactively or as a command-line conversion.
class OxvApp {
 public:
  explicit OxvApp(DesktopPlatform& platform) : platform_(platform) {}

  // Runs the program with its arguments (without the program name). settingsProblem, when
  // not empty, says why the stored settings could not be read; it is shown once. Returns
  // the process's exit status: 0, or 1 when a command-line conversion failed or found no
  // file.
  int InitInstance(const std::vector<std::string>& args, const std::string& settingsProblem = {});

  DesktopPlatform& GetPlatform() { return platform_; }
  // A file argument that names no file (nor any file through its wildcards) was dropped.
  void NoteMissingFile() { ++missingFiles_; }
  int MissingFiles() const { return missingFiles_; }
  // An argument that is no input was refused: a qualifier the parser could not take, a
  // steering file.
  void NoteRefusedArgument() { ++refusedArguments_; }
  int RefusedArguments() const { return refusedArguments_; }

 private:
  DesktopPlatform& platform_;
  int missingFiles_ = 0;
  int refusedArguments_ = 0;
};

// The interactive main dialog, or the conversion of the command line's files. The exit
// status as InitInstance gives it: a command line with an argument that names no file or was
// refused ends non-zero. When no input is left, unattended it ends at once, else after the
// main dialog unless the user converted something there; otherwise the files it names are
// converted all the same.
int RunApplication(OxvApp& app, OxvDialog& dialog);

// Takes the program's arguments one by one into the main dialog.
class CommandLine {
 public:
  CommandLine(OxvApp& app, OxvDialog& dialog) : app_(app), dialog_(dialog) {}

  // Every argument in order. An argument is a flag when it starts with "-", or with "/" and
  // names no existing file or folder (absolute paths start with "/" here). An argument that
  // names an existing file is a file, whatever characters it holds.
  void ParseAll(const std::vector<std::string>& args);
  // One argument; for a flag, text is the argument without its "/" or "-", except "--help"
  // and "-h", which come whole (text starting with "-" goes to the parser as it is).
  void ParseParam(const std::string& text, bool isFlag, bool isLast);

 private:
  OxvApp& app_;
  OxvDialog& dialog_;
};
