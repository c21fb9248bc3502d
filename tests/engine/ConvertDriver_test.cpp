#include "convert/ConvertDriver.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "engine/Context.h"
#include "platform/RunFiles.h"
#include "policy/FileControl.h"
#include "rtf/RTFFile.h"
#include "support/BoundedRun.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

const std::string kFixture = std::string(KELVANE_FIXTURES_DIR) + "/driver/short-document.txt";

std::string ReadAll(const fs::path& path) { return ReadBytes(path.string()); }

// One conversion with its own Context, policy sets, temp folder and captured messages.
struct Conversion {
  Conversion() : ctx(2, kOutputRtf), writer(ctx) {
    user.AttachContext(&ctx);
    ctx.GetLogErrorHandler().SetMessageCallback([this](const char* t) { lines.emplace_back(t); });
    ctx.GetLogErrorHandler().SetDiagnosticCallback([this](const char* t) { lines.emplace_back(t); });
  }

  // output is the output name pattern, as an /OUTPUT value gives it; with is the writer of
  // the output pass (the conversion's own when null).
  int Run(const std::string& input, const std::string& output, RTFFile* with = nullptr) {
    return ConvertInputFile(user, policyFile, analysis, contents, outputSet, ctx,
                            TextString(input.c_str()), TextString(input.c_str()),
                            TextString(output.c_str()), 0, with != nullptr ? *with : writer,
                            nullptr, nullptr, 0);
  }
  bool Said(const std::string& text) const {
    for (const std::string& line : lines)
      if (line.find(text) != std::string::npos)
        return true;
    return false;
  }
  int Count(const std::string& text) const {
    int count = 0;
    for (const std::string& line : lines)
      count += line == text;
    return count;
  }
  int IndexOf(const std::string& text) const {
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == text)
        return static_cast<int>(i);
    return -1;
  }

  TempFolder folder{"driver"};
  fs::path dir = folder.path;
  Context ctx;
  FileControl user, policyFile, analysis, contents, outputSet;
  RTFFile writer;
  std::vector<std::string> lines;
};

// A writer that opens its file and refuses every line.
class FailingWriter : public RTFFile {
 public:
  explicit FailingWriter(Context& ctx) : RTFFile(ctx) {}
  int WriteOut(Statement&, FileControl&, Context&) override { return 0; }
};

// A writer that meets a fault of the program at its first line: it reports a "PROGRAM
// ERROR", or writes a close brace too many, and then writes the lines as the real one does.
class FaultyWriter : public RTFFile {
 public:
  FaultyWriter(Context& ctx, bool strayClose) : RTFFile(ctx), strayClose_(strayClose) {}
  int WriteOut(Statement& line, FileControl& fc, Context& ctx) override {
    if (!faulted_) {
      faulted_ = true;
      if (strayClose_)
        (void)WriteRaw(fc, this, "}}}}");
      else
        fc.ReportMessage("PROGRAM ERROR: a fault of the writer", 10);
    }
    return OutFile::WriteOut(line, fc, ctx);
  }

 private:
  bool strayClose_;
  bool faulted_ = false;
};

// A writer whose memory runs out once, at its first statement after skip, as an allocation
// deep in the writing would; it writes as usual before and after.
class ExhaustedWriter : public RTFFile {
 public:
  ExhaustedWriter(Context& ctx, int skip) : RTFFile(ctx), left_(skip) {}
  int WriteOut(Statement& line, FileControl& fc, Context& ctx) override {
    if (left_-- == 0)
      throw std::bad_alloc();
    return RTFFile::WriteOut(line, fc, ctx);
  }

 private:
  int left_;
};

// A document of many paragraphs: its output is written in many pieces.
std::string LongDocument() {
  std::string text;
  for (int i = 0; i < 200; ++i)
    text += "Paragraph " + std::to_string(i) + " holds a sentence of ordinary words.\n\n";
  return text;
}

// A conversion of a long document whose output name holds the output of an earlier run.
struct OverEarlierOutput {
  OverEarlierOutput() {
    WriteBytes(input.string(), LongDocument());
    WriteBytes(output.string(), earlier);
  }
  int Run(RTFFile* with = nullptr) { return c.Run(input.string(), output.string(), with); }
  bool EarlierIsKept() const { return ReadAll(output) == earlier; }
  // The names in the folder: a failed run leaves only the input and the earlier output.
  std::vector<std::string> Left() const { return FolderNames(c.dir); }

  Conversion c;
  const fs::path input = c.dir / "doc.txt";
  const fs::path output = c.dir / "doc.rtf";
  const std::string earlier = "the output of an earlier run\n";
};

const std::vector<std::string> kInputAndOutput = {"doc.rtf", "doc.txt"};

}  // namespace

TEST(ConvertInputFile, AnnouncesFileAndPassesInOrder) {
  Conversion c;
  const fs::path input = c.dir / "doc.txt";
  fs::copy_file(kFixture, input);
  (void)c.Run(input.string(), (c.dir / "doc.rtf").string());
  const int banner = c.IndexOf(std::string(50, '%'));
  const int processing = c.IndexOf("Processing : \"doc.txt\"");
  const int first = c.IndexOf("---- Making First Pass ----");
  const int second = c.IndexOf("---- Making Second Pass ----");
  const int output = c.IndexOf("---- Starting Output pass ----");
  EXPECT_GE(banner, 0);
  EXPECT_EQ(processing, banner + 1);  // the input folder is the output folder: not repeated
  EXPECT_GT(first, processing);
  EXPECT_GT(second, first);
  EXPECT_GT(output, second);
}

TEST(ConvertInputFile, FailedWriterLeavesNoOutputAndReportsFailure) {
  // A writer that fails: the conversion says so and leaves no partial file.
  Conversion c;
  const fs::path input = c.dir / "doc.txt";
  fs::copy_file(kFixture, input);
  const fs::path output = c.dir / "doc.rtf";
  FailingWriter failing(c.ctx);
  EXPECT_EQ(c.Run(input.string(), output.string(), &failing), 0);
  EXPECT_TRUE(c.Said("ERROR: Failed to complete output pass"));
  EXPECT_FALSE(fs::exists(output));
}

// A conversion that reported a program error or had to repair its braces keeps its
// balanced output but is no success: the run's exit status says so.
TEST(ConvertInputFile, ProgramErrorOrBraceRepairFailsTheConversionAndKeepsTheOutput) {
  for (const bool strayClose : {false, true}) {
    SCOPED_TRACE(strayClose);
    Conversion c;
    const fs::path input = c.dir / "doc.txt";
    fs::copy_file(kFixture, input);
    const fs::path output = c.dir / "doc.rtf";
    FaultyWriter faulty(c.ctx, strayClose);
    EXPECT_EQ(c.Run(input.string(), output.string(), &faulty), 0);
    ASSERT_TRUE(fs::exists(output));
    const std::string text = ReadAll(output);
    EXPECT_EQ(std::count(text.begin(), text.end(), '{'), std::count(text.begin(), text.end(), '}'));
    EXPECT_EQ(text.find_last_not_of("\n"), text.rfind('}'));
  }
  // The same input with a sound writer succeeds.
  Conversion c;
  const fs::path input = c.dir / "doc.txt";
  fs::copy_file(kFixture, input);
  EXPECT_EQ(c.Run(input.string(), (c.dir / "doc.rtf").string()), 1);
}

// A conversion that fails half-way, its output partly written, leaves the output of an
// earlier run as it was and nothing of its own; one whose memory ran out says so, and the same
// writer converts the next file.
TEST(ConvertInputFile, FailureHalfWayKeepsTheEarlierOutput) {
  for (const bool exhausted : {false, true}) {
    SCOPED_TRACE(exhausted ? "out of memory" : "failed write");
    OverEarlierOutput run;
    std::unique_ptr<RTFFile> writer;
    if (exhausted)
      writer = std::make_unique<ExhaustedWriter>(run.c.ctx, 100);
    else
      writer = std::make_unique<FailingWriter>(run.c.ctx);
    EXPECT_EQ(run.Run(writer.get()), 0);
    EXPECT_EQ(run.c.Said("ERROR: out of memory converting " + run.input.string()), exhausted);
    EXPECT_TRUE(run.EarlierIsKept()) << "the earlier output was replaced";
    EXPECT_EQ(run.Left(), kInputAndOutput);
    if (!exhausted)
      continue;
    EXPECT_EQ(run.Run(writer.get()), 1);
    EXPECT_EQ(ReadAll(run.output).rfind("{\\rtf1", 0), 0u);
    EXPECT_EQ(run.Left(), kInputAndOutput);
  }
}

// A document that cannot be written whole (a file-size limit far below it, as a full disk
// would) is not put in place: the earlier output stays, and the conversion says why. Run in
// a child process whose files may not grow past the limit (BoundedRun.h); the child ignores
// the signal of a file grown too large, so that the write fails instead of ending the child.
TEST(ConvertInputFile, OutputThatCannotBeWrittenWholeKeepsTheEarlierOne) {
  OverEarlierOutput run;
  const BoundedRunResult child = RunBounded(
      [&run] {
        signal(SIGXFSZ, SIG_IGN);
        std::string said = std::to_string(run.Run());
        for (const std::string& line : run.c.lines)
          said += "\n" + line;
        return said;
      },
      kBoundedCpuSeconds, 8192);
  EXPECT_TRUE(child.finished) << child.Describe();
  EXPECT_EQ(OutputLines(child, 1)[0], "0");
  EXPECT_NE(child.output.find("ERROR: Can't write file \"" + run.output.string() + "\""),
            std::string::npos)
      << child.output;
  EXPECT_TRUE(run.EarlierIsKept()) << "the earlier output was replaced";
  EXPECT_EQ(run.Left(), kInputAndOutput);
}

// A document written whole takes the place of the earlier output only at its end: while the
// output pass writes, the earlier output is still there, whole, under its name.
TEST(ConvertInputFile, OutputReplacesTheEarlierOneWhenComplete) {
  OverEarlierOutput run;
  const fs::perms kept = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(run.output, kept);
  // Looks at the output at the writer's last statement, the document all but complete.
  class WatchingWriter : public RTFFile {
   public:
    WatchingWriter(Context& ctx, const fs::path& output) : RTFFile(ctx), output_(output) {}
    int WriteOut(Statement& line, FileControl& fc, Context& ctx) override {
      seenEarlier = ReadAll(output_) == "the output of an earlier run\n";
      return RTFFile::WriteOut(line, fc, ctx);
    }
    bool seenEarlier = false;

   private:
    fs::path output_;
  } watching(run.c.ctx, run.output);
  EXPECT_EQ(run.Run(&watching), 1);
  EXPECT_TRUE(watching.seenEarlier) << "the document was written in place";
  const std::string rtf = ReadAll(run.output);
  EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
  EXPECT_EQ(rtf.back(), '\n');
  EXPECT_EQ(rtf[rtf.size() - 2], '}');
  EXPECT_EQ(fs::status(run.output).permissions(), kept);
  EXPECT_EQ(run.Left(), kInputAndOutput);
}

TEST(ConvertInputFile, MissingInputFailsTheAnalysisPass) {
  Conversion c;
  const std::string input = (c.dir / "absent.txt").string();
  EXPECT_EQ(c.Run(input, (c.dir / "absent.rtf").string()), 0);
  EXPECT_TRUE(c.Said("ERROR: Can't find file " + input));
  // One error, the one that names the file and says why: no second one naming only the pass.
  EXPECT_FALSE(c.Said("ERROR: Failed to complete analysis pass"));
  EXPECT_FALSE(c.Said("---- Making Second Pass ----"));
}

TEST(ConvertInputFile, NeverWritesOverTheInput) {
  struct Case {
    const char* inputName;   // in the test folder
    const char* outputName;  // in the test folder
    bool linkToInput;        // create the output name as a symbolic link to the input
  };
  constexpr Case kCases[] = {
      // The output name is the input's, in its spelling or another case.
      {"doc.txt", "doc.txt", false},
      {"doc.txt", "DOC.TXT", false},
      // The name derived from the input (its extension replaced) is the input itself.
      {"same.rtf", "other.rtf", false},
      // Another name of the input: only the file's identity tells them apart.
      {"doc.txt", "link.rtf", true},
      {"doc.txt", "sub/../doc.txt", false},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.outputName);
    Conversion c;
    const fs::path input = c.dir / k.inputName;
    fs::copy_file(kFixture, input);
    fs::create_directories(c.dir / "sub");
    const std::string before = ReadAll(input);
    const fs::path output = c.dir / k.outputName;
    if (k.linkToInput)
      fs::create_symlink(input, output);
    // In a child process with bounded file sizes (BoundedRun.h): an output written into its
    // own input would grow it without end. The child gives back the result and the messages.
    const BoundedRunResult run = RunBounded([&] {
      std::string said = std::to_string(c.Run(input.string(), output.string()));
      for (const std::string& line : c.lines)
        said += "\n" + line;
      return said;
    });
    EXPECT_TRUE(run.finished) << run.Describe();
    EXPECT_EQ(OutputLines(run, 1)[0], "0");
    // The message names the output refused and, where its name is another, the input.
    const std::string refused = k.linkToInput || std::string(k.inputName) == "doc.txt"
                                    ? output.string()
                                    : input.string();
    const std::string named = refused == input.string()
                                  ? refused
                                  : refused + " (the input " + input.string() + ")";
    EXPECT_NE(run.output.find("ERROR: Output file has same name as input file - " + named),
              std::string::npos)
        << run.output;
    EXPECT_TRUE(ReadAll(input) == before) << "the input was written over";
  }
}

TEST(ConvertInputFile, PolicyFileThatCannotBeOpenedIsReportedNotAnnounced) {
  Conversion c;
  const fs::path input = c.dir / "doc.txt";
  fs::copy_file(kFixture, input);
  const std::string target = (c.dir / "no-such-folder" / "out.pol").string();
  c.ctx.Commands.createPolicyFile = 1;
  c.ctx.Commands.policyOutputFileName = TextString(target.c_str());
  (void)c.Run(input.string(), (c.dir / "doc.rtf").string());
  EXPECT_TRUE(c.Said("ERROR: Can't open policy file " + target));
  EXPECT_FALSE(c.Said("Generating policy file"));
}

TEST(ConvertInputFile, PolicyFileIsWrittenWhenAsked) {
  Conversion c;
  const fs::path input = c.dir / "doc.txt";
  fs::copy_file(kFixture, input);
  const fs::path target = c.dir / "made.pol";
  c.ctx.Commands.createPolicyFile = 1;
  c.ctx.Commands.policyOutputFileName = TextString(target.string().c_str());
  (void)c.Run(input.string(), (c.dir / "doc.rtf").string());
  EXPECT_TRUE(c.Said("Generating policy file " + target.string()));
  EXPECT_FALSE(ReadAll(target).empty());
}

TEST(ConvertInputFile, DisabledAnalysisPassStillRunsTheLaterPasses) {
  Conversion c;
  const fs::path input = c.dir / "doc.txt";
  fs::copy_file(kFixture, input);
  c.ctx.Commands.analysisPassEnabled = 0;
  (void)c.Run(input.string(), (c.dir / "doc.rtf").string());
  EXPECT_FALSE(c.Said("---- Making First Pass ----"));
  EXPECT_TRUE(c.Said("---- Making Second Pass ----"));
  EXPECT_TRUE(c.Said("---- Starting Output pass ----"));
}

TEST(ConvertInputFile, OutputGoesToTheOutputNameWithoutSplitFiles) {
  // No split file is registered: the output name is the file opened. A folder standing where
  // a name points makes that name unopenable, which tells which name the pass opened.
  struct Case {
    const char* outputName;  // in the test folder
    const char* folder;      // made in the test folder before the run
    bool openFails;
  };
  constexpr Case kCases[] = {
      {"out.rtf", "out.rtf", true},    // the output name cannot be opened
      {"out.rtf", "doc.rtf", false},   // the name the input would give is not used
      {"made/out.rtf", "", false},     // a missing output folder is made first
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.outputName);
    SCOPED_TRACE(k.folder);
    Conversion c;
    const fs::path input = c.dir / "doc.txt";
    fs::copy_file(kFixture, input);
    if (k.folder[0] != '\0')
      fs::create_directories(c.dir / k.folder);
    (void)c.Run(input.string(), (c.dir / k.outputName).string());
    // The system's reason, not a guess about another program holding the file.
    EXPECT_EQ(c.Said("ERROR: Can't open file \"" + (c.dir / k.outputName).string() +
                     "\": Is a directory"),
              k.openFails);
    // One line says it, with the reason.
    int errors = 0;
    for (const std::string& line : c.lines)
      errors += line.find("ERROR") != std::string::npos ? 1 : 0;
    EXPECT_EQ(errors, k.openFails ? 1 : 0);
  }
}

TEST(ConvertInputFile, PolicyDecisionsAreReportedOncePerFile) {
  struct Case {
    const char* fixture;  // under the fixtures folder
    const char* message;  // a decision of the policy calculation
  };
  const Case kCases[] = {
      {"/driver/short-document.txt",
       "INFO: Policy: Treating as a \"simple\" file.  Ignoring any headings, etc."},
      {"/policy/koi8r-russian.txt", "INFO: Cyrillic (koi8-r) characters detected"},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.fixture);
    Conversion c;
    const fs::path input = c.dir / "doc.txt";
    fs::copy_file(std::string(KELVANE_FIXTURES_DIR) + k.fixture, input);
    c.user.Int(PolicyId::ErrorReportingLevel).value = 10;
    c.user.Bool(PolicyId::LookForCharacterEncodings).value = 1;
    (void)c.Run(input.string(), (c.dir / "doc.rtf").string());
    EXPECT_EQ(c.Count(k.message), 1);
  }
}

TEST(ConvertInputFile, ListFilesAnnotateTheInputLines) {
  Conversion c;
  const fs::path input = c.dir / "doc.txt";
  fs::copy_file(kFixture, input);
  c.ctx.Commands.listFiles = 1;
  (void)c.Run(input.string(), (c.dir / "doc.rtf").string());
  const std::string listed = ReadAll(c.dir / "doc.lis1");
  // The first line, alone above a blank line, is the document's title.
  EXPECT_NE(listed.find("    1:  111  |Title line\n"), std::string::npos);
  EXPECT_NE(listed.find("    5:       |   Some text here.\n"), std::string::npos);
  EXPECT_NE(listed.find("Line Type codes"), std::string::npos);
}

TEST(ConvertInputFile, DiagnosticsFileNamedLikeTheInputIsRefused) {
  // The list and statistics files are named after the input: an input that already carries
  // such a name must survive the conversion.
  struct Case {
    const char* inputName;
    int listFiles;
    int listAndStatistics;
  };
  constexpr Case kCases[] = {{"doc.lis", 1, 0}, {"doc.lis1", 1, 0}, {"doc.stats", 0, 1}};
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.inputName);
    Conversion c;
    const fs::path input = c.dir / k.inputName;
    fs::copy_file(kFixture, input);
    const std::string before = ReadAll(input);
    c.ctx.Commands.listFiles = k.listFiles;
    c.ctx.Commands.listAndStatisticsFiles = k.listAndStatistics;
    (void)c.Run(input.string(), (c.dir / "*.rtf").string());
    EXPECT_TRUE(c.Said("ERROR: Output file has same name as input file - " + input.string()));
    EXPECT_EQ(ReadAll(input), before);
  }
}

TEST(ConvertInputFile, DiagnosticsFilesGoToTheOutputFolder) {
  Conversion c;
  const fs::path input = c.dir / "doc.txt";
  fs::copy_file(kFixture, input);
  c.ctx.Commands.listAndStatisticsFiles = 1;
  const fs::path out = c.dir / "out" / "deeper";
  c.ctx.Commands.outputFolder = TextString((out.string() + "/").c_str());
  (void)c.Run(input.string(), "");
  EXPECT_TRUE(fs::exists(out / "doc.lis1"));
  EXPECT_TRUE(fs::exists(out / "doc.stats"));
  EXPECT_TRUE(c.Said("Generating diagnostics file " + (out / "doc.lis1").string()));
}

TEST(ConvertInputFile, NotesInputThatArrivesAsUtf8) {
  struct Case {
    const char* fixture;
    int utf8;
  };
  constexpr Case kCases[] = {{"rtf/utf8-bom-mixed.txt", 1},
                             {"rtf/utf16le-bom-mixed.txt", 1},
                             {"rtf/cp437-box-and-accents.txt", 0}};
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.fixture);
    Conversion c;
    const fs::path input = c.dir / "doc.txt";
    fs::copy_file(std::string(KELVANE_FIXTURES_DIR) + "/" + k.fixture, input);
    (void)c.Run(input.string(), (c.dir / "doc.rtf").string());
    EXPECT_EQ(c.ctx.Utf8Input, k.utf8);
  }
}

// The ways someone may write an input while a run reads it: the text cut short, grown,
// written again at the same size (its time of change moves on), or written again at the same
// size with its time of change put back.
enum class Rewrite { kTruncated, kGrown, kSameSize, kSameSizeTimePutBack };

void RewriteInput(const fs::path& input, Rewrite how) {
  const std::string text = ReadAll(input);
  const auto changed = fs::last_write_time(input);
  switch (how) {
    case Rewrite::kTruncated: WriteBytes(input.string(), text.substr(0, text.size() / 2)); break;
    case Rewrite::kGrown: WriteBytes(input.string(), text + "A paragraph no pass saw.\n"); break;
    case Rewrite::kSameSize:
    case Rewrite::kSameSizeTimePutBack: {
      std::string other = text;
      std::replace(other.begin(), other.end(), 'o', 'x');
      struct stat before {};
      ASSERT_EQ(stat(input.c_str(), &before), 0);
      WriteBytes(input.string(), other);
      if (how == Rewrite::kSameSize)
        break;
      // The writer puts the time back. The time the system keeps of the change of the file's
      // state goes on with its clock, whose next tick is awaited where the writing came
      // within the tick of the file's last change.
      struct stat after {};
      do {
        fs::last_write_time(input, changed);
        ASSERT_EQ(stat(input.c_str(), &after), 0);
      } while (after.st_ctim.tv_sec == before.st_ctim.tv_sec &&
               after.st_ctim.tv_nsec == before.st_ctim.tv_nsec);
      return;
    }
  }
  // Written within the clock's last tick, the file would keep its time: it moves on, as it
  // does for a writer a moment later.
  fs::last_write_time(input, changed + std::chrono::seconds(1));
}

// A writer that rewrites the input once, between the earlier passes and the output pass's
// opening of it (the writer names its file first), or while the output pass reads it (at its
// first statement).
class RewritingWriter : public RTFFile {
 public:
  RewritingWriter(Context& ctx, fs::path input, Rewrite how, bool whileRead)
      : RTFFile(ctx), input_(std::move(input)), how_(how), whileRead_(whileRead) {}
  int MakeFileName(const TextString& baseName, FileControl& fc, TextString& out) override {
    if (!whileRead_ && !done_) {
      done_ = true;
      RewriteInput(input_, how_);
    }
    return RTFFile::MakeFileName(baseName, fc, out);
  }
  int WriteOut(Statement& line, FileControl& fc, Context& ctx) override {
    if (whileRead_ && !done_) {
      done_ = true;
      RewriteInput(input_, how_);
    }
    return RTFFile::WriteOut(line, fc, ctx);
  }

 private:
  fs::path input_;
  Rewrite how_;
  bool whileRead_;
  bool done_ = false;
};

// An input truncated, grown or written again after the earlier passes read it, or while the
// output pass reads it, makes no document of text those passes never saw: the conversion
// fails, saying the file changed while it was read, and the earlier output stays.
TEST(ConvertInputFile, AnInputWrittenBetweenOrDuringItsPassesIsRefused) {
  for (const bool whileRead : {false, true}) {
    for (const Rewrite how : {Rewrite::kTruncated, Rewrite::kGrown, Rewrite::kSameSize,
                              Rewrite::kSameSizeTimePutBack}) {
      SCOPED_TRACE(std::string(whileRead ? "while read, " : "between passes, ") +
                   std::to_string(static_cast<int>(how)));
      const RunFiles runFiles;
      OverEarlierOutput run;
      RewritingWriter writer(run.c.ctx, run.input, how, whileRead);
      EXPECT_EQ(run.Run(&writer), 0);
      EXPECT_EQ(run.c.Count("ERROR: Can't read file " + run.input.string() +
                            ": the file changed while it was read"),
                1);
      EXPECT_TRUE(run.EarlierIsKept()) << "the earlier output was replaced";
      EXPECT_EQ(run.Left(), kInputAndOutput);
    }
  }
  // Read as it stands, the same input converts.
  const RunFiles runFiles;
  OverEarlierOutput run;
  EXPECT_EQ(run.Run(), 1);
  EXPECT_FALSE(run.EarlierIsKept());
}

// An input swapped for a pipe after it was found, just before its content is checked, holds
// nothing up: the check looks at what it opened before it reads a byte, and refuses it. Run
// in a child process bounded in processor time (BoundedRun.h) where a thread keeps writing
// into the pipe, so that a check that reads it ends the child instead of hanging the test.
TEST(ConvertInputFile, AnInputSwappedForAPipeIsRefusedUnread) {
  OverEarlierOutput run;
  const BoundedRunResult child = RunBounded([&run] {
    // The writer's end meets a reader that is gone: its write fails instead of ending the child.
    signal(SIGPIPE, SIG_IGN);
    RunFiles runFiles;
    runFiles.NoteRead(run.input.c_str());
    fs::remove(run.input);
    if (mkfifo(run.input.c_str(), 0600) != 0)
      return std::string("no pipe");
    std::atomic<bool> stop = false;
    std::atomic<bool> writerDone = false;
    std::thread writer([&] {
      const int end = open(run.input.c_str(), O_WRONLY);
      const std::string line = "a line from the pipe\n";
      while (end >= 0 && !stop && write(end, line.data(), line.size()) > 0) {
      }
      if (end >= 0)
        close(end);
      writerDone = true;
    });
    std::string said = std::to_string(run.Run());
    stop = true;
    // The writer's open waits for a reader: one that opens and closes lets it end. On a busy
    // machine the writer may reach its open only after the conversion is over, so readers
    // come and go until it has ended.
    while (!writerDone) {
      close(open(run.input.c_str(), O_RDONLY | O_NONBLOCK));
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    writer.join();
    for (const std::string& line : run.c.lines)
      said += "\n" + line;
    return said;
  });
  ASSERT_TRUE(child.finished) << child.Describe();
  EXPECT_EQ(OutputLines(child, 1)[0], "0");
  EXPECT_NE(child.output.find("ERROR: Can't read file " + run.input.string() +
                              ": it is not a regular file"),
            std::string::npos)
      << child.output;
  EXPECT_TRUE(run.EarlierIsKept());
}
