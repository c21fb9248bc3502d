// kvldump: why each line of a text became what it is. Converts the file named as the console
// program does with the default settings and prints, first, each verdict of the policy
// calculation that changes how the whole document is read, with what decided it, then, for
// every line written, its number, type
// and the rule that gave it, its layout mark and the rule that set it, and for every
// pre-formatted region its lines, form and rule (tests/support/DecisionDump.h). The RTF is
// written into a temporary folder and removed; the conversion's messages go to standard error.
//
//   kvldump FILE

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "support/DecisionDump.h"

int main(int argc, char** argv) {
  if (argc != 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
    std::fprintf(stderr,
                 "usage: kvldump FILE\n"
                 "Prints why each line of FILE became what it is: first the policy "
                 "calculation's verdicts\n('verdict ...'), then per line its number, type "
                 "code and rule,\n'|' and the layout rule for a line kept as laid out (else "
                 "'.'), and its text;\nper pre-formatted region its lines, form and rule.\n");
    return argc == 2 ? 0 : 2;
  }
  const std::filesystem::path input = argv[1];
  std::error_code error;
  if (!std::filesystem::is_regular_file(input, error)) {
    std::fprintf(stderr, "kvldump: %s: no such file\n", argv[1]);
    return 1;
  }
  std::string folder = (std::filesystem::temp_directory_path(error) / "kvldump-XXXXXX").string();
  if (error || mkdtemp(folder.data()) == nullptr) {
    std::fprintf(stderr, "kvldump: can't make a temporary folder for the RTF\n");
    return 1;
  }
  DocumentDecisions decisions;
  const int converted = RecordDecisions(input, folder, decisions, [](const char* message) {
    std::fprintf(stderr, "%s\n", message);
  });
  std::filesystem::remove_all(folder, error);
  std::fputs(DumpLineDecisions(decisions).c_str(), stdout);
  if (converted != 1) {
    std::fprintf(stderr, "kvldump: %s: the conversion failed\n", argv[1]);
    return 1;
  }
  return 0;
}
