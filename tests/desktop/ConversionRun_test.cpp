#include "app/BaseDialog.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>

#include "DesktopFixture.h"
#include "app/StatusDialog.h"
#include "engine/Context.h"
#include "lang/InterfaceTexts.h"
#include "lang/Messages.h"
#include "policy/FileControl.h"
#include "support/BoundedRun.h"
#include "support/PrivateDevices.h"

namespace fs = std::filesystem;

using ConversionRun = DesktopTest;

namespace {

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

TEST_F(ConversionRun, ConvertsAFileAndShowsTheEngineMessages) {
  const std::string input = WriteText("doc.txt", kSampleText);
  OxvDialog& main = MakeDialog();
  main.SetInputFile(input);
  ASSERT_EQ(main.RunConversion(), 1);
  const std::string rtf = ReadBytes(folder.File("doc.rtf"));
  EXPECT_EQ(rtf.rfind("{\\rtf", 0), 0u);
  const std::string lines = StatusLines();
  EXPECT_TRUE(Contains(lines, "---- Making First Pass ----")) << lines;
  EXPECT_TRUE(Contains(lines, "---- Starting Output pass ----")) << lines;
  EXPECT_TRUE(Contains(lines, "Conversion complete")) << lines;
  EXPECT_TRUE(status().IsShown());
  EXPECT_EQ(main.GetLastOutputFile(), "doc.rtf");
  EXPECT_EQ(main.GetInputDir(), Dir());
  EXPECT_EQ(platform.waitCursorDepth, 0);
  EXPECT_TRUE(platform.messages.empty());
  // The settings were saved at the start of the run.
  std::string saved;
  EXPECT_TRUE(platform.settings.Read("SOFTWARE\\Norvane\\Kelvane\\Dialogs\\DisplayStatusDialog",
                                     saved));
}

// Every message of a run reaches the status window, whichever pass or registry raises it:
// none goes to the console, which the desktop program does not show.
TEST_F(ConversionRun, EveryMessageOfTheRunReachesTheStatusWindow) {
  struct Case {
    const char* name;
    std::string text;
    const char* line;  // a line the window shows
  };
  const Case cases[] = {
      // Headings are registered in the contents pass, whose line road shows nothing.
      {"again.txt",
       ReadBytes(std::string(KELVANE_FIXTURES_DIR) + "/headings/numbering-starts-again.txt"),
       "WARNING: 1 duplicate heading(s) \"1. New Shelves\" found at lines 6 and 56"},
      // A trace of the preprocessor, written to standard output by the console program.
      {"meta.txt", "A NOTE\n$_$_META_TAG keywords shelves, labels\n\nThe first paragraph.\n",
       "Meta Tag line - keywords=shelves, labels"},
  };
  OxvDialog& main = MakeDialog();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    main.SetInputFile(WriteText(c.name, c.text));
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const int result = main.RunConversion();
    const std::string console =
        testing::internal::GetCapturedStderr() + testing::internal::GetCapturedStdout();
    ASSERT_EQ(result, 1);
    EXPECT_EQ(console, "");
    const std::string lines = StatusLines();
    EXPECT_TRUE(Contains(lines, c.line)) << lines;
    // The window shows it too, not only the kept lines.
    EXPECT_TRUE(Contains(status().GetWindow()->GetText(kStatusText), c.line)) << lines;
  }
}

// A styles file the run cannot use is said once in a run, however often the policy file that
// names it is read (for the run's set and for the policy file's set).
TEST_F(ConversionRun, UnusableStylesFileIsReportedOnceInARun) {
  const std::string input = WriteText("doc.txt", kSampleText);
  std::filesystem::create_directories(folder.path / "styles.sty");
  const std::string policy =
      WriteText("run.pol", "Style file : " + folder.File("styles.sty") + "\n");
  OxvDialog& main = MakeDialog();
  main.SetPolicyFileName(policy);
  (void)main.LoadPolicyFile(1);
  main.SetInputFile(input);
  status().ClearStatus();
  (void)main.RunConversion();
  const std::string lines = StatusLines();
  const std::size_t first = lines.find("styles file");
  ASSERT_NE(first, std::string::npos) << lines;
  EXPECT_EQ(lines.find("styles file", first + 1), std::string::npos) << lines;
}

// In every language the status window's lines about an existing output are the language's
// own, and name the overwrite check box as the main dialog shows it there.
TEST_F(ConversionRun, ExistingOutputLinesSpeakTheInterfaceLanguage) {
  constexpr int kMayOverwriteText = 52;  // the main dialog's "May overwrite existing files"
  const std::string input = WriteText("doc.txt", kSampleText);
  const std::string output = WriteText("doc.rtf", "keep me");
  OxvDialog& main = MakeDialog();
  for (const int language : {kLanguageEnglish, kLanguageGerman, kLanguageFrench, kLanguageRussian}) {
    SCOPED_TRACE(language);
    main.SetLanguage(language);
    status().ClearStatus();
    main.SetInputFile(input);
    EXPECT_EQ(main.RunConversion(), 0);
    const std::string lines = StatusLines();
    const std::string label = GetDialogText(kMayOverwriteText);
    EXPECT_TRUE(Contains(lines, "ERROR: " + std::string(GetMessageText(kMsgOutputExistsLine)) +
                                    " " + output))
        << lines;
    EXPECT_TRUE(Contains(lines, "======: " + MessageWithPlaceholder(kMsgEnableOverwriteLine,
                                                                     "xxxxxx", label)))
        << lines;
    if (language != kLanguageEnglish) {
      EXPECT_FALSE(Contains(lines, "already exists")) << lines;
      EXPECT_FALSE(Contains(lines, "May overwrite")) << lines;
    }
  }
  main.SetLanguage(kLanguageEnglish);
  EXPECT_EQ(ReadBytes(output), "keep me");
}

// The box names the file, and the status window under it shows why, from this run: not the
// lines of the run before.
TEST_F(ConversionRun, ExistingOutputIsNotOverwrittenUnlessAllowed) {
  const std::string earlier = WriteText("earlier.txt", kSampleText);
  const std::string input = WriteText("doc.txt", kSampleText);
  const std::string output = WriteText("doc.rtf", "keep me");
  OxvDialog& main = MakeDialog();
  main.SetInputFile(earlier);
  ASSERT_EQ(main.RunConversion(), 1);
  std::string shownAtTheBox;
  platform.duringMessageBox = [&] { shownAtTheBox = status().GetWindow()->GetText(kStatusText); };
  main.SetInputFile(input);
  EXPECT_EQ(main.RunConversion(), 0);
  EXPECT_EQ(ReadBytes(output), "keep me");
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].caption, "Output File Error");
  EXPECT_EQ(platform.messages[0].text,
            "File \"" + output + "\" already exists.\nEither enable 'May overwrite existing "
            "files', or change the output name or folder");
  EXPECT_TRUE(Contains(shownAtTheBox, "ERROR: File already exists - " + output)) << shownAtTheBox;
  EXPECT_FALSE(Contains(shownAtTheBox, "earlier.rtf")) << shownAtTheBox;
  const std::string lines = StatusLines();
  EXPECT_TRUE(Contains(lines, "ERROR: File already exists - " + output)) << lines;
  EXPECT_TRUE(Contains(lines, "======: Enable 'May overwrite existing files'")) << lines;

  main.SetMayOverwrite(1);
  EXPECT_EQ(main.RunConversion(), 1);
  EXPECT_EQ(ReadBytes(output).rfind("{\\rtf", 0), 0u);
}

TEST_F(ConversionRun, PatternOutputNameIsCheckedAgainstTheInputName) {
  const std::string input = WriteText("doc.txt", kSampleText);
  WriteText("doc.rtf", "keep me");
  OxvDialog& main = MakeDialog();
  main.SetInputFile(input);
  main.SetOutputFile("*.rtf");
  EXPECT_EQ(main.RunConversion(), 0);
  EXPECT_EQ(ReadBytes(folder.File("doc.rtf")), "keep me");
}

TEST_F(ConversionRun, ClipboardOutputSkipsTheOverwriteCheckAndWritesNoFile) {
  const std::string input = WriteText("doc.txt", kSampleText);
  const std::string output = WriteText("doc.rtf", "keep me");
  OxvDialog& main = MakeDialog();
  main.SetInputFile(input);
  main.SetConversionType(kConversionToClipboard);
  ASSERT_EQ(main.RunConversion(), 1);
  EXPECT_EQ(platform.clipboard.rfind("{\\rtf", 0), 0u);
  EXPECT_TRUE(Contains(platform.clipboard, "first paragraph"));
  EXPECT_EQ(ReadBytes(output), "keep me");
}

TEST_F(ConversionRun, ClipboardThatFailsIsAnErrorAndTheFileFails) {
  const std::string input = WriteText("doc.txt", kSampleText);
  platform.clipboardWorks = false;
  OxvDialog& main = MakeDialog();
  main.SetInputFile(input);
  main.SetConversionType(kConversionToClipboard);
  EXPECT_EQ(main.RunConversion(), 0);
  EXPECT_TRUE(Contains(StatusLines(), "ERROR: Can't put the output of doc.txt on the clipboard"))
      << StatusLines();
}

TEST_F(ConversionRun, NoFileFoundIsToldAndTheRunStillSucceeds) {
  WriteText("empty.txt", "");
  WriteText("void/e1.txt", "");
  WriteText("void/e2.txt", "");
  fs::create_directories(folder.path / "sub");
  struct Case {
    std::string input;
    std::string message;
  };
  const Case cases[] = {
      {folder.File("missing*.txt"), "No files found \"" + folder.File("missing*.txt") + "\""},
      // One empty file is named; a pattern that found only empty files says so of them all.
      {folder.File("empty.txt"), "File \"" + folder.File("empty.txt") + "\" is empty"},
      {folder.File("void/*.txt"), "Files are all empty"},
      // A folder is no file: said as such, not as files that were not found.
      {folder.File("sub"),
       "\"" + folder.File("sub") + "\" is a folder, not a file: choose the files to convert in it"},
  };
  OxvDialog& main = MakeDialog();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    platform.messages.clear();
    main.SetInputFile(c.input);
    EXPECT_EQ(main.RunConversion(), 1);
    EXPECT_EQ(main.FoundNoFiles(), 1);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].caption, "File selection error");
    EXPECT_EQ(platform.messages[0].text, c.message);
    EXPECT_TRUE(Contains(StatusLines(), "ERROR: " + c.message)) << StatusLines();
    EXPECT_FALSE(status().IsShown());
  }
}

// Files chosen in the dialog that went, or were emptied, before Convert: the run converts
// the others, names each one it could not convert and counts it as failed.
TEST_F(ConversionRun, ChosenFileThatWentBeforeTheRunIsNamedAndCountedAsFailed) {
  std::string list = Dir() + "w/";
  for (const char* name : {"a", "b", "c", "d", "e"}) {
    WriteText(std::string("w/") + name + ".txt", kSampleText);
    list += std::string(name[0] == 'a' ? "" : " ") + "\"/" + name + ".txt\"";
  }
  fs::remove(folder.path / "w/c.txt");
  WriteText("w/e.txt", "");
  OxvDialog& main = MakeDialog();
  main.SetInputFile(list);
  EXPECT_EQ(main.RunConversion(), 0);
  EXPECT_EQ(main.GetRunTally().files, 5);
  EXPECT_EQ(main.GetRunTally().converted, 3);
  EXPECT_EQ(main.GetRunTally().failed, 2);
  for (const char* name : {"a", "b", "d"})
    EXPECT_TRUE(fs::exists(folder.File(std::string("w/") + name + ".rtf"))) << name;
  const std::string lines = StatusLines();
  EXPECT_TRUE(Contains(lines, "ERROR: Can't find or open " + folder.File("w/c.txt") + "\n"))
      << lines;
  EXPECT_TRUE(Contains(lines, "ERROR: File is empty " + folder.File("w/e.txt") + "\n")) << lines;
  EXPECT_TRUE(Contains(lines, "Files converted: 3, skipped: 0, failed: 2")) << lines;
}

TEST_F(ConversionRun, ManyFilesQuietenTheMessagesUnlessThePolicyFileSetTheLevel) {
  for (int i = 0; i < 101; ++i)
    WriteText("many/f" + std::to_string(1000 + i) + ".txt", "text\n");
  // The first file's output exists: the run stops at once, after the list was made.
  WriteText("many/f1000.rtf", "keep");
  const std::string levelPolicy = WriteText("level.pol", "Error reporting level: 7\n");
  for (const bool policyFileSetsLevel : {false, true}) {
    SCOPED_TRACE(policyFileSetsLevel);
    OxvDialog& main = MakeDialog();
    if (policyFileSetsLevel) {
      main.SetPolicyFileName(levelPolicy);
      ASSERT_EQ(main.LoadPolicyFile(1), 1);
    }
    main.SetInputFile(folder.File("many/*.txt"));
    EXPECT_EQ(main.RunConversion(), 0);
    EXPECT_EQ(main.GetContext()->InputFiles.GetCount(), 101);
    EXPECT_EQ(main.PolicyFilePolicies().GetInt(PolicyId::ErrorReportingLevel),
              policyFileSetsLevel ? 7 : 1);
    EXPECT_EQ(main.PolicyFilePolicies().GetInt(PolicyId::SuppressINFOMessages),
              policyFileSetsLevel ? 0 : 1);
    status().Destroy();
    dialog.reset();
  }
}

TEST_F(ConversionRun, PolicyFileSheetChangesAndUserLayerAreLaidInOrder) {
  const std::string input = WriteText("doc.txt", kSampleText);
  const std::string policy = WriteText("layers.pol",
                                       "Document Author: From the policy file\n"
                                       "Document Subject: From the policy file\n");
  OxvDialog& main = MakeDialog();
  main.SetPolicyFileName(policy);
  ASSERT_EQ(main.LoadPolicyFile(1), 1);
  EXPECT_TRUE(main.IsPolicyFileLoaded());
  TextPolicy& subject = main.SheetChanges().Text(PolicyId::DocumentSubject);
  subject.value = "From the sheet";
  subject.set = 1;
  main.SetSheetChangesPending(1);
  main.SetInputFile(input);
  main.SetMayOverwrite(1);
  ASSERT_EQ(main.RunConversion(), 1);
  EXPECT_STREQ(main.OutputPassPolicies().GetText(PolicyId::DocumentAuthor).GetText(),
               "From the policy file");
  EXPECT_STREQ(main.OutputPassPolicies().GetText(PolicyId::DocumentSubject).GetText(),
               "From the sheet");
  EXPECT_TRUE(main.UserPolicies().IsSet(PolicyId::DocumentSubject)) << "the user layer accumulates";
  EXPECT_FALSE(main.UserPolicies().IsSet(PolicyId::DocumentAuthor));
  const std::string rtf = ReadBytes(folder.File("doc.rtf"));
  EXPECT_TRUE(Contains(rtf, "From the sheet")) << rtf.substr(0, 600);
  EXPECT_TRUE(Contains(rtf, "From the policy file"));

  // Loading the policy file again forgets the sheet changes.
  ASSERT_EQ(main.LoadPolicyFile(1), 1);
  EXPECT_FALSE(main.SheetChanges().IsSet(PolicyId::DocumentSubject));
}

TEST_F(ConversionRun, MissingMasterPolicyFileIsAnErrorLineAndTheRunGoesOn) {
  const std::string input = WriteText("doc.txt", kSampleText);
  OxvDialog& main = MakeDialog();
  main.SetPolicyFileName(folder.File("gone.pol"));
  main.SetInputFile(input);
  EXPECT_EQ(main.RunConversion(), 1);
  EXPECT_TRUE(Contains(StatusLines(), "ERROR: Can't find master policy file " +
                                          folder.File("gone.pol")));
  EXPECT_EQ(main.LoadPolicyFile(0), 0);
  ASSERT_FALSE(platform.messages.empty());
  EXPECT_EQ(platform.messages.back().caption, "Policy File Error");
  EXPECT_EQ(platform.messages.back().text,
            "Can't find policy file \"" + folder.File("gone.pol") + "\"");
}

// Neither reload path takes a policy file that is no ordinary file: a folder holds no lines
// and would leave the policies reset, a named pipe may never end. Each path refuses it with
// its own message. Run in a child process bounded in processor time (BoundedRun.h), where a
// thread keeps writing to the pipe: a reader of the pipe ends the child instead of hanging
// the test.
TEST_F(ConversionRun, PolicyFileThatIsNoOrdinaryFileIsRefusedOnBothReloadPaths) {
  const std::string input = WriteText("doc.txt", kSampleText);
  ASSERT_EQ(mkfifo(folder.File("pipe.pol").c_str(), 0600), 0);
  fs::create_directories(folder.File("folder.pol"));
  struct Case {
    const char* name;
    bool conversion;  // the reload of a conversion ("always reload"), else the menu command's
    const char* message;
  };
  const Case kCases[] = {
      {"folder.pol", true, "ERROR: Can't find master policy file "},
      {"folder.pol", false, "ERROR: Can't find policy file "},
      {"pipe.pol", true, "ERROR: Can't find master policy file "},
      {"pipe.pol", false, "ERROR: Can't find policy file "},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.name) + (c.conversion ? " in a conversion" : " by the menu"));
    const std::string policy = folder.File(c.name);
    const BoundedRunResult run = RunBounded([&] {
      std::thread([policy] {
        const int pipe = open(policy.c_str(), O_WRONLY);
        while (pipe >= 0 && write(pipe, "\n", 1) == 1) {
        }
      }).detach();
      OxvDialog& main = MakeDialog();
      main.Settings().alwaysReloadPolicy = 1;
      main.SetPolicyFileName(policy);
      main.SetInputFile(input);
      if (c.conversion)
        (void)main.RunConversion();
      else
        main.ReloadPolicyFile();
      return StatusLines();
    });
    EXPECT_TRUE(run.finished) << run.Describe();
    EXPECT_TRUE(Contains(run.output, c.message + policy)) << run.output;
  }
}

// A log that cannot be opened falls back to "kelvane.log" in the output folder, which
// replaces an earlier log of the program there but never a file of the user's of that name.
TEST_F(ConversionRun, LogFallsBackToTheProgramsNameInTheOutputFolder) {
  const std::string input = WriteText("doc.txt", kSampleText);
  const std::string earlierLog = std::string(50, '%') + "\nProcessing : \"old.txt\"\n";
  const struct {
    const char* what;
    const char* before;  // what "kelvane.log" holds first; null when it is missing
    bool fallsBack;
  } kCases[] = {
      {"no file of that name", nullptr, true},
      {"an earlier log of the program", earlierLog.c_str(), true},
      {"the user's own file", "My own notes on the logs.\n", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string fallback = folder.File("kelvane.log");
    fs::remove(fallback);
    fs::remove(folder.File("doc.rtf"));
    if (c.before != nullptr)
      WriteText("kelvane.log", c.before);
    GlobalStatusWindow().ClearStatus();
    OxvDialog& main = MakeDialog();
    Context& ctx = *main.GetContext();
    ctx.Commands.logRequested = 1;
    ctx.Commands.logFileName = folder.File("no-such-folder/run.log").c_str();
    main.SetInputFile(input);
    ASSERT_EQ(main.RunConversion(), 1);
    const std::string log = ReadBytes(fallback);
    const std::string lines = StatusLines();
    EXPECT_TRUE(Contains(lines, "*** Failed to open log file : " +
                                    folder.File("no-such-folder/run.log") + " ***"))
        << lines;
    if (!c.fallsBack) {
      EXPECT_EQ(log, c.before);
      EXPECT_FALSE(Contains(lines, "Opening " + fallback + " instead")) << lines;
      continue;
    }
    EXPECT_TRUE(Contains(log, "---- Making First Pass ----")) << log;
    EXPECT_FALSE(Contains(log, "old.txt")) << log;
    EXPECT_TRUE(Contains(lines, "Opening " + fallback + " instead")) << lines;
  }
}

// A log named among the devices is refused on standard error, as the console program refuses
// it: nothing is converted, the run fails, and no "kelvane.log" takes its place. Run in a
// child process with a view of its own of /dev, never the machine's.
TEST_F(ConversionRun, ALogAmongTheDevicesIsRefusedOnStandardError) {
  const std::string input = WriteText("doc.txt", kSampleText);
  const std::string mine = "My own notes on the logs.\n";
  WriteText("kelvane.log", mine);
  const BoundedRunResult run = RunBounded([&] {
    if (!EnterPrivateDevices())
      return std::string("unavailable");
    OxvDialog& main = MakeDialog();
    Context& ctx = *main.GetContext();
    ctx.Commands.logRequested = 1;
    ctx.Commands.logFileName = "/dev/stderr";
    main.SetInputFile(input);
    testing::internal::CaptureStderr();
    const int converted = main.RunConversion();
    const std::string errors = testing::internal::GetCapturedStderr();
    std::string devices;
    for (const fs::directory_entry& entry : fs::directory_iterator("/dev"))
      devices += entry.path().filename().string() + " ";
    return std::to_string(converted) + "\n" + devices + "\n" + errors;
  });
  if (run.output == "unavailable")
    GTEST_SKIP() << "no private view of /dev for this process";
  ASSERT_TRUE(run.finished) << run.Describe();
  const std::vector<std::string> lines = OutputLines(run, 2);
  EXPECT_EQ(lines[0], "0") << run.output;
  EXPECT_EQ(lines[1], "") << "nothing is made among the devices";
  EXPECT_TRUE(Contains(run.output, "\nERROR: A log file cannot go to a device: /dev/stderr\n"))
      << run.output;
  EXPECT_EQ(ReadBytes(folder.File("kelvane.log")), mine);
  EXPECT_FALSE(fs::exists(folder.File("doc.rtf")));
}

TEST_F(ConversionRun, AutoCloseHidesTheWindowAfterASuccessfulRun) {
  const std::string input = WriteText("doc.txt", kSampleText);
  OxvDialog& main = MakeDialog();
  main.Settings().autoDismissStatusDialog = 1;
  main.SetInputFile(input);
  ASSERT_EQ(main.RunConversion(), 1);
  EXPECT_FALSE(status().IsShown());
}

// Only what the run wrote is viewed: a run that writes nothing does not view the result of
// an earlier run, whose name would now point into the folder of this run's input.
TEST_F(ConversionRun, ResultOfTheRunIsViewedWhenTheSettingAsks) {
  const std::string input = WriteText("doc.txt", kSampleText);
  WriteText("elsewhere/empty.txt", "");
  OxvDialog& main = MakeDialog();
  main.Settings().autoDdeUpdates = 1;
  main.Settings().viewRtfCommand = "/usr/bin/viewer";
  main.SetInputFile(input);
  ASSERT_EQ(main.RunConversion(), 1);
  ASSERT_EQ(platform.processes.size(), 1u);
  EXPECT_EQ(platform.processes[0].program, "/usr/bin/viewer");
  EXPECT_EQ(platform.processes[0].argument, folder.File("doc.rtf"));
  for (const char* name : {"elsewhere/absent.txt", "elsewhere/empty.txt", "absent/doc.txt"}) {
    SCOPED_TRACE(name);
    main.SetInputFile(folder.File(name));
    (void)main.RunConversion();
    EXPECT_EQ(platform.processes.size(), 1u) << platform.processes.back().argument;
    EXPECT_EQ(main.GetLastOutputFile(), "");
  }
}

// After a run of several files the document viewed is the last one written, the one View
// Results opens.
TEST_F(ConversionRun, RunOfSeveralFilesViewsTheLastDocumentWritten) {
  WriteText("a.txt", kSampleText);
  WriteText("b.txt", kSampleText);
  OxvDialog& main = MakeDialog();
  main.Settings().autoDdeUpdates = 1;
  main.Settings().viewRtfCommand = "/usr/bin/viewer";
  main.SetInputFile(folder.File("*.txt"));
  ASSERT_EQ(main.RunConversion(), 1);
  ASSERT_EQ(platform.processes.size(), 1u);
  ASSERT_FALSE(main.GetLastWrittenFile().empty());
  EXPECT_EQ(platform.processes[0].argument, main.GetLastWrittenFile());
  EXPECT_TRUE(fs::exists(folder.File("a.rtf")));
  EXPECT_TRUE(fs::exists(folder.File("b.rtf")));
}

// A run that fails says so, never "Conversion complete", and says why: in the status window,
// and in a box when that window is hidden.
TEST_F(ConversionRun, FailedRunSaysThatItFailedAndWhy) {
  WriteText("program.txt", std::string("\x7F" "ELF\x02\0\0\0", 8));
  WriteText("doc.txt", kSampleText);
  fs::create_directories(folder.File("doc.rtf"));  // a folder where the output would go
  struct Case {
    const char* input;
    bool statusShown;
    const char* reason;
  };
  const Case cases[] = {
      {"program.txt", false, "ERROR: File looks binary (an ELF program), not text: "},
      {"program.txt", true, "ERROR: File looks binary (an ELF program), not text: "},
      {"doc.txt", false, "doc.rtf\": Is a directory"},
  };
  OxvDialog& main = MakeDialog();
  main.SetMayOverwrite(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.input) + (c.statusShown ? " shown" : " hidden"));
    platform.messages.clear();
    status().Hide();
    main.Settings().displayStatusDialog = c.statusShown ? 1 : 0;
    main.SetInputFile(folder.File(c.input));
    EXPECT_EQ(main.RunConversion(), 0);
    const std::string lines = StatusLines();
    EXPECT_FALSE(Contains(lines, "Conversion complete")) << lines;
    EXPECT_TRUE(Contains(lines, "Conversion failed")) << lines;
    EXPECT_TRUE(Contains(lines, c.reason)) << lines;
    if (c.statusShown) {
      EXPECT_TRUE(platform.messages.empty());
      continue;
    }
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].caption, "Convert Error");
    EXPECT_EQ(platform.messages[0].text.rfind("Conversion failed\n\r", 0), 0u);
    EXPECT_TRUE(Contains(platform.messages[0].text, c.reason)) << platform.messages[0].text;
  }
}

TEST(BaseDialogRules, MakeOutputNameKeepsNameAndExtension) {
  HeadlessPlatform platform;
  OxvDialog main(platform, GlobalStatusWindow());
  struct Case {
    const char* inputDir;
    const char* input;
    const char* output;
    int result;
  };
  const Case cases[] = {
      {"/data/in/", "report.txt", "report.rtf", 1},
      {"", "/data/in/report", "report.rtf", 1},
      {"/data/v1.2/", "readme", "readme.rtf", 1},
      {"/data/in/", "*.txt", "*.rtf", 0},
      {"/data/in/", "\"a.txt\" \"b.txt\"", "*.rtf", 0},
      {"", " a.txt", "*.rtf", 0},
      {"", "", "*.rtf", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.inputDir) + c.input);
    main.SetInputDir(c.inputDir);
    std::string output;
    EXPECT_EQ(main.MakeOutputName(c.input, output), c.result);
    EXPECT_EQ(output, c.output);
    EXPECT_EQ(main.GetDerivedOutputName(), c.output);
  }
}

TEST(BaseDialogRules, PolicyChangeMarksThePassesItsCategoryNeeds) {
  HeadlessPlatform platform;
  OxvDialog main(platform, GlobalStatusWindow());
  CommandSettings& commands = main.GetContext()->Commands;
  struct Case {
    int category;
    int result;
    int analysis, contents, output;
  };
  const Case cases[] = {
      {1, 0, 0, 0, 0}, {2, 0, 1, 0, 0}, {3, 0, 0, 0, 0}, {4, 1, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.category);
    commands.analysisPassEnabled = commands.contentsPassEnabled = commands.outputPassEnabled = 0;
    EXPECT_EQ(main.NotePolicyChange(c.category), c.result);
    EXPECT_EQ(commands.analysisPassEnabled, c.analysis);
    EXPECT_EQ(commands.contentsPassEnabled, c.contents);
    EXPECT_EQ(commands.outputPassEnabled, c.output);
  }
}

// A policy file that could not be read whole (a value it could not take, a link dictionary
// that is missing) fails every run that uses it, and each run says why in its own messages,
// each reason once: with the file read again for the run and without, loaded before any
// conversion or after one.
TEST_F(ConversionRun, PolicyFileNotReadWholeFailsTheRunAndSaysWhy) {
  const std::string input = WriteText("doc.txt", kSampleText);
  const std::string policy =
      WriteText("bad.pol", "Page Width: banana\nLink Dictionary file: " +
                               folder.File("gone.dict") + "\n");
  const auto count = [](const std::string& text, const std::string& part) {
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
      ++found;
    return found;
  };
  for (const bool converted : {false, true}) {
   for (const bool reload : {true, false}) {
    SCOPED_TRACE(std::string(reload ? "read again" : "read once") +
                 (converted ? ", after a conversion" : ""));
    fs::remove(folder.File("doc.rtf"));
    OxvDialog& main = MakeDialog();
    if (converted) {
      main.SetInputFile(input);
      ASSERT_EQ(main.RunConversion(), 1) << StatusLines();
      fs::remove(folder.File("doc.rtf"));
    }
    main.SetPolicyFileName(policy);
    ASSERT_EQ(main.LoadPolicyFile(0), 1);
    const std::string atLoad = StatusLines();
    EXPECT_TRUE(Contains(atLoad, "gone.dict")) << atLoad;
    main.Settings().alwaysReloadPolicy = reload ? 1 : 0;
    main.SetInputFile(input);
    EXPECT_EQ(main.RunConversion(), 0);
    const std::string lines = StatusLines();
    EXPECT_EQ(count(lines, "gone.dict"), 1u) << lines;
    EXPECT_EQ(count(lines, "banana"), 1u) << lines;
    EXPECT_EQ(count(lines, "ERROR: Policy file \"" + policy + "\" could not be used whole"), 1u)
        << lines;
    EXPECT_FALSE(Contains(lines, "Conversion complete")) << lines;
    EXPECT_TRUE(fs::exists(folder.File("doc.rtf"))) << "converted with what could be used";
   }
  }
}

// A policy file naming a missing link dictionary: a run of several files says so once, however
// often the run reads the policy file again.
TEST_F(ConversionRun, MissingLinkDictionaryIsToldOnceInARunOfSeveralFiles) {
  WriteText("w/a.txt", kSampleText);
  WriteText("w/b.txt", kSampleText);
  WriteText("w/c.txt", kSampleText);
  const std::string policy =
      WriteText("links.pol", "Link Dictionary file: " + folder.File("gone.dict") + "\n");
  for (const bool reload : {true, false}) {
    SCOPED_TRACE(reload ? "read again" : "read once");
    for (const char* name : {"w/a.rtf", "w/b.rtf", "w/c.rtf"})
      fs::remove(folder.File(name));
    OxvDialog& main = MakeDialog();
    main.SetPolicyFileName(policy);
    ASSERT_EQ(main.LoadPolicyFile(0), 1);
    main.Settings().alwaysReloadPolicy = reload ? 1 : 0;
    main.SetInputFile(folder.File("w/*.txt"));
    EXPECT_EQ(main.RunConversion(), 0);
    EXPECT_EQ(main.GetRunTally().converted, 3);
    const std::string lines = StatusLines();
    std::size_t told = 0;
    for (std::size_t at = lines.find("gone.dict"); at != std::string::npos;
         at = lines.find("gone.dict", at + 1))
      ++told;
    EXPECT_EQ(told, 1u) << lines;
  }
}

// The closing count of a run of several files, with a file skipped and one failed among
// them: the run goes on past both.
TEST_F(ConversionRun, RunOfSeveralFilesGoesOnAndCountsWhatBecameOfEach) {
  WriteText("w/a.txt", kSampleText);
  WriteText("w/b.txt", kSampleText);
  WriteText("w/c.txt", std::string("\x7F" "ELF\x02\0\0\0", 8));
  WriteText("w/d.txt", kSampleText);
  WriteText("w/b.rtf", "keep me");
  OxvDialog& main = MakeDialog();
  main.SetInputFile(folder.File("w/*.txt"));
  EXPECT_EQ(main.RunConversion(), 0);
  EXPECT_EQ(main.GetRunTally().files, 4);
  EXPECT_EQ(main.GetRunTally().converted, 2);
  EXPECT_EQ(main.GetRunTally().skipped, 1);
  EXPECT_EQ(main.GetRunTally().failed, 1);
  EXPECT_TRUE(fs::exists(folder.File("w/d.rtf")));
  EXPECT_EQ(ReadBytes(folder.File("w/b.rtf")), "keep me");
  EXPECT_TRUE(Contains(StatusLines(), "Files converted: 2, skipped: 1, failed: 1"))
      << StatusLines();
  EXPECT_TRUE(platform.messages.empty()) << "the status window shows it all";
}

// A policy file that names a missing link dictionary or styles file, loaded in the main
// dialog and then used by a conversion: each problem is told once in the status window.
TEST_F(ConversionRun, MissingFilesOfAPolicyAreToldOnce) {
  struct Case {
    const char* line;  // the policy naming the file
    const char* name;
  };
  const Case cases[] = {
      {"Link Dictionary file: ", "gone.dict"},
      {"Style file: ", "gone.sty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteText("doc.txt", kSampleText);
    fs::remove(folder.File("doc.rtf"));
    const std::string policy = WriteText("p.pol", std::string(c.line) + folder.File(c.name) + "\n");
    OxvDialog& main = MakeDialog();
    main.SetPolicyFileName(policy);
    (void)main.LoadPolicyFile(0);
    main.Settings().alwaysReloadPolicy = 1;
    main.SetInputFile(folder.File("doc.txt"));
    (void)main.RunConversion();
    const std::string lines = StatusLines();
    std::size_t told = 0;
    for (std::size_t at = lines.find(c.name); at != std::string::npos; at = lines.find(c.name, at + 1))
      ++told;
    EXPECT_EQ(told, 1u) << lines;
  }
}

// The default document title speaks the interface language; a title of the user's own is
// kept whatever the language.
TEST_F(ConversionRun, DefaultDocumentTitleSpeaksTheInterfaceLanguage) {
  if (!HasBuiltInTranslation(kLanguageGerman))
    GTEST_SKIP() << "German is not built in";
  const std::string input = WriteText("doc.txt", kSampleText);
  OxvDialog& main = MakeDialog();
  main.SetInputFile(input);
  main.SetMayOverwrite(1);
  const struct {
    int language;
    const char* title;
  } cases[] = {
      {kLanguageGerman, "{\\title Konvertiert aus \"doc.txt\" am "},
      {kLanguageEnglish, "{\\title Converted from \"doc.txt\" on "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    main.SetLanguage(c.language);
    ASSERT_EQ(main.RunConversion(), 1);
    EXPECT_TRUE(Contains(ReadBytes(folder.File("doc.rtf")), c.title));
  }
  main.SheetChanges().Text(PolicyId::DocumentTitle).value.Assign("Mein Titel");
  main.SheetChanges().Text(PolicyId::DocumentTitle).set = 1;
  main.SetSheetChangesPending(1);
  main.SetLanguage(kLanguageGerman);
  EXPECT_STREQ(main.SheetChanges().GetText(PolicyId::DocumentTitle).GetText(), "Mein Titel");
  main.SetLanguage(kLanguageEnglish);
}

// The status window shows each file's start and each pass however the messages are
// filtered: a long pass never leaves it silent. Marked lines still obey their filters.
TEST_F(ConversionRun, ProgressLinesShowHoweverTheMessagesAreFiltered) {
  const std::string input = WriteText("doc.txt", kSampleText);
  OxvDialog& main = MakeDialog();
  main.SetInputFile(input);
  main.SetMayOverwrite(1);
  const struct {
    const char* name;
    PolicyId id;
    int value;
  } filters[] = {
      {"INFO", PolicyId::SuppressINFOMessages, 1},
      {"WARNING", PolicyId::SuppressWARNINGMessages, 1},
      {"display", PolicyId::DisplayMessages, 0},
  };
  for (const auto& filter : filters) {
    SCOPED_TRACE(filter.name);
    BoolPolicy& policy = main.SheetChanges().Bool(filter.id);
    policy.value = filter.value;
    policy.set = 1;
    main.SetSheetChangesPending(1);
    ASSERT_EQ(main.RunConversion(), 1);
    const std::string lines = StatusLines();
    for (const char* progress : {"Processing : \"", "---- Making First Pass ----",
                                 "---- Starting Output pass ----", "Generating RTF file "})
      EXPECT_TRUE(Contains(lines, progress)) << progress << "\n" << lines;
    EXPECT_FALSE(Contains(lines, "INFO: ")) << lines;
  }
}
