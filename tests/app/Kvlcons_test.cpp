#include "app/ConsoleRun.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/TemporaryFiles.h"
#include "policy/ErrorHandler.h"
#include "support/BoundedRun.h"
#include "support/Kvlcons.h"
#include "support/PrivateDevices.h"
#include "support/TestFiles.h"
#include "support/Utf16Texts.h"

namespace fs = std::filesystem;

namespace {

const std::string kFixture = std::string(KELVANE_FIXTURES_DIR) + "/driver/short-document.txt";

std::string ReadAll(const fs::path& path) { return ReadBytes(path.string()); }

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

struct ConsoleResult {
  int status;
  std::string out;
  std::string err;
};

ConsoleResult RunConsole(const std::vector<std::string>& args) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int status = RunConversion(args);
  ConsoleResult result{status, testing::internal::GetCapturedStdout(),
                       testing::internal::GetCapturedStderr()};
  return result;
}

// The status, output and errors a child sent back as "status\0out\0err"; status -1 when it
// did not finish.
ConsoleResult ConsoleResultOf(const BoundedRunResult& run) {
  const std::size_t outStart = run.output.find('\0');
  const std::size_t errStart = run.output.find('\0', outStart + 1);
  if (!run.finished || errStart == std::string::npos)
    return {-1, "", ""};
  return {std::stoi(run.output.substr(0, outStart)),
          run.output.substr(outStart + 1, errStart - outStart - 1),
          run.output.substr(errStart + 1)};
}

// RunConsole in a child process with bounded processor time and file sizes (BoundedRun.h):
// where a refusal fails, the conversion that follows it would read a device that never ends,
// or write into its own input and grow it, and the test would hang instead of failing. ended
// tells how the child ended.
// before runs in the child first.
template <typename Before>
ConsoleResult RunConsoleBounded(const std::vector<std::string>& args, std::string& ended,
                                Before before) {
  const BoundedRunResult run = RunBounded([&args, &before] {
    before();
    const ConsoleResult r = RunConsole(args);
    return std::to_string(r.status) + '\0' + r.out + '\0' + r.err;
  });
  ended = run.Describe();
  return ConsoleResultOf(run);
}

ConsoleResult RunConsoleBounded(const std::vector<std::string>& args, std::string& ended) {
  return RunConsoleBounded(args, ended, [] {});
}

// RunConsole in a child process whose files may not grow past fileLimit bytes, as a full
// disk would have it: the child ignores the signal of a file grown too large, so that the
// write fails instead of ending it. ended tells how the child ended; status -1 when it did
// not finish.
ConsoleResult RunConsoleWithFileLimit(const std::vector<std::string>& args, long long fileLimit,
                                      std::string& ended) {
  const BoundedRunResult run = RunBounded(
      [&args] {
        signal(SIGXFSZ, SIG_IGN);
        const ConsoleResult r = RunConsole(args);
        return std::to_string(r.status) + '\0' + r.out + '\0' + r.err;
      },
      kBoundedCpuSeconds, fileLimit);
  ended = run.Describe();
  return ConsoleResultOf(run);
}

// Starts kvlcons with args in a child process, its output and messages discarded and the
// signals a test sends it at their default action (a test started in the background has
// Ctrl-C ignored, and the program keeps a signal ignored). prepare runs in the child just
// before the program starts, under the program's own process id. Returns the child's id.
template <typename Prepare>
pid_t StartKvlcons(const std::vector<std::string>& args, Prepare prepare) {
  std::vector<std::string> words = {KELVANE_KVLCONS};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child != 0)
    return child;
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, 1);
  dup2(null, 2);
  for (const int signalNumber : {SIGHUP, SIGINT, SIGQUIT, SIGTERM})
    signal(signalNumber, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  prepare();
  execv(KELVANE_KVLCONS, argv.data());
  _exit(127);
}

// The names of folder other than known ones: files a run left or is writing under names of
// their own.
std::vector<std::string> OtherNames(const fs::path& folder, const std::vector<std::string>& known) {
  std::vector<std::string> others;
  for (const std::string& name : FolderNames(folder)) {
    if (std::find(known.begin(), known.end(), name) == known.end())
      others.push_back(name);
  }
  return others;
}

// Lines of a list file that annotate an input line (the legend excluded).
int AnnotatedLines(const std::string& listed) {
  int count = 0;
  std::size_t from = 0;
  while (from < listed.size()) {
    std::size_t end = listed.find('\n', from);
    if (end == std::string::npos)
      end = listed.size();
    const std::string_view line(listed.data() + from, end - from);
    if (line.size() >= 20 && line[11] == ':' && line[19] == '|')
      ++count;
    from = end + 1;
  }
  return count;
}

// The RTF's group braces balance and never close more than is open; an escaped brace or
// backslash counts nothing.
bool IsBalancedRtf(const std::string& rtf) {
  int level = 0;
  for (std::size_t i = 0; i < rtf.size(); ++i) {
    if (rtf[i] == '\\') {
      ++i;
      continue;
    }
    if (rtf[i] == '{')
      ++level;
    if (rtf[i] == '}' && --level < 0)
      return false;
  }
  return level == 0;
}

int PhysicalLines(const std::string& text) {
  int count = 0;
  for (const char c : text)
    count += c == '\n';
  return count;
}

}  // namespace

TEST(Kvlcons, HelpPrintsTheUsage) {
  for (const char* help : {"/?", "/HELP", "/hel", "--help", "-h"}) {
    SCOPED_TRACE(help);
    const ConsoleResult r = RunConsole({help});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Usage : kvlcons filespec1 filespec2 [policy_file.pol] [/qualifiers]"),
              std::string::npos);
    EXPECT_NE(r.out.find("   /LIST"), std::string::npos);
  }
}

// "--version" prints the first line of the usage, which names the program and its version,
// and converts nothing; a file of that name is a file.
TEST(Kvlcons, VersionPrintsTheVersionLine) {
  const ConsoleResult r = RunConsole({"--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "This is the console version of Kelvane 2.0\n");
  EXPECT_EQ(r.err, "");
  TempFolder dir("cons");
  fs::copy_file(kFixture, dir.path / "--version");
  const fs::path cwd = fs::current_path();
  fs::current_path(dir.path);
  const ConsoleResult file = RunConsole({"--version"});
  fs::current_path(cwd);
  EXPECT_EQ(file.status, 0) << file.err;
  EXPECT_TRUE(fs::exists(dir.path / "--version.rtf"));
}

TEST(Kvlcons, CommandLineMistakesFailClearly) {
  TempFolder dir("cons");
  const fs::path input = dir.path / "doc.txt";
  fs::copy_file(kFixture, input);
  const fs::path converted = dir.path / "good.txt";
  fs::copy_file(kFixture, converted);
  fs::create_directories(dir.path / "folder.txt");
  std::ofstream(dir.path / "empty.txt").close();
  // Policy files that are no files: a folder, and a device that never ends.
  fs::create_directories(dir.path / "rules.pol");
  fs::create_symlink("/dev/zero", dir.path / "zero.pol");
  // A file far larger than any settings (sparse: it takes no room).
  std::ofstream(dir.path / "huge.pol").close();
  fs::resize_file(dir.path / "huge.pol", 17 << 20);
  struct Case {
    std::vector<std::string> args;
    const char* message;  // expected on standard error
  };
  const Case kCases[] = {
      {{(dir.path / "missing.txt").string()}, "ERROR: Can't find or open "},
      // A run that converted one file but not the other did not succeed.
      {{converted.string(), (dir.path / "missing.txt").string()}, "ERROR: Can't find or open "},
      {{(dir.path / "folder.txt").string()}, "ERROR: Can't find or open "},
      {{(dir.path / "empty.txt").string()}, "ERROR: File is empty "},
      {{input.string(), "/BOGUS"}, "ERROR: Unrecognised or invalid qualifiers"},
      {{input.string(), "/L"}, "*** Unrecognised, ambiguous or repeated qualifiers : /L "},
      {{input.string(), "/LOG="}, "Missing value after \"=\" for qualifier /LOG"},
      {{input.string(), "/OUTPUT=<x"}, "Missing end-quote in qualifier value /OUTPUT"},
      {{}, "ERROR: No input file given"},
      {{input.string(), (dir.path / "rules.pol").string()},
       "ERROR: Policy file is not a regular file: "},
      {{input.string(), (dir.path / "zero.pol").string()},
       "ERROR: Policy file is not a regular file: "},
      {{input.string(), (dir.path / "huge.pol").string()},
       "ERROR: Policy file is larger than 16 MB: "},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.message);
    std::string ended;
    const ConsoleResult r = RunConsoleBounded(c.args, ended);
    EXPECT_EQ(ended, "finished");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // Standard output may carry the document itself (/CONSOLE): no message goes there.
    EXPECT_EQ(r.out.find("Unrecognised"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Missing"), std::string::npos) << r.out;
  }
  EXPECT_FALSE(fs::exists(dir.path / "doc.rtf"));
  // The file found beside the missing one is still converted.
  EXPECT_TRUE(fs::exists(dir.path / "good.rtf"));
}

// A file the user may not read fails the run with one line saying why. Run in a child
// process, which a test run with rights that read any file gives up first.
TEST(Kvlcons, UnreadableFileFails) {
  TempFolder dir("cons");
  fs::permissions(dir.path, fs::perms::owner_all | fs::perms::others_exec |
                                fs::perms::others_read | fs::perms::group_exec);
  const fs::path input = dir.path / "locked.txt";
  fs::copy_file(kFixture, input);
  fs::permissions(input, fs::perms::none);
  std::string ended;
  const ConsoleResult r = RunConsoleBounded({input.string()}, ended, [] {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
      _exit(4);
  });
  if (r.status == 0 && std::ifstream(input).good())
    GTEST_SKIP() << "running with rights that read any file";
  EXPECT_EQ(r.status, 1) << ended << r.err;
  EXPECT_EQ(Occurrences(r.err, "ERROR: Can't find or open "), 1) << r.err;
  EXPECT_EQ(Occurrences(r.err, "ERROR: Can't find or open " + input.string() +
                                   ": Permission denied\n"),
            1)
      << r.err;
}

TEST(Kvlcons, OutputThroughALinkToTheInputIsRefused) {
  TempFolder dir("cons");
  const fs::path input = dir.path / "doc.txt";
  fs::copy_file(kFixture, input);
  const std::string before = ReadAll(input);
  const fs::path link = dir.path / "link.rtf";
  fs::create_symlink(input, link);
  std::string ended;
  const ConsoleResult r = RunConsoleBounded({input.string(), "/OUTPUT=" + link.string()}, ended);
  EXPECT_EQ(ended, "finished");
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("ERROR: Output file has same name as input file - "), std::string::npos)
      << r.err;
  EXPECT_TRUE(ReadAll(input) == before) << "the input was written over";
}

TEST(Kvlcons, WritesTheRtfAndTheAnnotatedList) {
  TempFolder dir("cons");
  const fs::path input = dir.path / "doc.txt";
  fs::copy_file(kFixture, input);
  const fs::path out = dir.path / "out";
  const ConsoleResult r = RunConsole({input.string(), "/LIST", "/OUTPUT=" + (out / "*.rtf").string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("ERROR"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("---- Starting Output pass ----"), std::string::npos);
  const std::string rtf = ReadAll(out / "doc.rtf");
  EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
  EXPECT_TRUE(IsBalancedRtf(rtf));
  EXPECT_NE(rtf.find("Title line"), std::string::npos);
  const std::string listed = ReadAll(out / "doc.lis1");
  EXPECT_EQ(AnnotatedLines(listed), PhysicalLines(ReadAll(input)));
  EXPECT_NE(listed.find("|Title line\n"), std::string::npos);
}

TEST(Kvlcons, ConvertsEveryCorpusDocument) {
  const fs::path corpus = fs::path(KELVANE_CORPUS_DIR) / "rfc";
  if (!fs::is_directory(corpus))
    GTEST_SKIP() << "no corpus at " << corpus;
  TempFolder dir("cons");
  int documents = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(corpus)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".txt")
      continue;
    SCOPED_TRACE(entry.path().string());
    ++documents;
    const ConsoleResult r = RunConsole(
        {entry.path().string(), "/LIST", "/OUTPUT=" + (dir.path / "*.rtf").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("UNSUPPORTED CASE"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("PROGRAM ERROR"), std::string::npos) << r.err;
    EXPECT_TRUE(IsBalancedRtf(ReadAll(dir.path / (entry.path().stem().string() + ".rtf"))));
    const std::string listed = ReadAll(dir.path / (entry.path().stem().string() + ".lis1"));
    // Form feeds split a line into two statements, so there may be more statements than lines.
    EXPECT_GE(AnnotatedLines(listed), PhysicalLines(ReadAll(entry.path())) - 1);
    EXPECT_NE(listed.find("Line Type codes"), std::string::npos);
  }
  EXPECT_GT(documents, 0);
}

// A run that printed an error did not do all it was asked: an include that cannot be opened
// leaves its text out of a document that is written all the same, and the run exits non-zero.
// A directive line that names none is left out with a warning: the rest converts as asked.
TEST(Kvlcons, DirectivesAreActedOnAndAFailedIncludeFailsTheRunButKeepsTheDocument) {
  TempFolder dir("cons");
  const std::string input = std::string(KELVANE_FIXTURES_DIR) + "/rtf/include/directives.txt";
  const ConsoleResult r =
      RunConsole({input, "/LIST", "/OUTPUT=" + (dir.path / "*.rtf").string()});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("ERROR: Failed to open include file \"no-such-part.txt\" - not found"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("WARNING: Unknown command /$_$_unknown_directive here/ - line left out"),
            std::string::npos)
      << r.err;
  const std::string rtf = ReadAll(dir.path / "directives.rtf");
  EXPECT_TRUE(IsBalancedRtf(rtf));
  EXPECT_NE(rtf.find("{\\title Preprocessed Document}"), std::string::npos);
  for (const char* shown : {"Visible first line.", "included line", "Visible last line."})
    EXPECT_NE(rtf.find(shown), std::string::npos) << shown;
  for (const char* hidden : {"Hidden line.", "Secret line.", "$_$_"})
    EXPECT_EQ(rtf.find(hidden), std::string::npos) << hidden;
}

TEST(Kvlcons, TreeKeepsSameNamedInputsOfSubFoldersApart) {
  const fs::path root = TempPath("kvl_cons", "tree");
  for (const char* sub : {"a", "b"}) {
    fs::create_directories(root / "in" / sub);
    fs::copy_file(kFixture, root / "in" / sub / "doc.txt");
  }
  const fs::path out = root / "out";
  const ConsoleResult r =
      RunConsole({(root / "in" / "*.txt").string(), "/SUBFOLDERS", "/TREE", "/LIST",
                  "/OUTPUT=" + (out / "*.rtf").string()});
  EXPECT_EQ(r.status, 0) << r.err;
  for (const char* sub : {"a", "b"}) {
    SCOPED_TRACE(sub);
    EXPECT_NE(ReadAll(out / sub / "doc.lis1").find("|Title line\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(out / sub / "doc.rtf"));
  }
  EXPECT_FALSE(fs::exists(out / "doc.lis1"));
  fs::remove_all(root);
}

// The style sheet of every output file is made from the default fonts, then the styles file,
// then built: a style font of the styles file reaches the prologue and the first paragraph of
// each document of a run.
TEST(Kvlcons, StylesFileFontsReachEveryFileOfARun) {
  TempFolder dir("cons");
  const fs::path styles = dir.path / "house.sty";
  WriteBytes(styles.string(), "define style: Body, Georgia, Regular, 11\n");
  const fs::path policies = dir.path / "run.pol";
  WriteBytes(policies.string(), "Style file: " + styles.string() + "\n");
  for (const char* name : {"a", "b"})
    WriteBytes((dir.path / (std::string(name) + ".txt")).string(), "Some text of the file.\n");
  const ConsoleResult r = RunConsole({(dir.path / "a.txt").string(), (dir.path / "b.txt").string(),
                                      policies.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  for (const char* name : {"a", "b"}) {
    SCOPED_TRACE(name);
    const std::string rtf = ReadAll(dir.path / (std::string(name) + ".rtf"));
    EXPECT_NE(rtf.find("Georgia;}"), std::string::npos);
    // The first paragraph opens in the Body style at 11 points.
    const size_t first = rtf.find("{\\pard\\plain \\s1\\");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(rtf.substr(first, rtf.find('{', first + 1) - first).find("\\fs22"),
              std::string::npos)
        << rtf.substr(first, 80);
  }
}

// An underlined heading and two paragraphs: the heading in the Heading 1 style (the only
// underline of the document stands at the top, whatever its character), nothing for its
// underline and the blank line after it, the text after it, and a document
// that ends balanced without an error.
TEST(Kvlcons, UnderlinedHeadingAndParagraphsEndToEnd) {
  TempFolder dir("cons");
  const fs::path input = dir.path / "intro.txt";
  WriteBytes(input.string(),
             "Introduction\n============\n\nThis is the first paragraph\nof plain text.\n\n"
             "This is the second paragraph.\n");
  const ConsoleResult r = RunConsole({input.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("ERROR"), std::string::npos) << r.err;
  const std::string rtf = ReadAll(dir.path / "intro.rtf");
  EXPECT_TRUE(IsBalancedRtf(rtf));
  const size_t heading = rtf.find("\\s61");
  ASSERT_NE(heading, std::string::npos) << rtf;
  const size_t title = rtf.find("Introduction\\par}}", heading);
  ASSERT_NE(title, std::string::npos) << rtf;
  EXPECT_EQ(rtf.find("===="), std::string::npos) << rtf;
  // The heading's bookmark pair stands right before its paragraph, once.
  const size_t mark = rtf.find("{\\*\\bkmkstart Introduction}\n{\\*\\bkmkend Introduction}\n");
  ASSERT_NE(mark, std::string::npos) << rtf;
  const std::string opening = "{\\pard\\plain \\s61";
  EXPECT_EQ(rtf.compare(rtf.find("{\\pard", mark), opening.size(), opening), 0) << rtf;
  EXPECT_EQ(rtf.find("bkmkstart", mark + opening.size()), std::string::npos) << rtf;
  const size_t first = rtf.find("This is the first paragraph", title);
  const size_t second = rtf.find("This is the second paragraph.", first);
  ASSERT_NE(first, std::string::npos) << rtf;
  ASSERT_NE(second, std::string::npos) << rtf;
  EXPECT_NE(rtf.find("of plain text.", first), std::string::npos);
  // The last paragraph is body text.
  EXPECT_NE(rtf.rfind("\\s1\\", second), std::string::npos);
  EXPECT_GT(rtf.rfind("\\s1\\", second), rtf.rfind("{\\pard", second) - 1) << rtf;
}

// With help source asked for, every heading starts a help topic with its footnotes, and the
// help project and contents files are written beside the RTF, named after it.
TEST(Kvlcons, HelpSourceComesWithItsProjectAndContentsFiles) {
  TempFolder dir("cons");
  const fs::path input = dir.path / "guide.txt";
  WriteBytes(input.string(),
             "Overview\n========\n\nWidgets do one job well.\n\n"
             "Care\n====\n\nKeep them dry.\n");
  const fs::path policies = dir.path / "help.pol";
  WriteBytes(policies.string(), "Make Windows Help source file: Yes\n");
  const fs::path out = dir.path / "out";
  fs::create_directories(out);
  const ConsoleResult r =
      RunConsole({input.string(), policies.string(), "/OUTPUT=" + (out / "*.rtf").string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("ERROR"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("WARNING"), std::string::npos) << r.err;

  const std::string rtf = ReadAll(out / "guide.rtf");
  EXPECT_TRUE(IsBalancedRtf(rtf));
  for (const char* part : {"{\\*\\bkmkstart Overview}", "{\\footnote topics:1000}",
                           "{\\footnote topics:1001}", "\n {ID_Care}}", "Keep them dry"})
    EXPECT_NE(rtf.find(part), std::string::npos) << part;
  const std::string project = ReadAll(out / "guide.hpj");
  EXPECT_NE(project.find("\nTITLE=guide Help File\n"), std::string::npos) << project;
  EXPECT_NE(project.find("\n[FILES]\nguide.rtf\n"), std::string::npos) << project;
  EXPECT_EQ(ReadAll(out / "guide.cnt"),
            ":Base guide.HLP\n:Title Contents for guide\n1 Overview=ID_Overview\n"
            "1 Care=ID_Care\n");
  EXPECT_FALSE(fs::exists(dir.path / "guide.hpj"));
}

// Text commands from the policy file, and from a text command file it names, rewrite and drop
// input lines before the analysis sees them; a faulty command is reported, the rest work, and
// the run says it did not do all it was asked.
TEST(Kvlcons, TextCommandsRewriteTheInput) {
  TempFolder dir("cons");
  const fs::path input = dir.path / "notes.txt";
  WriteBytes(input.string(),
             "DRAFT - not for release\nThe colour of the sky.\n\nSummary of results\n\n"
             "A second paragraph.\n");
  const fs::path inline_policies = dir.path / "inline.pol";
  WriteBytes(inline_policies.string(),
             "Text command : ignore_line starting_with exact_string \"DRAFT\"\n"
             "Text command : replace_text string \"colour\" by_string \"color\"\n"
             "Text command : replace_text strung \"sky\" by_string \"sea\"\n"
             "Text command : treat_line starting_with phrase \"summary\" as_Heading_2\n");
  ConsoleResult r = RunConsole({input.string(), inline_policies.string()});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("POLICY: Unknown text data type \"strung\""), std::string::npos) << r.err;
  std::string rtf = ReadAll(dir.path / "notes.rtf");
  EXPECT_TRUE(IsBalancedRtf(rtf));
  EXPECT_NE(rtf.find("The color of the sky."), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("A second paragraph."), std::string::npos) << rtf;
  EXPECT_EQ(rtf.find("colour"), std::string::npos) << rtf;
  EXPECT_EQ(rtf.find("DRAFT"), std::string::npos) << rtf;
  // The line made a heading is written in the Heading 2 style.
  const size_t summary = rtf.find("Summary of results");
  ASSERT_NE(summary, std::string::npos) << rtf;
  const size_t paragraph = rtf.rfind("{\\pard", summary);
  ASSERT_NE(paragraph, std::string::npos) << rtf;
  EXPECT_NE(rtf.substr(paragraph, summary - paragraph).find("\\s62"), std::string::npos) << rtf;

  const fs::path commands = dir.path / "commands.txt";
  WriteBytes(commands.string(), "! house rules\nreplace_text phrase \"sky\" by_string \"sea\"\n");
  const fs::path file_policies = dir.path / "file.pol";
  WriteBytes(file_policies.string(), "Text command file: " + commands.string() + "\n");
  r = RunConsole({input.string(), file_policies.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  rtf = ReadAll(dir.path / "notes.rtf");
  EXPECT_TRUE(IsBalancedRtf(rtf));
  EXPECT_NE(rtf.find("The colour of the sea."), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("DRAFT"), std::string::npos) << rtf;
}

// Converts <name>.txt holding text in dir with a policy file holding policyLines; the RTF
// written, after checking that the run succeeded without errors and left the RTF balanced.
static std::string ConvertWithPolicies(const TempFolder& dir, const std::string& name,
                                       const std::string& text, const std::string& policyLines) {
  const fs::path input = dir.path / (name + ".txt");
  WriteBytes(input.string(), text);
  const fs::path policies = dir.path / (name + ".pol");
  WriteBytes(policies.string(), policyLines);
  const ConsoleResult r = RunConsole({input.string(), policies.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("ERROR"), std::string::npos) << r.err;
  const std::string rtf = ReadAll(dir.path / (name + ".rtf"));
  EXPECT_TRUE(IsBalancedRtf(rtf)) << rtf;
  return rtf;
}

// A link dictionary file named by the policy file turns its phrases into links.
TEST(Kvlcons, LinkDictionaryPhrasesBecomeLinks) {
  TempFolder dir("cons");
  const fs::path dictionary = dir.path / "links.dic";
  WriteBytes(dictionary.string(),
             "! New dictionary\n"
             "Link definition: \"Widget Guide\" = \"Widget Guide\" + \"http://www.example.com/guide\"\n");
  const std::string rtf = ConvertWithPolicies(
      dir, "links", "Read the Widget Guide before you start.\n\nNothing to link here.\n",
      "Link Dictionary file: " + dictionary.string() + "\n");
  const size_t link = rtf.find(" HYPERLINK http://www.example.com/guide }");
  ASSERT_NE(link, std::string::npos) << rtf;
  EXPECT_LT(link, rtf.find("before you start")) << rtf;
  EXPECT_EQ(rtf.find("Read the Widget Guide before"), std::string::npos) << rtf;
}

// A bold phrase that starts on one line and ends on the next is marked up over both, and the
// RTF stays balanced.
TEST(Kvlcons, EmphasisOverTwoLines) {
  TempFolder dir("cons");
  const std::string rtf = ConvertWithPolicies(
      dir, "bold",
      "Some text before it.\n\n"
      "This paragraph has *a bold phrase\nthat ends here* and more text.\n\n"
      "The last paragraph.\n",
      "Look for *this* and _that_ emphasis: Yes\n");
  const size_t open = rtf.find("{\\b a bold phrase");
  ASSERT_NE(open, std::string::npos) << rtf;
  EXPECT_NE(rtf.find("that ends here\\b0}", open), std::string::npos) << rtf;
  EXPECT_EQ(rtf.find("*a bold"), std::string::npos) << rtf;
  EXPECT_EQ(rtf.find("here*"), std::string::npos) << rtf;
}

// A BEGIN_PRE that is never closed makes the whole 5 MB file one region: the region is
// still written at the end of the input, every line of it, and the RTF balances.
TEST(Kvlcons, UnclosedRegionOfALargeFileIsWrittenWhole) {
  TempFolder dir("cons");
  constexpr int kLines = 64000;
  std::string text = "$_$_BEGIN_PRE\n";
  for (int i = 0; i < kLines; ++i) {
    char line[128];
    std::snprintf(line, sizeof line, "%06d  column {one}   column two   column three and a fourth that fills the line\n", i);
    text += line;
  }
  ASSERT_GT(text.size(), 5u * 1000 * 1000);
  const std::string input = dir.File("unclosed.txt");
  WriteBytes(input, text);
  const ConsoleResult r = RunConsole({input, "/OUTPUT=" + (dir.path / "*.rtf").string()});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string rtf = ReadAll(dir.path / "unclosed.rtf");
  EXPECT_TRUE(IsBalancedRtf(rtf));
  for (const int i : {0, kLines / 2, kLines - 1}) {
    char line[128];
    std::snprintf(line, sizeof line, "%06d  column \\'7bone\\'7d   column two   column three and a fourth that fills the line\\par", i);
    EXPECT_NE(rtf.find(line), std::string::npos) << line;
  }
  std::size_t count = 0;
  for (std::size_t at = rtf.find("column three"); at != std::string::npos;
       at = rtf.find("column three", at + 1))
    ++count;
  EXPECT_EQ(count, static_cast<std::size_t>(kLines));
}

// A crafted input cannot drive the user's terminal through a message that quotes it: the
// control bytes arrive as \xNN and a long quote is cut.
TEST(Kvlcons, MessagesQuoteInputWithoutControlBytes) {
  TempFolder dir("cons");
  const std::string input = dir.File("crafted.txt");
  // Terminal escapes are taken out of the text before any message quotes it; other control
  // bytes stay in it.
  WriteBytes(input, "A crafted address \x07[2Jroot@\x08]0;owned\x07host here.\n"
                    "A long one: " + std::string(5000, 'q') + "@x\n");
  const ConsoleResult r = RunConsole({input, "/OUTPUT=" + dir.File("crafted.rtf")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("\"\\x07[2Jroot@\\x08]0\""), std::string::npos) << r.err;
  for (const char c : r.err)
    EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') << int(c);
  std::size_t longest = 0;
  for (std::size_t at = 0, end = 0; at < r.err.size(); at = end + 1) {
    end = std::min(r.err.find('\n', at), r.err.size());
    longest = std::max(longest, end - at);
  }
  EXPECT_LE(longest, kMaxShownMessage) << r.err;
  EXPECT_NE(r.err.find("qqq..."), std::string::npos) << r.err;
}

// A line longer than the longest statement is reported once, from the output pass, with its
// own line number, wherever it stands.
TEST(Kvlcons, OverLongLineIsReportedOnceWithItsNumber) {
  TempFolder dir("cons");
  const std::string longLine(1000500, 'x');
  struct Case {
    const char* name;
    std::string text;
    const char* expected;
  };
  const Case kCases[] = {
      {"first", longLine + "\nThe second line.\n", "Line 1 - WARNING: A line of "},
      {"fourth", "The first line.\n\nThe third line.\n" + longLine + "\nThe last line.\n",
       "Line 4 - WARNING: A line of "},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string input = dir.File(std::string(c.name) + ".txt");
    WriteBytes(input, c.text);
    const ConsoleResult r = RunConsole({input});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Occurrences(r.err, " is longer than 65536 bytes: it is read as several lines"), 1)
        << r.err;
    EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
  }
}

// A line of 100,000 euro signs without a blank is longer than the longest statement: it is
// cut between characters, never inside one, so every euro sign arrives and none becomes
// marks of another code page.
TEST(Kvlcons, EveryCharacterOfAHugeLineWithoutBlanksArrives) {
  TempFolder dir("cons");
  std::string line;
  for (int i = 0; i < 100000; ++i) line += "\xE2\x82\xAC";
  WriteBytes(dir.File("euros.txt"), "Euros:\n" + line + "\n");
  const ConsoleResult r = RunConsole({dir.File("euros.txt")});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string rtf = ReadAll(dir.path / "euros.rtf");
  EXPECT_EQ(Occurrences(rtf, "\\u8364"), 100000);
  EXPECT_EQ(Occurrences(rtf, "\\'e2"), 0);
}

// A binary file is refused with one plain message, saying what it is, instead of being
// converted into garbage with a message for nearly every line; a text with printer codes
// converts as before, and so does a text whose pages are padded with NUL bytes: they are left
// out, and one warning says how many and where the first stands.
TEST(Kvlcons, BinaryFileIsRefusedOnceAndNulPaddedTextConverts) {
  TempFolder dir("cons");
  std::string binary("\x7F" "ELF\x02\x01\x01", 7);
  for (int i = 0; i < 20000; ++i)
    binary.push_back(static_cast<char>((i * 37) % 256));
  std::string scrambled;
  for (int i = 0; i < 20000; ++i)
    scrambled.push_back(static_cast<char>((i * 37 + i / 7) % 256));
  const std::string printerCodes =
      "\x1B" "E\x1B(s12HA HEADING\r\n\x0C\nThe body text of the page.\r\n\x1B&l1O\n";
  const std::string padded = "The first page of a memo.\r\n\r\n" + std::string(300, '\0') +
                             "\r\n\x0C\r\nThe second page of it.\r\n" + std::string(3, '\0');
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;  // the one line about the file's content
    bool refused;
  };
  const Case kCases[] = {
      {"program", binary, "ERROR: File looks binary (an ELF program), not text: ", true},
      {"packed", scrambled,
       "ERROR: File looks binary (658 of its first 8192 bytes are control bytes that no text "
       "holds), not text: ",
       true},
      {"printed", printerCodes, "", false},
      {"padded", padded, "WARNING: 303 NUL bytes left out of the text, the first on line 3 of ",
       false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string input = dir.File(std::string(c.name) + ".txt");
    WriteBytes(input, c.bytes);
    const ConsoleResult r = RunConsole({input});
    if (*c.message != '\0') {
      EXPECT_EQ(Occurrences(r.err, c.message + input), 1) << r.err;
    }
    EXPECT_EQ(Occurrences(r.err, "looks binary"), c.refused ? 1 : 0) << r.err;
    EXPECT_EQ(r.status != 0, c.refused) << r.err;
    const std::string rtf = dir.File(std::string(c.name) + ".rtf");
    EXPECT_EQ(fs::exists(rtf), !c.refused);
    if (c.refused) {
      EXPECT_EQ(Occurrences(r.err, "\n"), 1) << "one line, no flood: " << r.err;
      continue;
    }
    const std::string written = ReadBytes(rtf);
    EXPECT_EQ(written.find('\0'), std::string::npos);
  }
  EXPECT_NE(ReadBytes(dir.File("printed.rtf")).find("The body text of the page."),
            std::string::npos);
  const std::string written = ReadBytes(dir.File("padded.rtf"));
  for (const char* words : {"The first page of a memo.", "The second page of it."})
    EXPECT_NE(written.find(words), std::string::npos) << words << "\n" << written;
}

// An input named like the list file of its own conversion is never written over: the list
// file is not made, the document is, and the run says it did not do all it was asked.
TEST(Kvlcons, AListFileThatWouldReplaceTheInputFailsTheRunAndKeepsTheInput) {
  TempFolder dir("cons");
  const std::string text = ReadAll(kFixture);
  for (const char* name : {"doc.lis", "doc.lis1"}) {
    SCOPED_TRACE(name);
    const std::string input = dir.File(name);
    WriteBytes(input, text);
    const ConsoleResult r =
        RunConsole({input, "/LIST", "/OUTPUT=" + (dir.path / "*.rtf").string()});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(Occurrences(r.err, "ERROR: Output file has same name as input file - " + input),
              1)
        << r.err;
    EXPECT_EQ(ReadAll(input), text);
    EXPECT_TRUE(fs::exists(dir.path / "doc.rtf"));
    fs::remove(input);
  }
}

// Each refused line of a policy file gives one message that names the line, and it says what
// happened: a file that includes itself is a loop, not a file that failed to open.
TEST(Kvlcons, PolicyFileRefusalsAreReportedOnceEach) {
  TempFolder dir("cons");
  const std::string input = dir.File("doc.txt");
  fs::copy_file(kFixture, input);
  const std::string self = dir.File("self.pol");
  WriteBytes(self, "Include file: self.pol\nPage Width: 72\nPage Width: 90\n"
                   "No colon on this line\nKeep it simple: maybe\nBogus key: 3\n");
  const ConsoleResult r = RunConsole({input, self});
  struct Expected {
    const char* text;
    int count;
  };
  const Expected kMessages[] = {
      {"** Policy file includes itself (an include loop), not read again: ", 1},
      {"Failed to open", 0},
      {"Line 3 of @ - POLICY: Ignoring repeated policy \\Page Width\\\n", 1},
      {"Page Width: 90", 0},
      {"Line 4 of @ - POLICY: Ignored - Missing colon in \"No colon on this line\"\n", 1},
      {"No colon on this line", 1},
      {"Line 5 of @ - ERROR: Don't understand policy value : maybe\n", 1},
      {"Keep it simple: maybe", 0},
      {"Line 6 of @ - POLICY: Ignored - \\Bogus key: 3\\\n", 1},
  };
  // A value it could not read was an error: the run did not do all it was asked.
  EXPECT_EQ(r.status, 1) << r.err;
  for (const Expected& e : kMessages) {
    SCOPED_TRACE(e.text);
    std::string text = e.text;
    if (const std::size_t file = text.find('@'); file != std::string::npos)
      text.replace(file, 1, self);
    EXPECT_EQ(Occurrences(r.err, text), e.count) << r.err;
  }
}

// A line the reader cannot take fails the run with an error that names the policy file and
// the line; the document is still converted with the rest of the file.
TEST(Kvlcons, PolicyFileNotUsedWholeFailsTheRunNamingTheLine) {
  TempFolder dir("cons");
  const std::string input = dir.File("doc.txt");
  fs::copy_file(kFixture, input);
  const std::string policy = dir.File("part.pol");
  WriteBytes(policy, "Page Width: 72\nBogus key: 3\n");
  const ConsoleResult r = RunConsole({input, policy});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(Occurrences(r.err, "Line 2 of " + policy + " - POLICY: Ignored - \\Bogus key: 3\\\n"), 1)
      << r.err;
  EXPECT_EQ(Occurrences(r.err, "ERROR: Policy file " + policy + " could not be used whole (Line 2 of " +
                                   policy + ")\n"),
            1)
      << r.err;
  EXPECT_TRUE(fs::exists(dir.File("doc.rtf")));
}

// The policy file a conversion writes (/CREATE_POLICY, the sample policy file) is read back
// whole, and a conversion with it gives the same document byte for byte (but the moment it
// was made), for every text of the fixtures: what the conversion worked out for the document
// (a simple file, the headings it looks for, the page width) and the fonts and document
// information nobody set are worked out again, not taken as set.
TEST(Kvlcons, CreatedPolicyFileGivesTheSameDocument) {
  TempFolder dir("cons");
  std::vector<std::string> inputs;
  const fs::path fixtures(KELVANE_FIXTURES_DIR);
  for (const auto& entry : fs::recursive_directory_iterator(fixtures)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".txt") continue;
    std::string name = fs::relative(entry.path(), fixtures).string();
    std::replace(name.begin(), name.end(), '/', '-');
    const std::string input = dir.File(name);
    fs::copy_file(entry.path(), input);
    inputs.push_back(input);
  }
  ASSERT_GT(inputs.size(), 100u);
  for (const std::string& input : inputs) {
    SCOPED_TRACE(input);
    const std::string stem = input.substr(0, input.size() - 4);
    const std::string policy = stem + ".pol";
    const std::string rtf = stem + ".rtf";
    const ConsoleResult created = RunConsole({input, "/CREATE_POLICY=" + policy});
    if (!fs::exists(rtf)) continue;  // a fixture no conversion takes (binary, not text)
    ASSERT_TRUE(fs::exists(policy)) << created.err;
    const std::string first = WithoutCreationTime(ReadAll(rtf));
    fs::remove(rtf);
    const ConsoleResult again = RunConsole({input, policy});
    EXPECT_EQ(again.status, created.status) << again.err;
    // Every line of the file is taken: the policy messages are those of the document's own
    // directives, as in the first run.
    EXPECT_EQ(Occurrences(again.err, "POLICY:"), Occurrences(created.err, "POLICY:"))
        << again.err;
    EXPECT_EQ(WithoutCreationTime(ReadAll(rtf)), first);
  }
}

// A policy file of many repeated lines: a few of its messages are shown, each naming its
// line, and one line counts the rest.
TEST(Kvlcons, RepeatedPolicyLinesGiveAFewMessagesAndACount) {
  TempFolder dir("cons");
  const std::string input = dir.File("doc.txt");
  fs::copy_file(kFixture, input);
  const std::string repeated = dir.File("repeated.pol");
  std::string lines;
  for (int i = 0; i < 10000; ++i)
    lines += "Page Width: 72\n";
  WriteBytes(repeated, lines);
  const ConsoleResult r = RunConsole({input, repeated});
  EXPECT_EQ(r.status, 0) << r.err;
  for (int line = 2; line < 2 + kShownOfAKind; ++line) {
    EXPECT_EQ(Occurrences(r.err, "Line " + std::to_string(line) + " of " + repeated +
                                     " - POLICY: Ignoring repeated policy \\Page Width\\\n"),
              1)
        << r.err;
  }
  EXPECT_EQ(Occurrences(r.err, "POLICY: Ignoring repeated policy"), kShownOfAKind) << r.err;
  EXPECT_EQ(Occurrences(r.err, "POLICY: " + std::to_string(9999 - kShownOfAKind) +
                                   " more messages like the one above were left out\n"),
            1)
      << r.err;
  EXPECT_LT(Occurrences(r.err, "\n"), 20) << r.err;
}

namespace {

// A document of count paragraphs of ordinary words.
std::string Paragraphs(int count) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += "Paragraph " + std::to_string(i) + " holds a sentence of ordinary words.\n\n";
  return text;
}

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer reserves far more address space than any limit a test could set, and
// ends the program where an allocation fails instead of reporting the failure.
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

// The address space this process holds, in bytes.
long long AddressSpaceInUse() {
  long long pages = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%lld", &pages) != 1)
      pages = 0;
    std::fclose(statm);
  }
  return pages * sysconf(_SC_PAGESIZE);
}

}  // namespace

// A document that cannot be written whole (the disk is full, the file grows past what the
// system allows) is reported with the system's reason, and nothing of it is left.
TEST(Kvlcons, AFailedWriteNamesTheSystemsReason) {
  TempFolder dir("cons");
  const std::string input = dir.File("big.txt");
  WriteBytes(input, Paragraphs(4000));
  const fs::path output = dir.path / "big.rtf";
  const std::vector<std::string> args = {input, "/OUTPUT=" + (dir.path / "*.rtf").string()};
  // The file size bound makes a write fail as a full disk does, once the signal it raises is
  // ignored.
  const BoundedRunResult run = RunBounded(
      [&args] {
        signal(SIGXFSZ, SIG_IGN);
        const ConsoleResult r = RunConsole(args);
        return std::to_string(r.status) + '\0' + r.err;
      },
      kBoundedCpuSeconds, 64 * 1024);
  ASSERT_TRUE(run.finished) << run.Describe();
  const std::size_t split = run.output.find('\0');
  ASSERT_NE(split, std::string::npos);
  const std::string err = run.output.substr(split + 1);
  EXPECT_NE(run.output.substr(0, split), "0") << err;
  EXPECT_EQ(Occurrences(err, "ERROR: Can't write file \"" + output.string() + "\": " +
                                 std::strerror(EFBIG) + "\n"),
            1)
      << err;
  EXPECT_FALSE(fs::exists(output));
  for (const auto& entry : fs::directory_iterator(dir.path))
    EXPECT_EQ(entry.path().filename().string().find("big.rtf"), std::string::npos) << entry.path();
}

// A run killed while it writes a document leaves no part of it under the document's name:
// no RTF where there was none, the earlier RTF where there was one. The run is killed once
// its document has begun, half-way through a large file.
TEST(Kvlcons, KilledRunLeavesNoPartOfADocument) {
  TempFolder dir("cons");
  const std::string input = dir.File("big.txt");
  WriteBytes(input, Paragraphs(40000));
  const fs::path output = dir.path / "big.rtf";
  const std::string pattern = "/OUTPUT=" + (dir.path / "*.rtf").string();
  for (const bool earlier : {false, true}) {
    SCOPED_TRACE(earlier ? "over an earlier RTF" : "no earlier RTF");
    if (earlier)
      WriteBytes(output.string(), "the RTF of an earlier run\n");
    const pid_t child = StartKvlcons({input, pattern}, [] {});
    ASSERT_GE(child, 0);
    // The document is written under a temporary name of its own until it is complete.
    int status = 0;
    bool killed = false;
    while (waitpid(child, &status, WNOHANG) == 0) {
      if (!OtherNames(dir.path, {"big.txt", "big.rtf"}).empty()) {
        killed = kill(child, SIGKILL) == 0;
        (void)waitpid(child, &status, 0);
        break;
      }
      usleep(1000);
    }
    ASSERT_TRUE(killed) << "the run ended before its document was seen being written";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    if (earlier)
      EXPECT_EQ(ReadAll(output), "the RTF of an earlier run\n");
    else
      EXPECT_FALSE(fs::exists(output));
    // Nothing can clean up after SIGKILL: the temporary file stays beside the output.
    for (const std::string& left : OtherNames(dir.path, {"big.txt", "big.rtf"}))
      fs::remove(dir.path / left);
  }
}

// A run ended by a signal it can catch (Ctrl-C, a hang-up, a termination request) removes the
// temporary files of the document and of the list files it was writing, and ends by that
// signal: the files of one conversion are put in place together or not at all, so the earlier
// RTF and both earlier list files stay as they were, never a mix of new and earlier files, and
// nothing else is left. The signal is sent while the output pass writes (the analysis pass's
// list file is complete and held, the document and its list file are being written).
TEST(Kvlcons, SignalledRunLeavesNoTemporaryFile) {
  TempFolder dir("cons");
  const std::string input = dir.File("big.txt");
  WriteBytes(input, Paragraphs(40000));
  const std::string earlier = "a file of an earlier run\n";
  const std::string pattern = "/OUTPUT=" + (dir.path / "*.rtf").string();
  const std::vector<std::string> kept = {"big.lis", "big.lis1", "big.rtf", "big.txt"};
  for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signalNumber));
    for (const char* name : {"big.lis", "big.lis1", "big.rtf"})
      WriteBytes(dir.File(name), earlier);
    const pid_t child = StartKvlcons({input, "/LIST", pattern}, [] {});
    ASSERT_GE(child, 0);
    int status = 0;
    bool sent = false;
    while (waitpid(child, &status, WNOHANG) == 0) {
      const bool outputPass = OtherNames(dir.path, kept).size() >= 3;
      if (outputPass) {
        sent = kill(child, signalNumber) == 0;
        (void)waitpid(child, &status, 0);
        break;
      }
      usleep(1000);
    }
    ASSERT_TRUE(sent) << "the run ended before its output pass was seen writing";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << status;
    EXPECT_EQ(FolderNames(dir.path), kept);
    for (const char* name : {"big.lis", "big.lis1", "big.rtf"})
      EXPECT_EQ(ReadAll(dir.path / name), earlier) << name;
  }
}

// The temporary files of a run are new files of their own: a symbolic link planted where a
// temporary file could be expected (an output's name followed by ".tmp-" and the process
// number) leads nowhere the run writes. The links are planted in the child, under its own
// process id, just before the program starts there.
TEST(Kvlcons, LinkPlantedAtATemporaryNameIsNotFollowed) {
  TempFolder dir("cons");
  const fs::path input = dir.path / "doc.txt";
  fs::copy_file(kFixture, input);
  const std::string victim = dir.File("victim.txt");
  const std::string victimText = "a file of the user's, outside the output folder\n";
  WriteBytes(victim, victimText);
  const fs::path out = dir.path / "out";
  fs::create_directories(out);
  const std::vector<std::string> outputs = {"doc.lis", "doc.lis1", "doc.rtf"};
  const pid_t child = StartKvlcons(
      {input.string(), "/LIST", "/OUTPUT=" + (out / "*.rtf").string()}, [&] {
        for (const std::string& name : outputs) {
          const std::string planted = (out / name).string() + ".tmp-" + std::to_string(getpid());
          (void)!symlink(victim.c_str(), planted.c_str());
        }
      });
  ASSERT_GE(child, 0);
  int status = 0;
  (void)waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(ReadAll(victim), victimText);
  EXPECT_EQ(ReadAll(out / "doc.rtf").rfind("{\\rtf1", 0), 0u);
  EXPECT_NE(ReadAll(out / "doc.lis1").find("Line Type codes"), std::string::npos);
  // The planted links are left as they were, and nothing else.
  std::vector<std::string> expected = outputs;
  for (const std::string& name : outputs)
    expected.push_back(name + ".tmp-" + std::to_string(child));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FolderNames(out), expected);
}

// Names as long as the file system allows (255 bytes) convert: the temporary file of each
// output has a short name of its own, whatever the output's name.
TEST(Kvlcons, LongestNamesConvert) {
  TempFolder dir("cons");
  const struct {
    int baseLength;
    bool list;  // ".lis1" makes the longest name of the run
  } kCases[] = {{250, true}, {251, false}};
  for (const auto& [baseLength, list] : kCases) {
    const std::string base(static_cast<std::size_t>(baseLength), 'n');
    SCOPED_TRACE(baseLength);
    const fs::path input = dir.path / (base + ".txt");
    fs::copy_file(kFixture, input);
    std::vector<std::string> args = {input.string(), "/OUTPUT=" + (dir.path / "*.rtf").string()};
    if (list)
      args.push_back("/LIST");
    const ConsoleResult r = RunConsole(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadAll(dir.path / (base + ".rtf")).rfind("{\\rtf1", 0), 0u);
    if (list) {
      EXPECT_NE(ReadAll(dir.path / (base + ".lis1")).find("Line Type codes"), std::string::npos);
      EXPECT_NE(ReadAll(dir.path / (base + ".lis")).find("Line Type codes"), std::string::npos);
    }
  }
}

// A list file that cannot be written whole (a file-size limit far below it, as a full disk
// would give) does not take the place of the list file of an earlier run, and the run says so.
// Run in a child process whose files may not grow past the limit (BoundedRun.h); the child
// ignores the signal of a file grown too large, so that the write fails instead of ending it.
TEST(Kvlcons, ListFileThatCannotBeWrittenWholeKeepsTheEarlierOne) {
  TempFolder dir("cons");
  const std::string input = dir.File("big.txt");
  WriteBytes(input, Paragraphs(2000));
  const std::string earlier = "the list of an earlier run\n";
  for (const char* list : {"big.lis1", "big.lis"})
    WriteBytes(dir.File(list), earlier);
  const std::vector<std::string> args = {input, "/LIST",
                                         "/OUTPUT=" + (dir.path / "*.rtf").string()};
  constexpr long long kLimit = 64 << 10;
  ASSERT_GT(static_cast<long long>(ReadAll(input).size()), kLimit);
  const BoundedRunResult run = RunBounded(
      [&args] {
        signal(SIGXFSZ, SIG_IGN);
        const ConsoleResult r = RunConsole(args);
        return std::to_string(r.status) + '\n' + r.err;
      },
      kBoundedCpuSeconds, kLimit);
  ASSERT_TRUE(run.finished) << run.Describe();
  EXPECT_NE(OutputLines(run, 1)[0], "0");
  EXPECT_NE(run.output.find("ERROR: Can't write file \"" + dir.File("big.lis1") + "\""),
            std::string::npos)
      << run.output;
  for (const char* list : {"big.lis1", "big.lis"})
    EXPECT_EQ(ReadAll(dir.path / list), earlier) << list;
  EXPECT_EQ(OtherNames(dir.path, {"big.lis", "big.lis1", "big.txt"}), std::vector<std::string>{});
}

// A file's own name is taken as given: brackets, question marks, percent signs, stars, quotes
// and apostrophes are characters of the name, not a pattern or a list, and the RTF bears the
// name once. (A name that no file bears is still a pattern: WildcardFileList's tests.)
TEST(Kvlcons, FileNamesAreTakenAsGiven) {
  TempFolder dir("cons");
  const std::vector<std::string> kNames = {"a[1].txt", "a?b.txt", "50%.txt", "a*b.txt",
                                           "it's \"quoted\".txt", "say\"hi\".txt",
                                           "back\\slash.txt"};
  for (const std::string& name : kNames)
    fs::copy_file(kFixture, dir.path / name);
  // What "a*b.txt" would match as a pattern.
  fs::copy_file(kFixture, dir.path / "axb.txt");
  int run = 0;
  for (const std::string& name : kNames) {
    SCOPED_TRACE(name);
    const fs::path out = dir.path / ("out" + std::to_string(++run));
    const ConsoleResult r =
        RunConsole({(dir.path / name).string(), "/OUTPUT=" + (out / "*.rtf").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(FolderNames(out), std::vector<std::string>{fs::path(name).stem().string() + ".rtf"});
  }
  // Two names with quotes in one run stay two names.
  const fs::path out = dir.path / "both";
  const ConsoleResult r = RunConsole({(dir.path / kNames[4]).string(),
                                      (dir.path / kNames[5]).string(),
                                      "/OUTPUT=" + (out / "*.rtf").string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(FolderNames(out), (std::vector<std::string>{"it's \"quoted\".rtf", "say\"hi\".rtf"}));
}

// A file that a policy names (link dictionary, styles, definitions) is read only when it is an
// ordinary file of a size settings may have: a device that never ends, one that floods, a pipe,
// a huge file and a file of the system whose reported size (none) is not what it holds are
// each refused in a message naming the file and why, and the document is converted. Run in a child process bounded in processor time and file size (BoundedRun.h),
// where a thread keeps writing to the pipe: a reader of the device or the pipe ends the child
// instead of hanging the test.
TEST(Kvlcons, FilesNamedByAPolicyMustBeOrdinaryFiles) {
  TempFolder dir("cons");
  const fs::path input = dir.path / "doc.txt";
  fs::copy_file(kFixture, input);
  const std::string pipe = dir.File("pipe.txt");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string huge = dir.File("huge.txt");
  std::ofstream(huge).close();
  fs::resize_file(huge, 17 << 20);  // sparse: it takes no room
  const struct {
    const char* key;
    const char* message;
  } kKeys[] = {
      {"Link Dictionary file", "** Failed to open Link Dictionary file "},
      {"Style file", "** Failed to open styles file "},
      {"Definitions file", "ERROR: Failed to open definitions file "},
  };
  const struct {
    std::string name;
    const char* why;
  } kFiles[] = {
      {"/dev/zero", " - not a regular file"},
      {"/dev/urandom", " - not a regular file"},
      {pipe, " - not a regular file"},
      {huge, " - larger than 16 MB"},
      // A file of the system that reports no size and holds far more: refused as what it is,
      // before a byte is read.
      {"/proc/self/pagemap", " - a file of the system (/proc, /sys)"},
  };
  const std::string policy = dir.File("named.pol");
  for (const auto& [key, message] : kKeys) {
    for (const auto& [name, why] : kFiles) {
      SCOPED_TRACE(std::string(key) + ": " + name);
      WriteBytes(policy, std::string(key) + ": " + name + "\n");
      fs::remove(dir.path / "doc.rtf");
      std::string ended;
      const ConsoleResult r = RunConsoleBounded(
          {input.string(), policy, "/OUTPUT=" + (dir.path / "*.rtf").string()}, ended, [&pipe] {
            std::thread([pipe] {
              const int end = open(pipe.c_str(), O_WRONLY);
              while (end >= 0 && write(end, "x\n", 2) == 2) {
              }
            }).detach();
          });
      ASSERT_EQ(ended, "finished");
      EXPECT_NE(r.err.find(message + name + why), std::string::npos) << r.err;
      EXPECT_LT(r.err.size(), 4096u);
      EXPECT_EQ(ReadAll(dir.path / "doc.rtf").rfind("{\\rtf1", 0), 0u);
    }
  }
}

// What kvlcons, started with args under an address space of limit bytes, said on its standard
// error, with its exit status (128 and the signal when one ended it).
static ConsoleResult RunKvlconsWithin(long long limit, const std::vector<std::string>& args,
                                      const std::string& errors) {
  const pid_t child = StartKvlcons(args, [&] {
    const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(err, 2);
    const rlimit room{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
    if (setrlimit(RLIMIT_AS, &room) != 0)
      _exit(126);
  });
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return {code, "", ReadAll(errors)};
}

// Memory that runs out at any point of the start-up is reported and the program exits with
// status 1: it never ends on an abort ("terminate called"), even where the memory left cannot
// hold the exception that says memory ran out. The address space is raised step by step
// from where the program cannot even be loaded to where it converts its file.
TEST(Kvlcons, MemoryThatRunsOutAtStartUpIsReported) {
  if (kAddressSanitizer)
    GTEST_SKIP() << "the address sanitizer's build cannot run out of memory gracefully";
  TempFolder dir("cons-memory");
  const std::string input = dir.File("doc.txt");
  fs::copy_file(kFixture, input);
  const std::vector<std::string> args = {input, "/OUTPUT=" + (dir.path / "*.rtf").string()};
  const std::string errors = dir.File("errors.txt");
  constexpr long long kCoarse = 256 << 10;
  constexpr long long kFine = 16 << 10;
  // Below some space the program is not even loaded: the loader exits with 127, or ends
  // with SIGSEGV.
  const auto notLoaded = [](int status) { return status == 127 || status == 128 + SIGSEGV; };
  long long limit = 1 << 20;
  while (limit < (1LL << 30) && notLoaded(RunKvlconsWithin(limit + kCoarse, args, errors).status))
    limit += kCoarse;
  int outOfMemory = 0;
  bool loaded = false;
  for (; limit < (1LL << 30); limit += kFine) {
    const ConsoleResult r = RunKvlconsWithin(limit, args, errors);
    SCOPED_TRACE(std::to_string(limit) + " bytes: " + r.err);
    EXPECT_EQ(r.err.find("terminate called"), std::string::npos);
    if (!loaded && notLoaded(r.status))
      continue;
    loaded = true;
    if (r.status == 0)
      break;
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("ERROR: out of memory"), std::string::npos);
    ++outOfMemory;
  }
  EXPECT_GT(outOfMemory, 0) << "no space was found in which the program ran out of memory";
  EXPECT_EQ(ReadAll(dir.path / "doc.rtf").rfind("{\\rtf1", 0), 0u);
}

// Memory that runs out while a file is converted fails that file alone: it is reported, its
// earlier RTF stays as it was, and the next file is converted. Run in a child process whose
// address space is limited to far less than the first file's conversion takes.
TEST(Kvlcons, OutOfMemoryFailsTheFileAndTheRunGoesOn) {
  if (kAddressSanitizer)
    GTEST_SKIP() << "the address sanitizer's build cannot run out of memory gracefully";
  TempFolder dir("cons");
  // A long table of the user's own rows: the writer holds it whole until its end, since the
  // table's last directives may still change its form.
  std::string table = "A table\n\n$_$_BEGIN_USER_TABLE\n";
  for (int i = 0; i < 100000; ++i) {
    table += "$_$_NEW_ROW\n$_$_NEW_CELL\nLine of text number " + std::to_string(i) +
             "\n$_$_NEW_CELL\nin little endian\n";
  }
  table += "$_$_END_USER_TABLE\n";
  const std::string large = dir.File("large.txt");
  WriteBytes(large, table);
  const std::string small = dir.File("small.txt");
  fs::copy_file(kFixture, small);
  const std::string earlier = "the RTF of an earlier run\n";
  WriteBytes(dir.File("large.rtf"), earlier);
  const std::vector<std::string> args = {large, small,
                                         "/OUTPUT=" + (dir.path / "*.rtf").string()};
  constexpr long long kRoom = 48LL << 20;
  const BoundedRunResult run = RunBounded(
      [&args] {
        const rlimit room{static_cast<rlim_t>(AddressSpaceInUse() + kRoom), RLIM_INFINITY};
        if (setrlimit(RLIMIT_AS, &room) != 0)
          return std::string("no limit");
        const ConsoleResult r = RunConsole(args);
        return std::to_string(r.status) + '\n' + r.err;
      },
      60, 64LL << 20);
  ASSERT_TRUE(run.finished) << run.Describe();
  EXPECT_EQ(OutputLines(run, 1)[0], "1") << run.output;
  EXPECT_NE(run.output.find("ERROR: out of memory converting " + large), std::string::npos)
      << run.output;
  EXPECT_EQ(ReadAll(dir.path / "large.rtf"), earlier);
  const std::string rtf = ReadAll(dir.path / "small.rtf");
  EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
  EXPECT_TRUE(IsBalancedRtf(rtf));
  EXPECT_EQ(OtherNames(dir.path, {"large.rtf", "large.txt", "small.rtf", "small.txt"}),
            std::vector<std::string>{});
}

// How the kvlcons program ended in a child process whose address space was limited.
struct LimitedRun {
  int signal = 0;   // the signal that ended it; 0 when it exited
  int status = -1;  // its exit status
  std::string err;
};

// Runs the kvlcons program with args, its address space limited to room bytes; its standard
// output and error go to files in folder.
LimitedRun RunKvlconsWithin(long long room, const std::vector<std::string>& args,
                            const TempFolder& folder) {
  // Everything the child needs is made before the fork: between it and the exec only calls
  // that allocate nothing are made.
  const std::string program = KELVANE_KVLCONS;
  std::vector<char*> argv = {const_cast<char*>(program.c_str())};
  for (const std::string& arg : args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const std::string outName = folder.File("limited-out.txt");
  const std::string errName = folder.File("limited-err.txt");
  const rlimit limit{static_cast<rlim_t>(room), static_cast<rlim_t>(room)};
  const pid_t child = fork();
  if (child == 0) {
    const int out = open(outName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
        setrlimit(RLIMIT_AS, &limit) != 0)
      _exit(125);
    execv(argv[0], argv.data());
    _exit(125);
  }
  LimitedRun run;
  int raw = 0;
  if (child < 0 || waitpid(child, &raw, 0) != child)
    return run;
  if (WIFSIGNALED(raw))
    run.signal = WTERMSIG(raw);
  else if (WIFEXITED(raw))
    run.status = WEXITSTATUS(raw);
  run.err = ReadBytes(errName);
  return run;
}

// However little memory there is, once the program has started it ends by itself: memory that
// runs out while a policy file is read, the run is set up or a file is converted is reported
// as "ERROR: out of memory" with exit status 1, never a crash or an abort, and the earlier RTF
// stays whole or the new one is complete. The real program is run at every limit of address
// space from well below the room a conversion needs up to that room.
TEST(Kvlcons, EveryLimitOfMemoryEndsTheRunWithAMessage) {
  if (kAddressSanitizer)
    GTEST_SKIP() << "the address sanitizer's build cannot run out of memory gracefully";
  TempFolder dir("cons-limits");
  const std::string input = dir.File("doc.txt");
  fs::copy_file(kFixture, input);
  const std::string policy = dir.File("doc.pol");
  WriteBytes(policy, "! the user's policies\nPage Width: 80\n");
  const std::string earlier = "the RTF of an earlier run\n";
  const fs::path rtf = dir.path / "out.rtf";
  const std::vector<std::string> args = {input, policy, "/OUTPUT=" + rtf.string()};
  // The least room, to 8 KB, in which the conversion succeeds.
  const auto succeeds = [&](long long room) {
    return RunKvlconsWithin(room, args, dir).status == 0;
  };
  long long enough = 8LL << 20;
  while (!succeeds(enough)) {
    ASSERT_LT(enough, 4LL << 30) << "no room of address space lets the conversion succeed";
    enough *= 2;
  }
  long long short_of = enough / 2;
  while (enough - short_of > (8 << 10)) {
    const long long middle = short_of + (enough - short_of) / 2;
    (succeeds(middle) ? enough : short_of) = middle;
  }
  // Below the window the program cannot even start or throw (the loader, the C++ runtime).
  constexpr long long kWindow = 2LL << 20;
  int failures = 0;
  for (long long room = enough - kWindow; room <= enough; room += 8 << 10) {
    SCOPED_TRACE("address space of " + std::to_string(room >> 10) + " KB");
    WriteBytes(rtf.string(), earlier);
    const LimitedRun run = RunKvlconsWithin(room, args, dir);
    ASSERT_EQ(run.signal, 0) << run.err;
    ASSERT_TRUE(run.status == 0 || run.status == 1) << run.status << "\n" << run.err;
    const std::string written = ReadAll(rtf);
    const bool complete = written.rfind("{\\rtf1", 0) == 0 && IsBalancedRtf(written);
    if (run.status == 0) {
      EXPECT_TRUE(complete) << written;
      continue;
    }
    ++failures;
    EXPECT_NE(run.err.find("ERROR: out of memory"), std::string::npos) << run.err;
    EXPECT_TRUE(written == earlier || complete) << written;
  }
  EXPECT_GT(failures, 0) << "no limit of the window ran out of memory";
  EXPECT_EQ(OtherNames(dir.path, {"doc.txt", "doc.pol", "out.rtf", "limited-out.txt",
                                  "limited-err.txt"}),
            std::vector<std::string>{});
}

// No output of a run takes the place of a file the run reads, whatever writes it (the help
// project and contents files a directive of the document asks for, the run log, the policy
// file written on request) and whatever name leads there (the file's own name, a link): the
// file stays byte for byte as it was, the run says so and fails.
TEST(Kvlcons, NoOutputReplacesAFileTheRunReads) {
  const std::string helpDirective = "$_$_CHANGE_POLICY Make Windows Help source file : Yes\n";
  const std::string text = helpDirective + ReadAll(kFixture);
  const std::string policyText = "! the user's own policies, with comments\nPage Width: 80\n";
  const struct {
    const char* what;
    const char* input;  // the document's name
    const char* link;   // a link of this name to the document, when not empty
    std::vector<std::string> args;
  } kCases[] = {
      {"an input named like the help project", "doc.hpj", "", {}},
      {"an input named like the help contents", "doc.cnt", "", {}},
      {"a link at the help project's name", "doc.txt", "doc.hpj", {}},
      {"the log named like the input", "doc.log", "", {"/LOG=<dir>doc.log"}},
      {"the log at a link to the input", "doc.txt", "run.log", {"/LOG=<dir>run.log"}},
      {"a policy file written over the one read", "doc.txt", "",
       {"<dir>doc.pol", "/CREATE_POLICY"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    TempFolder dir("cons");
    const std::string input = dir.File(c.input);
    WriteBytes(input, text);
    WriteBytes(dir.File("doc.pol"), policyText);
    if (*c.link != '\0')
      fs::create_symlink(input, dir.path / c.link);
    std::vector<std::string> args = {input, "/OUTPUT=" + (dir.path / "*.rtf").string()};
    for (std::string arg : c.args) {
      const std::size_t at = arg.find("<dir>");
      if (at != std::string::npos)
        arg.replace(at, 5, dir.path.string() + "/");
      args.push_back(arg);
    }
    std::string ended;
    const ConsoleResult r = RunConsoleBounded(args, ended);
    EXPECT_EQ(ended, "finished");
    EXPECT_NE(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("it is a file this run reads"), std::string::npos) << r.err;
    EXPECT_TRUE(ReadAll(input) == text) << "the input was written over";
    EXPECT_TRUE(ReadAll(dir.path / "doc.pol") == policyText) << "the policy file was written over";
    if (*c.link != '\0') {
      EXPECT_TRUE(fs::is_symlink(dir.path / c.link));
    }
    EXPECT_EQ(ReadAll(dir.path / "doc.rtf").rfind("{\\rtf1", 0), 0u) << "the document is kept";
  }
}

// A symbolic link planted at an output's name cannot send the output elsewhere: the link is
// replaced by the new file, and the file it led to (outside the output folder) stays as it
// was. A file replaced leaves none of its set-user-id, set-group-id or sticky bits to the new
// one.
TEST(Kvlcons, ALinkAtAnOutputNameIsReplacedAndNoNewFileCarriesSetIdBits) {
  TempFolder dir("cons");
  const fs::path input = dir.path / "doc.txt";
  fs::copy_file(kFixture, input);
  const std::string victim = dir.File("victim.txt");
  const std::string victimText = "a file of the user's, outside the output folder\n";
  WriteBytes(victim, victimText);
  const fs::path out = dir.path / "out";
  fs::create_directories(out);
  fs::create_symlink(victim, out / "doc.rtf");
  fs::create_symlink(victim, out / "doc.lis");
  WriteBytes((out / "doc.lis1").string(), "an earlier list\n");
  ASSERT_EQ(chmod((out / "doc.lis1").c_str(), 07755), 0);
  const ConsoleResult r =
      RunConsole({input.string(), "/LIST", "/OUTPUT=" + (out / "*.rtf").string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadAll(victim), victimText);
  for (const char* name : {"doc.rtf", "doc.lis", "doc.lis1"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(fs::is_symlink(out / name));
    struct stat info {};
    ASSERT_EQ(stat((out / name).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07000, 0u);
  }
  EXPECT_EQ(ReadAll(out / "doc.rtf").rfind("{\\rtf1", 0), 0u);
  EXPECT_NE(ReadAll(out / "doc.lis1").find("Line Type codes"), std::string::npos);
}

// UTF-16 text without a byte-order mark, in either byte order, converts exactly like the same
// text with its mark: every character arrives, and no NUL padding is reported.
TEST(Kvlcons, Utf16WithoutAMarkConvertsLikeTheSameTextWithOne) {
  const std::vector<int> units = {'P', 'r', 'i', 'c', 'e', ':', ' ', '5', ' ', 0x20AC, '\r', '\n',
                                  '\r', '\n', 0x041F, 0x0440, 0x0438, 0x0432, 0x0435, 0x0442, ' ',
                                  'w', 'o', 'r', 'l', 'd', '.', '\r', '\n'};
  for (const bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
    std::string rtf[2];
    for (const bool mark : {true, false}) {
      TempFolder dir(mark ? "marked" : "unmarked");
      std::string bytes;
      for (const int u : mark ? std::vector<int>{0xFEFF} : std::vector<int>{})
        bytes += bigEndian ? std::string{char(u >> 8), char(u & 0xFF)}
                           : std::string{char(u & 0xFF), char(u >> 8)};
      for (const int u : units)
        bytes += bigEndian ? std::string{char(u >> 8), char(u & 0xFF)}
                           : std::string{char(u & 0xFF), char(u >> 8)};
      WriteBytes(dir.File("doc.txt"), bytes);
      const ConsoleResult r = RunConsole({dir.File("doc.txt")});
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.err.find("NUL"), std::string::npos) << r.err;
      rtf[mark ? 0 : 1] = ReadAll(dir.path / "doc.rtf");
    }
    EXPECT_EQ(rtf[1], rtf[0]);
    EXPECT_NE(rtf[0].find("world"), std::string::npos);
  }
}

// UTF-16 without a mark in a script whose text has few NUL bytes (Chinese, Russian, Greek)
// converts like the same text with its mark, in either byte order, with no word about NUL
// bytes. A file whose characters read as UTF-16 of no byte order that can be told is refused
// with a message that says it may be UTF-16 without a mark, and no RTF is written.
TEST(Kvlcons, Utf16OfAnyScriptWithoutAMarkConvertsLikeTheSameTextWithOne) {
  const auto convert = [](const std::string& bytes, const std::string& folder) {
    TempFolder dir(folder);
    WriteBytes(dir.File("doc.txt"), bytes);
    const ConsoleResult r = RunConsole({dir.File("doc.txt")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("NUL"), std::string::npos) << r.err;
    return ReadAll(dir.path / "doc.rtf");
  };
  for (const ScriptText& text : kScriptTexts) {
    for (const bool bigEndian : {false, true}) {
      SCOPED_TRACE(std::string(text.script) + (bigEndian ? " big-endian" : " little-endian"));
      const std::string marked = convert(Utf16Bytes(text.text, bigEndian, true), "marked");
      EXPECT_EQ(convert(Utf16Bytes(text.text, bigEndian, false), "unmarked"), marked);
      EXPECT_NE(marked.find(text.firstCharacterRtf), std::string::npos) << marked;
      EXPECT_NE(marked.find("Unicode"), std::string::npos) << marked;
    }
  }
  TempFolder dir("undecided");
  const std::string input = dir.File("doc.txt");
  // Chinese characters whose two bytes are alike read the same in either byte order.
  const std::string oneLine =
      Utf16Bytes(u"\x8080\x8A8A \x9090\x9999 \x8B8B\x8C8C", false, false);
  WriteBytes(input, oneLine);
  const ConsoleResult r = RunConsole({input});
  EXPECT_NE(r.status, 0);
  EXPECT_EQ(Occurrences(r.err, "ERROR: File may be UTF-16 without a byte-order mark (its "
                               "characters read as UTF-16, but its first " +
                                   std::to_string(oneLine.size()) +
                                   " bytes hold no UTF-16 line end), not converted (save it "
                                   "with a byte-order mark): " + input),
            1)
      << r.err;
  EXPECT_FALSE(fs::exists(dir.path / "doc.rtf"));
}

// A text is read as it was written: plain text or UTF-8 with a few stray NUL bytes as bytes
// (the NULs left out with a warning), whatever its units would read as UTF-16, and one line of
// Chinese in UTF-16 without a mark or a line end as UTF-16.
TEST(Kvlcons, TextWithStrayNulBytesIsReadAsWritten) {
  const fs::path fixtures = fs::path(KELVANE_FIXTURES_DIR) / "text";
  const fs::path faults = fs::path(KELVANE_CORPUS_DIR) / "faults-3";
  struct Case {
    fs::path input;
    const char* expected;  // in the RTF
    bool nulsLeftOut;      // else read as UTF-16
  };
  std::vector<Case> cases = {
      {fixtures / "ascii-stray-nuls.txt", "Second line of the note.", true},
      {fixtures / "utf8-bom-stray-nuls.txt", "\\u2949", true},
      {fixtures / "utf16le-one-line-no-mark.txt", "\\u26159?\\u19968?", false},
  };
  if (fs::is_directory(faults)) {
    cases.push_back({faults / "ascii-with-stray-nuls.txt", "Some text after it.", true});
    cases.push_back({faults / "underscores-two-nuls.txt", "JJJJ", true});
    cases.push_back({faults / "utf8-mark-two-nuls.txt", "\\u2949", true});
  }
  TempFolder dir("strays");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input.string());
    const ConsoleResult r =
        RunConsole({c.input.string(), "/OUTPUT=" + (dir.path / "*.rtf").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("UTF-16"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("is UNICODE") == std::string::npos, c.nulsLeftOut) << r.err;
    EXPECT_EQ(r.err.find("NUL byte") != std::string::npos, c.nulsLeftOut) << r.err;
    const std::string rtf = ReadAll(dir.path / (c.input.stem().string() + ".rtf"));
    EXPECT_NE(rtf.find(c.expected), std::string::npos) << rtf;
  }
  if (!fs::is_directory(faults))
    GTEST_SKIP() << "checked the fixtures only: no corpus at " << faults;
}

// Two inputs whose outputs take one name (the same name in two folders sent to one output
// folder; "doc.txt" and "doc.asc" side by side): the later input is refused with an error
// naming both, the run fails, and the first input's RTF stays.
TEST(Kvlcons, TwoInputsForOneOutputNameFailTheRunAndKeepTheFirstRtf) {
  TempFolder dir("cons");
  for (const char* folder : {"x", "y", "out"})
    fs::create_directories(dir.path / folder);
  WriteBytes(dir.File("x/doc.txt"), "Apples from the first folder.\n");
  WriteBytes(dir.File("y/doc.txt"), "Pears from the second folder.\n");
  WriteBytes(dir.File("doc.asc"), "Plums beside the first.\n");
  const struct {
    std::vector<std::string> inputs;
    const char* output;  // pattern under dir
    const char* rtf;
  } kCases[] = {
      {{"x/doc.txt", "y/doc.txt"}, "out/*.rtf", "out/doc.rtf"},
      {{"x/doc.txt", "x/doc.asc"}, "x/*.rtf", "x/doc.rtf"},
  };
  fs::copy_file(dir.File("doc.asc"), dir.File("x/doc.asc"));
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.rtf);
    const ConsoleResult r = RunConsole({dir.File(c.inputs[0]), dir.File(c.inputs[1]),
                                        "/OUTPUT=" + dir.File(c.output)});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(Occurrences(r.err, "ERROR: Not converted: " + dir.File(c.inputs[1]) +
                                     " would replace " + dir.File(c.rtf) + ", written from " +
                                     dir.File(c.inputs[0]) + " in this run"),
              1)
        << r.err;
    EXPECT_EQ(Occurrences(r.out, "Generating RTF file"), 1) << r.out;
    const std::string rtf = ReadAll(dir.path / c.rtf);
    EXPECT_NE(rtf.find("Apples"), std::string::npos);
    for (const char* later : {"Pears", "Plums"})
      EXPECT_EQ(rtf.find(later), std::string::npos) << later;
  }
}

// Whatever the user named or set that the run could not use is an error: the run goes on,
// keeps the RTF and exits non-zero. Each is reported once, however many files the run has.
TEST(Kvlcons, AnythingNamedThatCannotBeUsedFailsTheRunAndKeepsTheRtf) {
  const struct {
    const char* line;
    const char* message;
  } kCases[] = {
      {"Definitions file: nosuch.def", "ERROR: Failed to open definitions file"},
      {"Style file: nosuch.sty", "** Failed to open styles file"},
      {"Link Dictionary file: nosuch.dic", "** Failed to open Link Dictionary file"},
      {"Text command file: nosuch.cmd", "** Failed to open text Command file"},
      {"Include file: nosuch.pol", "** Failed to open policy include file"},
      {"Switch to file: nosuch.pol", "** Failed to open policy file to switch to"},
      {"Page Width: banana", "ERROR: Don't understand policy value : banana"},
      {"Expect numbered headings: maybe", "ERROR: Don't understand policy value : maybe"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    TempFolder dir("cons");
    WriteBytes(dir.File("run.pol"), std::string(c.line) + "\n");
    fs::copy_file(kFixture, dir.path / "a.txt");
    fs::copy_file(kFixture, dir.path / "b.txt");
    const ConsoleResult r =
        RunConsole({dir.File("a.txt"), dir.File("b.txt"), dir.File("run.pol")});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(Occurrences(r.err, c.message), 1) << r.err;
    for (const char* rtf : {"a.rtf", "b.rtf"})
      EXPECT_EQ(ReadAll(dir.path / rtf).rfind("{\\rtf1", 0), 0u) << rtf;
  }
}

// Mistakes of the command line and of its names are reported once, plainly: an empty input,
// a name given to /LIST (the list files are named after each input), an output that names a
// device or lies among the devices.
TEST(Kvlcons, InputsAndOutputsThatCannotBeUsedAreReportedOnce) {
  TempFolder dir("cons");
  WriteBytes(dir.File("empty.txt"), "");
  fs::copy_file(kFixture, dir.path / "doc.txt");
  const struct {
    std::vector<std::string> args;
    const char* message;
    const char* absent;  // a message that must not come with it
  } kCases[] = {
      {{dir.File("empty.txt")}, "ERROR: File is empty ", "WARNING: File is empty"},
      {{dir.File("doc.txt"), "/LIST=mine.lis"},
       "Qualifier /LIST takes no value - /LIST=mine.lis",
       ""},
      {{dir.File("doc.txt"), "/OUTPUT=/dev/null"},
       "ERROR: Output name names a device, not a file: /dev/null", ""},
      {{dir.File("doc.txt"), "/OUTPUT=/dev/*.rtf"},
       "ERROR: Output name names a device, not a file: /dev/*.rtf", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.message);
    const ConsoleResult r = RunConsole(c.args);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(Occurrences(r.err + r.out, c.message), 1) << r.err << r.out;
    if (*c.absent != '\0') {
      EXPECT_EQ(r.err.find(c.absent), std::string::npos) << r.err;
    }
  }
  EXPECT_FALSE(fs::exists("/dev/null.rtf"));
  EXPECT_FALSE(fs::exists(dir.path / "mine.lis"));
}

// An empty argument names no file: it is reported once, as the desktop program reports it,
// the files the other arguments name are converted, and the run exits non-zero.
TEST(Kvlcons, AnEmptyArgumentIsReportedAndTheOtherFilesConvert) {
  TempFolder dir("cons");
  fs::copy_file(kFixture, dir.path / "doc.txt");
  const std::string kEmpty = "ERROR: An empty argument names no file: it was left out";
  const ConsoleResult both = RunConsole({dir.File("doc.txt"), "", ""});
  EXPECT_EQ(both.status, 1) << both.err;
  EXPECT_EQ(Occurrences(both.err, kEmpty), 1) << both.err;
  EXPECT_EQ(ReadAll(dir.path / "doc.rtf").rfind("{\\rtf1", 0), 0u);
  const ConsoleResult alone = RunConsole({""});
  EXPECT_EQ(alone.status, 1) << alone.err;
  EXPECT_EQ(Occurrences(alone.err, kEmpty), 1) << alone.err;
}

// Names that hold one double quote each, unpaired, are names like any other.
TEST(Kvlcons, NamesWithAnUnpairedQuoteConvert) {
  TempFolder dir("cons");
  for (const char* name : {"a\"b", "c\"d"})
    fs::copy_file(kFixture, dir.path / (std::string(name) + ".txt"));
  // As two words, and as one word that lists both.
  for (const bool oneWord : {false, true}) {
    SCOPED_TRACE(oneWord ? "one word" : "two words");
    for (const char* rtf : {"a\"b.rtf", "c\"d.rtf"})
      fs::remove(dir.path / rtf);
    const std::vector<std::string> args =
        oneWord ? std::vector<std::string>{dir.File("a\"b.txt") + " " + dir.File("c\"d.txt")}
                : std::vector<std::string>{dir.File("a\"b.txt"), dir.File("c\"d.txt")};
    const ConsoleResult r = RunConsole(args);
    EXPECT_EQ(r.status, 0) << r.err;
    for (const char* name : {"a\"b.rtf", "c\"d.rtf"})
      EXPECT_EQ(ReadAll(dir.path / name).rfind("{\\rtf1", 0), 0u) << name;
  }
}

// Started with its standard descriptors closed, the program writes its messages nowhere
// rather than into a file that took their descriptor: the document and its list files hold
// no message, and the input is unchanged.
TEST(Kvlcons, MessagesNeverReachAFileThatTookAStandardDescriptor) {
  TempFolder dir("cons");
  const fs::path input = dir.path / "doc.txt";
  // The output pass says something about its third line while the document is open.
  WriteBytes(input.string(), "Title\n\nMail to HOSTMASTER@SRI- about it.\n");
  const std::string inputText = ReadAll(input);
  const std::vector<std::vector<int>> kClosed = {{1, 2}, {0, 1, 2}, {2}};
  for (const std::vector<int>& closed : kClosed) {
    SCOPED_TRACE(closed.size());
    const pid_t child = StartKvlcons(
        {input.string(), "/LIST", "/OUTPUT=" + (dir.path / "*.rtf").string()}, [&closed] {
          for (const int descriptor : closed)
            close(descriptor);
        });
    ASSERT_GE(child, 0);
    int status = 0;
    (void)waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(ReadAll(input), inputText);
    EXPECT_EQ(ReadAll(dir.path / "doc.rtf").rfind("{\\rtf1", 0), 0u);
    for (const char* output : {"doc.rtf", "doc.lis1", "doc.lis"}) {
      const std::string text = ReadAll(dir.path / output);
      for (const char* message : {"Processing", "Generating", "Pass ----", "- INFO:"})
        EXPECT_EQ(text.find(message), std::string::npos) << output << ": " << message;
    }
  }
}

// An output qualifier that names a device, a pipe or a link to a device is refused before
// anything is converted: the run fails naming it, writes nothing, and the link stays a link.
// (Names inside the folder of devices are refused by the same check: FileSystem_test.)
TEST(Kvlcons, NoOutputQualifierWritesADevice) {
  TempFolder dir("cons");
  const std::string input = dir.File("doc.txt");
  fs::copy_file(kFixture, input);
  const std::string pipe = dir.File("pipe");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string link = dir.File("to-null");
  fs::create_symlink("/dev/null", link);
  const std::vector<std::string> kNames = {"doc.txt", "pipe", "to-null"};
  const struct {
    const char* qualifier;
    const char* message;
  } kCases[] = {
      {"/LOG=", "ERROR: A log file cannot go to a device: "},
      {"/CREATE_POLICY=", "ERROR: A policy file cannot go to a device: "},
      {"/OUTPUT=", "ERROR: Output name names a device, not a file: "},
  };
  for (const auto& c : kCases) {
    for (const std::string& device : {pipe, link}) {
      SCOPED_TRACE(c.qualifier + device);
      const ConsoleResult r = RunConsole({input, c.qualifier + device});
      EXPECT_NE(r.status, 0);
      EXPECT_EQ(Occurrences(r.err, c.message + device + "\n"), 1) << r.err;
      EXPECT_EQ(FolderNames(dir.path), kNames);
      EXPECT_TRUE(fs::is_symlink(link));
    }
  }
}

// No file of a run goes among the devices, whatever the name leads to: the system's link
// "/dev/stderr" while it leads to a regular file, and a file named inside /dev by a policy
// file rather than on the command line. Each run is made in a child process with a folder of
// its own standing at /dev (PrivateDevices.h), so that a check that fails writes there.
TEST(Kvlcons, NoFileOfARunGoesAmongTheDevices) {
  TempFolder dir("cons-devices");
  const std::string input = dir.File("doc.txt");
  fs::copy_file(kFixture, input);
  const std::string stream = dir.File("stream.txt");
  WriteBytes(stream, "what the stream held\n");
  const std::string policy = dir.File("out.pol");
  WriteBytes(policy, "Output policy file: Yes\nOutput policy filename: /dev/kelvane-x.pol\n");
  const struct {
    std::vector<std::string> args;
    const char* message;
  } kCases[] = {
      {{input, "/LOG=/dev/stderr"}, "ERROR: A log file cannot go to a device: /dev/stderr\n"},
      {{input, "/OUTPUT=/dev/stderr"},
       "ERROR: Output name names a device, not a file: /dev/stderr\n"},
      {{input, policy}, "/dev/kelvane-x.pol"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.args.back());
    const BoundedRunResult run = RunBounded([&] {
      if (!EnterPrivateDevices())
        return std::string("unavailable");
      fs::create_symlink(stream, "/dev/stderr");
      const ConsoleResult r = RunConsole(c.args);
      std::string names;
      for (const fs::directory_entry& entry : fs::directory_iterator("/dev"))
        names += entry.path().filename().string() + (entry.is_symlink() ? "@ " : " ");
      return std::to_string(r.status) + "\n" + names + "\n" + r.err;
    });
    if (run.output == "unavailable")
      GTEST_SKIP() << "no private view of /dev for this process";
    ASSERT_TRUE(run.finished) << run.Describe();
    const std::vector<std::string> lines = OutputLines(run, 2);
    EXPECT_EQ(lines[0], "1") << run.output;
    EXPECT_EQ(lines[1], "stderr@ ") << "the devices hold only the link they held";
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    EXPECT_EQ(ReadAll(stream), "what the stream held\n");
  }
}

// Every input the command line names is a file of the run from the start: an earlier
// conversion may not replace a later input before it is read.
TEST(Kvlcons, AnInputNamedLaterIsNeverReplacedByAnEarlierConversion) {
  TempFolder dir("cons");
  WriteBytes(dir.File("a.txt"), "Apples in the first document.\n");
  WriteBytes(dir.File("b.txt"), "Pears in the second document.\n");
  const ConsoleResult r =
      RunConsole({dir.File("a.txt"), dir.File("b.txt"), "/OUTPUT=" + dir.File("b.txt")});
  EXPECT_NE(r.status, 0) << r.err;
  EXPECT_EQ(ReadAll(dir.path / "b.txt"), "Pears in the second document.\n");
  EXPECT_EQ(FolderNames(dir.path), (std::vector<std::string>{"a.txt", "b.txt"}));
}

// A file that an input includes, directly or through another include, by any spelling or
// link, is a file of the run from the start: an earlier conversion whose output would replace
// it is refused, naming its input, the file and the input that includes it, so that the later
// input reads the file as it was. An include that no output replaces changes nothing.
TEST(Kvlcons, AFileALaterInputIncludesIsNeverReplacedByAnEarlierConversion) {
  const std::string kept = "Words the user keeps beside the documents.\n";
  const struct {
    const char* what;
    const char* include;   // what the INCLUDE of b.txt names
    const char* replaced;  // the file of a.txt's conversion refused; empty: none
    std::vector<std::string> args;
    bool utf16 = false;  // b.txt is UTF-16, the files it includes single-byte text
  } kCases[] = {
      {"the earlier document", "a.rtf", "a.rtf", {}},
      {"the earlier document by another spelling", "sub/../a.rtf", "a.rtf", {}},
      {"the earlier document through a link", "link.inc", "a.rtf", {}},
      {"the earlier document through an include", "part.inc", "a.rtf", {}},
      {"the earlier list file", "a.lis", "a.lis", {"/LIST"}},
      {"the earlier document, included by a UTF-16 document", "a.rtf", "a.rtf", {}, true},
      {"a file no output replaces", "other.inc", "", {}},
      {"a file no output replaces, included by a UTF-16 document", "other.inc", "", {}, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    TempFolder dir("cons-include");
    fs::create_directories(dir.path / "sub");
    WriteBytes(dir.File("a.txt"), "Apples in the first document.\n");
    const std::string later = std::string("Pears in the second document.\n$_$_INCLUDE ") +
                              c.include + "\nPlums after the include.\n";
    WriteBytes(dir.File("b.txt"),
               c.utf16 ? Utf16Bytes(std::u16string(later.begin(), later.end()), false, true)
                       : later);
    for (const char* name : {"a.rtf", "a.lis", "other.inc"})
      WriteBytes(dir.File(name), kept);
    WriteBytes(dir.File("part.inc"), "$_$_INCLUDE a.rtf\n");
    fs::create_symlink(dir.path / "a.rtf", dir.path / "link.inc");
    std::vector<std::string> args = {dir.File("a.txt"), dir.File("b.txt")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ConsoleResult r = RunConsole(args);
    const bool refused = *c.replaced != '\0';
    EXPECT_EQ(r.status, refused ? 1 : 0) << r.err;
    EXPECT_EQ(Occurrences(r.err, "ERROR: Not converted: " + dir.File("a.txt") + " would replace " +
                                     dir.File(c.replaced) + ", which " + dir.File("b.txt") +
                                     " includes\n"),
              refused ? 1 : 0)
        << r.err;
    const std::string rtf = ReadAll(dir.path / "b.rtf");
    EXPECT_NE(rtf.find("Words the user keeps"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("Plums"), std::string::npos);
    if (refused)
      EXPECT_EQ(ReadAll(dir.path / c.replaced), kept);
    else
      EXPECT_NE(ReadAll(dir.path / "a.rtf").find("Apples"), std::string::npos);
  }
}

// Two files of one conversion under one name would lose one of them: the conversion is
// refused before it writes anything, naming both, and every earlier file stays as it was. A
// log named like the document keeps the name: it was asked for first.
TEST(Kvlcons, TwoOutputsOfOneConversionUnderOneNameAreRefused) {
  TempFolder dir("cons");
  const std::string input = dir.File("doc.txt");
  fs::copy_file(kFixture, input);
  const std::string diagnostics = dir.File("diagnostics.pol");
  WriteBytes(diagnostics, "Generate diagnostics files: Yes\n");
  const std::string help = dir.File("help.pol");
  WriteBytes(help, "Make Windows Help source file: Yes\n");
  const std::vector<std::string> kEarlier = {"doc.rtf", "doc.lis", "doc.lis1", "doc.stats",
                                             "doc.hpj", "doc.cnt", "doc.pol"};
  const struct {
    std::vector<std::string> args;
    const char* later;
    const char* earlier;
    const char* name;
  } kCases[] = {
      {{"/OUTPUT=*.lis", "/LIST"}, "list file", "document", "doc.lis"},
      {{"/OUTPUT=*.lis1", "/LIST"}, "document", "diagnostics file", "doc.lis1"},
      {{"/OUTPUT=*.stats", diagnostics}, "document", "statistics file", "doc.stats"},
      {{"/OUTPUT=*.hpj", help}, "help project file", "document", "doc.hpj"},
      {{"/OUTPUT=*.cnt", help}, "help contents file", "document", "doc.cnt"},
      {{"/CREATE_POLICY=doc.rtf"}, "document", "policy file", "doc.rtf"},
      {{"/LOG=doc.rtf"}, "document", "log file of this run", "doc.rtf"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.args[0]);
    for (const std::string& name : kEarlier)
      WriteBytes(dir.File(name), "earlier " + name + "\n");
    std::vector<std::string> args = {input};
    for (const std::string& arg : c.args) {
      const std::size_t equals = arg.find('=');
      args.push_back(equals == std::string::npos || arg[0] != '/'
                         ? arg
                         : arg.substr(0, equals + 1) + dir.File(arg.substr(equals + 1)));
    }
    const ConsoleResult r = RunConsole(args);
    EXPECT_NE(r.status, 0) << r.err;
    EXPECT_EQ(Occurrences(r.err, "ERROR: Not converted: " + input + ": its " + c.later +
                                     " would take the name of the " + c.earlier + ", " +
                                     dir.File(c.name) + "\n"),
              1)
        << r.err;
    // The log too leaves the file of its name as it was.
    for (const std::string& name : kEarlier)
      EXPECT_EQ(ReadAll(dir.path / name), "earlier " + name + "\n") << name;
  }
}

// Run again over a folder it converted, "*" finds the documents of the first run too: those
// are outputs of this run, left out with a line saying so, and every text file converts. The
// temporary file a killed run left is no document; a hidden text file's RTF keeps its name.
TEST(Kvlcons, ASecondRunOverAllFilesConvertsTheTextFilesAgain) {
  TempFolder dir("cons");
  WriteBytes(dir.File("a.txt"), "Apples in the first document.\n");
  WriteBytes(dir.File("b.txt"), "Pears in the second document.\n");
  const std::string all = dir.File("*");
  const ConsoleResult first = RunConsole({all});
  ASSERT_EQ(first.status, 0) << first.err;
  WriteBytes(dir.File("a.rtf"), "{\\rtf1 stale}\n");
  WriteBytes(dir.File(".kelvane-a1b2c3d4"), "What a killed run left of a document.\n");
  const ConsoleResult second = RunConsole({all});
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(Occurrences(second.err, "INFO: Left out " + dir.File(".kelvane-a1b2c3d4") +
                                        ": a temporary file that a stopped run left behind\n"),
            1)
      << second.err;
  for (const char* base : {"a", "b"}) {
    SCOPED_TRACE(base);
    const std::string rtf = dir.File(std::string(base) + ".rtf");
    EXPECT_EQ(ReadAll(rtf).rfind("{\\rtf1", 0), 0u);
    EXPECT_EQ(Occurrences(second.err, "INFO: Left out " + rtf + ": the conversion of " +
                                          dir.File(std::string(base) + ".txt") + " writes it\n"),
              1)
        << second.err;
  }
  EXPECT_FALSE(fs::exists(dir.File(".kelvane-a1b2c3d4.rtf")));
  EXPECT_EQ(second.out.find(".kelvane-"), std::string::npos) << second.out;

  WriteBytes(dir.File(".plan"), "Plans kept in a hidden file.\n");
  const ConsoleResult hidden = RunConsole({dir.File(".plan")});
  EXPECT_EQ(hidden.status, 0) << hidden.err;
  EXPECT_NE(ReadAll(dir.path / ".plan.rtf").find("Plans kept"), std::string::npos);
}

// A file a wildcard finds is left out only when its content shows it is an earlier output
// of the kind the run writes under its name: a user's own file named like a document, a list
// file, the log or a created policy file stays an input, the conversion that would replace
// it is refused in one ERROR line (however many inputs would replace it), and nothing the
// user wrote is replaced. The run's own log, written under a temporary name while the
// wildcard finds it, is no file a stopped run left behind.
TEST(Kvlcons, AWildcardLeavesOutOnlyEarlierOutputs) {
  const std::string kMine = "Notes of my own, kept under a name the run also writes.\n";
  const struct {
    const char* what;
    const char* pattern;
    std::vector<std::string> qualifiers;  // "<dir>" stands for the folder
    const char* mine;  // the user's file, named like an output
    const char* refusal;  // the one ERROR line's end, "<dir>" for the folder
  } kCases[] = {
      {"a text the document would replace", "*.txt", {"/OUTPUT=<dir>b.txt"}, "b.txt",
       " and 1 other input would replace <dir>b.txt, an input of this run"},
      {"the same from the inputs of sub-folders", "*.txt",
       {"/OUTPUT=<dir>b.txt", "/SUBFOLDERS"}, "b.txt",
       " and 2 other inputs would replace <dir>b.txt, an input of this run"},
      {"a file named like a list file", "*", {"/LIST"}, "a.lis",
       " and 1 other input would replace <dir>a.lis, an input of this run"},
      {"a file named like a first-pass list file", "*", {"/LIST"}, "a.lis1",
       " and 1 other input would replace <dir>a.lis1, an input of this run"},
      {"a text a created policy file would replace", "*.txt", {"/CREATE_POLICY=<dir>b.txt"},
       "b.txt", " and 1 other input would replace <dir>b.txt, an input of this run"},
      {"a policy file of the user's named like the created one", "*",
       {"/CREATE_POLICY=<dir>p.pol"}, "p.pol",
       " and 1 other input would replace <dir>p.pol, an input of this run"},
      {"a file named like the log", "*", {"/LOG=<dir>run.log"}, "run.log",
       "Can't open log file <dir>run.log: it is a file this run reads"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    TempFolder dir("cons");
    const std::string folder = dir.path.string() + "/";
    const auto inFolder = [&folder](std::string text) {
      for (std::size_t at = text.find("<dir>"); at != std::string::npos;
           at = text.find("<dir>", at))
        text.replace(at, 5, folder);
      return text;
    };
    WriteBytes(dir.File("a.txt"), "Apples in the first document.\n");
    fs::create_directories(dir.path / "sub" / "deeper");
    WriteBytes(dir.File("sub/deeper/c.txt"), "Cherries in a document of a sub-folder.\n");
    WriteBytes(dir.File(c.mine), kMine);
    std::vector<std::string> args = {dir.File(c.pattern)};
    for (const std::string& qualifier : c.qualifiers)
      args.push_back(inFolder(qualifier));
    const std::vector<std::string> before = FolderNames(dir.path);
    const ConsoleResult r = RunConsole(args);
    EXPECT_NE(r.status, 0) << r.err;
    EXPECT_EQ(Occurrences(r.err, "ERROR: "), 1) << r.err;
    EXPECT_EQ(Occurrences(r.err, inFolder(c.refusal) + "\n"), 1) << r.err;
    EXPECT_EQ(r.err.find("Left out"), std::string::npos) << r.err;
    EXPECT_EQ(ReadAll(dir.path / c.mine), kMine);
    EXPECT_EQ(ReadAll(dir.path / "a.txt"), "Apples in the first document.\n");
    for (const std::string& name : FolderNames(dir.path))
      EXPECT_FALSE(IsTemporaryFileName(name)) << name;
    if (std::string(c.mine) != "run.log") {
      EXPECT_EQ(FolderNames(dir.path), before);
    }
  }
}

// The outputs of a first run are found by a second run's wildcard: each is left out as the
// earlier output it is (its content shows it) and replaced, and the run succeeds.
TEST(Kvlcons, ASecondRunLeavesOutEveryEarlierOutputAndReplacesIt) {
  TempFolder dir("cons");
  WriteBytes(dir.File("a.txt"), "Apples in the first document.\n");
  const std::vector<std::string> args = {dir.File("*"), "/LIST", "/LOG=" + dir.File("run.log"),
                                         "/CREATE_POLICY=" + dir.File("p.pol")};
  const ConsoleResult first = RunConsole(args);
  ASSERT_EQ(first.status, 0) << first.err;
  const ConsoleResult second = RunConsole(args);
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(second.err.find("a stopped run left behind"), std::string::npos) << second.err;
  for (const char* name : {"a.rtf", "a.lis", "a.lis1", "p.pol", "run.log"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Occurrences(second.err, "INFO: Left out " + dir.File(name) +
                                          ": the conversion of " + dir.File("a.txt") +
                                          " writes it\n"),
              1)
        << second.err;
  }
  EXPECT_EQ(FolderNames(dir.path),
            (std::vector<std::string>{"a.lis", "a.lis1", "a.rtf", "a.txt", "p.pol", "run.log"}));
}

// A backslash is a character of a name on this system: it makes no folder of its own, nor
// does a file that is refused make the output folder it would have gone to.
TEST(Kvlcons, NoFolderIsMadeForABackslashOrForARefusedFile) {
  TempFolder dir("cons");
  WriteBytes(dir.File("a\\b.txt"), "Apples in a document with a backslash in its name.\n");
  WriteBytes(dir.File("program.txt"), std::string("\x7F" "ELF\x02\0\0\0", 8));
  const struct {
    std::vector<std::string> args;
    int status;
    std::vector<std::string> names;
  } kCases[] = {
      {{dir.File("a\\b.txt"), "/LIST"},
       0,
       {"a\\b.lis", "a\\b.lis1", "a\\b.rtf", "a\\b.txt", "program.txt"}},
      {{dir.File("program.txt"), "/OUTPUT=" + dir.File("out/sub/x.rtf")},
       1,
       {"a\\b.txt", "program.txt"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.args[0]);
    for (const char* made : {"a\\b.lis", "a\\b.lis1", "a\\b.rtf"})
      fs::remove(dir.File(made));
    const ConsoleResult r = RunConsole(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(FolderNames(dir.path), c.names);
  }
}

// A file name holding line ends is shown with them escaped: a planted name forges no line of
// its own ("ERROR: ...") in the messages, the progress or the log.
TEST(Kvlcons, ControlCharactersOfANameAreShownEscaped) {
  TempFolder dir("cons");
  const std::string name = dir.File("x\nERROR: forged\r.txt");
  WriteBytes(name, "Apples in a document with line ends in its name.\n");
  const std::string log = dir.File("run.log");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{name, "/LOG=" + log},
        std::vector<std::string>{name, "/OUTPUT=" + dir.File("out\nERROR: forged/")}}) {
    SCOPED_TRACE(args.back());
    const ConsoleResult r = RunConsole(args);
    const std::string all = r.out + "\n" + r.err + "\n" + ReadAll(log);
    EXPECT_EQ(all.find("\nERROR: forged"), std::string::npos) << all;
    EXPECT_EQ(all.find('\r'), std::string::npos) << all;
    EXPECT_NE(all.find("x\\x0AERROR: forged\\x0D.txt"), std::string::npos) << all;
  }
  // The document's title names its input as the messages show it, never with the raw bytes.
  const std::string rtf = ReadAll(dir.path / "x\nERROR: forged\r.rtf");
  const std::size_t title = rtf.find("{\\title ");
  ASSERT_NE(title, std::string::npos) << rtf.substr(0, 2000);
  const std::string titleGroup = rtf.substr(title, rtf.find('}', title) - title);
  EXPECT_EQ(titleGroup.find_first_of("\r\n"), std::string::npos) << titleGroup;
  EXPECT_NE(titleGroup.find("x\\\\x0AERROR: forged\\\\x0D.txt"), std::string::npos) << titleGroup;
}

// What the command line names that is no file to convert, and a policy file that cannot be
// opened after its check (swapped meanwhile, or one the user may not read), are refused with
// the reason.
TEST(Kvlcons, InputsAndPolicyFilesThatCannotBeReadAreRefusedWithTheReason) {
  TempFolder dir("cons");
  fs::permissions(dir.path, fs::perms::owner_all | fs::perms::others_exec |
                                fs::perms::others_read | fs::perms::group_exec);
  const std::string input = dir.File("doc.txt");
  fs::copy_file(kFixture, input);
  fs::permissions(input, fs::perms::owner_all | fs::perms::others_read);
  const std::string pipe = dir.File("pipe.txt");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  const std::string folder = dir.File("folder.txt");
  fs::create_directories(folder);
  const std::string policy = dir.File("locked.pol");
  WriteBytes(policy, "Page Width: 80\n");
  fs::permissions(policy, fs::perms::none);
  const struct {
    std::vector<std::string> args;
    std::string message;
  } kCases[] = {
      {{pipe}, "ERROR: Can't find or open " + pipe + ": it is a pipe, not a file\n"},
      {{"<" + pipe + ">"}, "ERROR: Can't find or open <" + pipe + ">: it is a pipe, not a file\n"},
      {{folder}, "ERROR: Can't find or open " + folder + ": it is a folder, not a file\n"},
      {{input, policy}, "ERROR: Can't open policy file " + policy + ": Permission denied\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.message);
    std::string ended;
    const ConsoleResult r = RunConsoleBounded(c.args, ended, [] {
      if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
        _exit(4);
    });
    ASSERT_EQ(ended, "finished");
    EXPECT_EQ(r.status, 1) << r.err;
    if (c.args.back() == policy && r.err.find("Permission denied") == std::string::npos &&
        std::ifstream(policy).good())
      continue;  // rights that read any file
    EXPECT_EQ(Occurrences(r.err, "ERROR: "), 1) << r.err;
    EXPECT_EQ(Occurrences(r.err, c.message), 1) << r.err;
  }
}

// An output name longer than the system takes refuses the conversion before anything is
// written: no list file, no document, no temporary file left in the folder.
TEST(Kvlcons, AnOutputNameLongerThanTheSystemTakesIsRefusedBeforeAnythingIsWritten) {
  TempFolder dir("cons");
  const std::string input = dir.File("doc.txt");
  fs::copy_file(kFixture, input);
  std::string folder = dir.File("out");
  while (folder.size() + 151 < PATH_MAX - 100)
    folder += "/" + std::string(150, 'd');
  fs::create_directories(folder);
  // The list files, named after the input, fit; the document does not.
  const std::string output = folder + "/" + std::string(250, 'e') + ".rtf";
  ASSERT_GE(output.size(), static_cast<std::size_t>(PATH_MAX));
  const ConsoleResult r = RunConsole({input, "/LIST", "/OUTPUT=" + output});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(Occurrences(r.err, "ERROR: "), 1) << r.err;
  EXPECT_EQ(Occurrences(r.err, "ERROR: Not converted: " + input + ": the name of its "), 1)
      << r.err;
  EXPECT_NE(r.err.find(" is longer than the system takes: "), std::string::npos) << r.err;
  EXPECT_EQ(FolderNames(folder), std::vector<std::string>{});
}

// The output folder walk follows no link that another user planted in a shared sticky
// folder: the run says why, and nothing is written where the link leads.
TEST(Kvlcons, ALinkSomeoneElsePlantedInASharedFolderTakesNoOutput) {
  if (geteuid() != 0)
    GTEST_SKIP() << "only a process that may give a file away plants someone else's link";
  TempFolder dir("cons");
  const std::string input = dir.File("doc.txt");
  fs::copy_file(kFixture, input);
  const std::string privateFolder = dir.File("private");
  fs::create_directories(privateFolder);
  const std::string shared = dir.File("shared");
  fs::create_directories(shared);
  ASSERT_EQ(chown(shared.c_str(), 65534, 65534), 0);
  fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
  const std::string link = shared + "/out";
  fs::create_directory_symlink(privateFolder, link);
  ASSERT_EQ(lchown(link.c_str(), 65533, 65533), 0);
  const ConsoleResult r = RunConsole({input, "/OUTPUT=" + link + "/doc.rtf"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("a folder on its way is a link that another user made in a shared "
                       "folder"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(FolderNames(privateFolder), std::vector<std::string>{});
}

// Run by the system's user over a shared folder that others write ('<folder>/*.txt'), a text
// another user wrote takes nothing its writer could not read into its document, and a link
// another user planted there to a private file is no input: each is refused with its reason,
// the run fails, and the other files found convert. Giving files away takes the rights of
// root; elsewhere the test is skipped.
TEST(Kvlcons, ATextOfAnotherUserInASharedFolderTakesNothingItsWriterCouldNotRead) {
  if (geteuid() != 0)
    GTEST_SKIP() << "only a process that may give a file away makes a text of another user";
  constexpr uid_t kOwner = 65534;   // the shared folder's owner
  constexpr uid_t kSharer = 65533;  // another user of the folder
  TempFolder dir("cons-shared");
  const std::string privateFolder = dir.File("private");
  fs::create_directories(privateFolder);
  fs::permissions(privateFolder, fs::perms::owner_all);
  const std::string secret = privateFolder + "/secret.txt";
  WriteBytes(secret, "Words of the running user alone.\n");
  fs::permissions(secret, fs::perms::owner_read | fs::perms::owner_write);
  const std::string shared = dir.File("shared");
  fs::create_directories(shared);
  ASSERT_EQ(chown(shared.c_str(), kOwner, kOwner), 0);
  fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
  const std::string notes = shared + "/notes.txt";
  WriteBytes(notes, "Notes of another user.\n$_$_INCLUDE " + secret + "\nAfter the include.\n");
  ASSERT_EQ(chown(notes.c_str(), kSharer, kSharer), 0);
  fs::create_symlink(secret, shared + "/link.txt");
  ASSERT_EQ(lchown((shared + "/link.txt").c_str(), kSharer, kSharer), 0);
  WriteBytes(shared + "/plain.txt", "Plain words of the running user.\n");

  const ConsoleResult r = RunConsole({shared + "/*.txt"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(Occurrences(r.err, "ERROR: Failed to open include file \"" + secret +
                                   "\" - not readable by the owner of notes.txt"),
            1)
      << r.err;
  EXPECT_EQ(Occurrences(r.err, "ERROR: Can't read file " + shared + "/link.txt: its name leads "
                                   "through a link that another user made in a shared folder"),
            1)
      << r.err;
  const std::string notesRtf = ReadAll(shared + "/notes.rtf");
  EXPECT_NE(notesRtf.find("After the include"), std::string::npos);
  EXPECT_EQ(notesRtf.find("running user alone"), std::string::npos);
  EXPECT_FALSE(fs::exists(shared + "/link.rtf"));
  EXPECT_NE(ReadAll(shared + "/plain.rtf").find("Plain words"), std::string::npos);
}

// One policy file named for a run of several inputs is written once, from the first; the
// other inputs are converted all the same.
TEST(Kvlcons, OnePolicyFileNamedForARunOfSeveralInputs) {
  TempFolder dir("cons");
  WriteBytes(dir.File("a.txt"), "Apples in the first document.\n");
  WriteBytes(dir.File("b.txt"), "Pears in the second document.\n");
  const ConsoleResult r =
      RunConsole({dir.File("a.txt"), dir.File("b.txt"), "/CREATE_POLICY=" + dir.File("p.pol")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("ERROR"), std::string::npos) << r.err;
  EXPECT_EQ(FolderNames(dir.path),
            (std::vector<std::string>{"a.rtf", "a.txt", "b.rtf", "b.txt", "p.pol"}));
}

// A name that is a folder, "." and ".." among them, means that folder: the files take their
// usual names in it.
TEST(Kvlcons, AnOutputNameThatIsAFolderMeansThatFolder) {
  TempFolder dir("cons");
  const std::string input = dir.File("doc.txt");
  fs::copy_file(kFixture, input);
  fs::create_directories(dir.path / "out" / "sub");
  const struct {
    const char* qualifier;
    const char* value;  // under dir
    const char* written;
  } kCases[] = {
      {"/OUTPUT=", "out/.", "out/doc.rtf"},
      {"/OUTPUT=", "out/sub/..", "out/doc.rtf"},
      {"/OUTPUT=", "out", "out/doc.rtf"},
      {"/CREATE_POLICY=", "out/.", "out/doc.pol"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.value);
    fs::remove(dir.path / c.written);
    const ConsoleResult r = RunConsole({input, c.qualifier + dir.File(c.value)});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_regular_file(dir.path / c.written));
    for (const char* wrong : {"..rtf", "...rtf", "..pol", "out..rtf", "out.rtf"}) {
      EXPECT_FALSE(fs::exists(dir.path / wrong)) << wrong;
      EXPECT_FALSE(fs::exists(dir.path / "out" / wrong)) << wrong;
    }
  }
}

// A policy value out of range is reported once, naming the policy file and its line, not
// once by every pass.
TEST(Kvlcons, APolicyValueOutOfRangeIsReportedOnceWhereItIsWritten) {
  TempFolder dir("cons");
  const std::string input = dir.File("doc.txt");
  fs::copy_file(kFixture, input);
  const std::string policy = dir.File("ignore.pol");
  WriteBytes(policy, "Page Width: 72\nLines to ignore at end of file: 25\n");
  const ConsoleResult r = RunConsole({input, policy, "/OUTPUT=" + dir.File("*.rtf")});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(Occurrences(r.err, "cannot be larger than 20"), 1) << r.err;
  EXPECT_EQ(Occurrences(r.err, "Line 2 of " + policy +
                                   " - ERROR: Ignore end of file cannot be larger than 20\n"),
            1)
      << r.err;
}

// A conversion that fails replaces none of its files: its list files, complete before the
// document failed (the disk full, as a file-size limit far below the document gives it), do
// not take the place of the earlier ones, so the earlier RTF and list files stay a set. The
// user hears one error, naming the document and the system's reason.
TEST(Kvlcons, AFailedConversionReplacesNoneOfItsFiles) {
  TempFolder dir("cons");
  const std::string input = dir.File("big.txt");
  // Each accented letter takes four bytes in the RTF and one in a list file: the list files
  // fit under the limit, the document does not.
  std::string text;
  for (int i = 0; i < 1500; ++i)
    text += "Line " + std::to_string(i) + " " + std::string(60, '\xE9') + "\n\n";
  WriteBytes(input, text);
  const std::vector<std::string> kOutputs = {"big.rtf", "big.lis", "big.lis1"};
  for (const std::string& name : kOutputs)
    WriteBytes(dir.File(name), "earlier " + name + "\n");
  const std::vector<std::string> args = {input, "/LIST",
                                         "/OUTPUT=" + (dir.path / "*.rtf").string()};
  std::string ended;
  const ConsoleResult r = RunConsoleWithFileLimit(args, 200 << 10, ended);
  ASSERT_NE(r.status, -1) << ended;
  const std::string& err = r.err;
  EXPECT_NE(r.status, 0) << err;
  EXPECT_EQ(Occurrences(err, "ERROR: "), 1) << err;
  EXPECT_EQ(Occurrences(err, "ERROR: Can't write file \"" + dir.File("big.rtf") + "\": " +
                                 std::strerror(EFBIG) + "\n"),
            1)
      << err;
  for (const std::string& name : kOutputs)
    EXPECT_EQ(ReadAll(dir.path / name), "earlier " + name + "\n") << name;
  EXPECT_EQ(OtherNames(dir.path, {"big.lis", "big.lis1", "big.rtf", "big.txt"}),
            std::vector<std::string>{});
}
