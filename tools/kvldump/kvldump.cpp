// kvldump: why each line of a text became what it is. Converts the file named as the console
// program does with the default settings and prints, first, each verdict of the policy
// calculation that changes how the whole document is read, with what decided it, and each
// heading of the outline plan, then, for
// every line written, its number, type
// and the rule that gave it, its layout mark and the rule that set it, and for every
// pre-formatted region its lines, form and rule (tests/support/DecisionDump.h). With --why,
// under each line the detectors that proposed something for it and those that refused it,
// each with its rule, then the winner. The RTF is written into a temporary folder and
// removed; the conversion's messages go to standard error.
//
//   kvldump [--why] FILE

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "support/DecisionDump.h"

int main(int argc, char** argv) {
  const bool why = argc == 3 && std::string(argv[1]) == "--why";
  const int file = why ? 2 : 1;
  if (argc != file + 1 || std::string(argv[file]) == "--help" ||
      std::string(argv[file]) == "-h") {
    std::fprintf(stderr,
                 "usage: kvldump [--why] FILE\n"
                 "Prints why each line of FILE became what it is: first how the whole "
                 "document is read\n('reading ...', every field on and off, each heading of the "
                 "outline plan),\nthen per line its number, type code and rule, '|' and the "
                 "layout rule for a line kept as\n"
                 "laid out (else '.'), and its text;\nper pre-formatted region its lines, form "
                 "and rule. With --why, under each line the\ndetectors that proposed something "
                 "for it or refused it, with their rules, and the winner.\n");
    return argc == 2 ? 0 : 2;
  }
  const std::filesystem::path input = argv[file];
  std::error_code error;
  if (!std::filesystem::is_regular_file(input, error)) {
    std::fprintf(stderr, "kvldump: %s: no such file\n", argv[file]);
    return 1;
  }
  std::string folder = (std::filesystem::temp_directory_path(error) / "kvldump-XXXXXX").string();
  if (error || mkdtemp(folder.data()) == nullptr) {
    std::fprintf(stderr, "kvldump: can't make a temporary folder for the RTF\n");
    return 1;
  }
  DocumentDecisions decisions;
  const int converted = RecordDecisions(
      input, folder, decisions, [](const char* message) { std::fprintf(stderr, "%s\n", message); },
      why);
  std::filesystem::remove_all(folder, error);
  std::fputs(DumpLineDecisions(decisions).c_str(), stdout);
  if (converted != 1) {
    std::fprintf(stderr, "kvldump: %s: the conversion failed\n", argv[file]);
    return 1;
  }
  return 0;
}
