#include "app/OxvApp.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "DesktopFixture.h"

namespace fs = std::filesystem;

namespace {

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Start-up on the headless desktop: every run of the main dialog is recorded with the input
// it showed.
class StartUp : public DesktopTest {
 protected:
  StartUp() {
    platform.modalScripts[kDialogMain] = [this](HeadlessDialog& window) {
      mainDialogInputs.push_back(window.GetText(1122));
      return 2;
    };
  }
  int Run(const std::vector<std::string>& args) {
    OxvApp app(platform);
    return app.InitInstance(args);
  }
  std::vector<std::string> mainDialogInputs;
};

}  // namespace

TEST_F(StartUp, WithoutArgumentsTheMainDialogRuns) {
  EXPECT_EQ(Run({}), 0);
  ASSERT_EQ(mainDialogInputs.size(), 1u);
  EXPECT_EQ(mainDialogInputs[0], "");
  EXPECT_TRUE(platform.messages.empty());
}

// A first start on a desktop where no program is registered for web pages or RTF: nothing
// asks at start-up, and a conversion of the command line runs through without a box.
TEST_F(StartUp, FirstStartWithoutABrowserAsksNothing) {
  platform.settings = MemorySettingsStore();
  EXPECT_EQ(Run({}), 0);
  EXPECT_EQ(mainDialogInputs.size(), 1u);
  EXPECT_TRUE(platform.messages.empty()) << platform.messages.front().text;
  EXPECT_TRUE(platform.sheets.empty()) << "no settings sheet opens by itself";

  platform.settings = MemorySettingsStore();
  mainDialogInputs.clear();
  const std::string input = WriteText("doc.txt", kSampleText);
  EXPECT_EQ(Run({input}), 0) << StatusLines();
  EXPECT_EQ(ReadBytes(folder.File("doc.rtf")).rfind("{\\rtf", 0), 0u);
  EXPECT_TRUE(platform.messages.empty()) << platform.messages.front().text;
  EXPECT_TRUE(platform.sheets.empty());
  EXPECT_TRUE(mainDialogInputs.empty());
  EXPECT_TRUE(Contains(StatusLines(),
                       "WARNING: No program to view the results was found: choose one on the "
                       "'Viewers' page of the settings"))
      << StatusLines();
}

TEST_F(StartUp, DdeThatHungLastTimeIsSwitchedOff) {
  (void)platform.settings.Write("SOFTWARE\\Norvane\\Kelvane\\DDEWorking", "No");
  (void)platform.settings.Write("SOFTWARE\\Norvane\\Kelvane\\UseDDEToViewHTML", "Yes");
  EXPECT_EQ(Run({}), 0);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].caption, "Problems using DDE detected");
  std::string stored;
  ASSERT_TRUE(platform.settings.Read("SOFTWARE\\Norvane\\Kelvane\\UseDDEToViewHTML", stored));
  EXPECT_EQ(stored, "No") << "saved when the main dialog went away";
}

// "/?" and the desktop's own "--help" and "-h" print the same list of qualifiers once,
// convert nothing and open no window.
TEST_F(StartUp, HelpQualifierConvertsNothingAndShowsNoDialog) {
  const std::string input = WriteText("doc.txt", kSampleText);
  std::string first;
  for (const char* help : {"/?", "--help", "-h"}) {
    SCOPED_TRACE(help);
    testing::internal::CaptureStdout();
    const int status = Run({input, help});
    const std::string usage = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(mainDialogInputs.empty());
    EXPECT_FALSE(fs::exists(folder.File("doc.rtf")));
    EXPECT_NE(usage.find("/?"), std::string::npos) << usage;
    // Once: the list is printed as the qualifier is read, under this program's name.
    EXPECT_EQ(usage.find("Usage :"), usage.rfind("Usage :")) << usage;
    EXPECT_NE(usage.find("\nUsage : kelvane filespec1 "), std::string::npos) << usage;
    EXPECT_EQ(usage.find("console version"), std::string::npos) << usage;
    EXPECT_EQ(usage.find("kvlcons"), std::string::npos) << usage;
    if (first.empty())
      first = usage;
    EXPECT_EQ(usage, first);
  }
}

TEST_F(StartUp, OneFileIsConvertedWithoutTheMainDialog) {
  const std::string input = WriteText("doc.txt", kSampleText);
  (void)platform.settings.Write("SOFTWARE\\Norvane\\Kelvane\\DragAndDrop\\ViewStatusWindow",
                                "Yes");
  EXPECT_EQ(Run({input}), 0);
  EXPECT_TRUE(mainDialogInputs.empty());
  EXPECT_EQ(ReadBytes(folder.File("doc.rtf")).rfind("{\\rtf", 0), 0u);
  EXPECT_TRUE(Contains(StatusLines(), "---- Starting Output pass ----")) << StatusLines();
  EXPECT_TRUE(platform.messages.empty());
  std::string recent;
  ASSERT_TRUE(platform.settings.Read("SOFTWARE\\Norvane\\Kelvane\\Files\\MRU00", recent));
  EXPECT_EQ(recent, input);
}

TEST_F(StartUp, StartProgramOpensTheMainDialogAfterASuccessfulRun) {
  const std::string input = WriteText("doc.txt", kSampleText);
  (void)platform.settings.Write("SOFTWARE\\Norvane\\Kelvane\\DragAndDrop\\StartProgram", "Yes");
  EXPECT_EQ(Run({input}), 0);
  ASSERT_EQ(mainDialogInputs.size(), 1u);
  EXPECT_EQ(mainDialogInputs[0], input);
}

TEST_F(StartUp, FailedConversionIsToldAndOpensTheMainDialog) {
  const std::string input = WriteText("doc.txt", kSampleText);
  WriteText("doc.rtf", "keep me");
  EXPECT_EQ(Run({input}), 1);
  ASSERT_EQ(platform.messages.size(), 2u);
  EXPECT_EQ(platform.messages[0].caption, "Output File Error");
  EXPECT_EQ(platform.messages[1].text,
            "Conversion failed\n\rERROR: File already exists - " + folder.File("doc.rtf"));
  EXPECT_EQ(platform.messages[1].caption, "Convert Error");
  ASSERT_EQ(mainDialogInputs.size(), 1u);
  EXPECT_EQ(mainDialogInputs[0], input) << "the arguments are already filled in";
  EXPECT_EQ(ReadBytes(folder.File("doc.rtf")), "keep me");
}

// Unattended (every box answered by itself, its text written to standard error) a failure
// ends the program with its reason in the box, said once, instead of waiting in the main
// dialog; the setting still opens it.
TEST_F(StartUp, UnattendedFailedConversionExitsWithoutTheMainDialog) {
  const std::string input = WriteText("doc.txt", kSampleText);
  WriteText("doc.rtf", "keep me");
  platform.unattended = true;
  struct Case {
    const char* startProgram;
    std::size_t mainDialogRuns;
  };
  const Case cases[] = {{"No", 0}, {"Yes", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startProgram);
    mainDialogInputs.clear();
    (void)platform.settings.Write("SOFTWARE\\Norvane\\Kelvane\\DragAndDrop\\StartProgram",
                                  c.startProgram);
    platform.messages.clear();
    testing::internal::CaptureStderr();
    EXPECT_EQ(Run({input}), 1);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors, "") << "the box says it";
    ASSERT_FALSE(platform.messages.empty());
    EXPECT_TRUE(Contains(platform.messages.back().text,
                         "ERROR: File already exists - " + folder.File("doc.rtf")))
        << platform.messages.back().text;
    EXPECT_EQ(mainDialogInputs.size(), c.mainDialogRuns);
  }
}

TEST_F(StartUp, RunThatFindsNoFileExitsNonZero) {
  const std::string input = WriteText("empty.txt", "");
  EXPECT_EQ(Run({input}), 1);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text, "File \"" + input + "\" is empty");
  EXPECT_TRUE(mainDialogInputs.empty());
}

TEST_F(StartUp, FilesOfSeveralFoldersAreEachConvertedInTheirOwnFolder) {
  const std::string a = WriteText("one/a.txt", kSampleText);
  const std::string b = WriteText("two/b.txt", kSampleText);
  const std::string c = WriteText("two/c.txt", kSampleText);
  EXPECT_EQ(Run({a, b, c}), 0) << StatusLines();
  EXPECT_TRUE(fs::exists(folder.File("one/a.rtf")));
  EXPECT_TRUE(fs::exists(folder.File("two/b.rtf")));
  EXPECT_TRUE(fs::exists(folder.File("two/c.rtf")));
  EXPECT_FALSE(fs::exists(folder.File("one/b.rtf")));
  EXPECT_TRUE(platform.messages.empty());
}

// The files among the arguments are converted; the run still fails for the arguments that
// were refused.
TEST_F(StartUp, ArgumentFormsThatAreNotInputFiles) {
  const std::string input = WriteText("doc.txt", kSampleText);
  const std::string policy = WriteText("Settings.POL", "Document Author: Somebody\n");
  EXPECT_EQ(Run({policy, "name@host", folder.File("absent.txt"), "/NOSUCHQUALIFIER", input}), 1);
  ASSERT_EQ(platform.messages.size(), 2u);
  EXPECT_EQ(platform.messages[0].text, "Steering files not yet supported");
  EXPECT_EQ(platform.messages[0].icon, MessageIcon::None);
  EXPECT_EQ(platform.messages[1].text, "Unable to locate file \"" + folder.File("absent.txt") + "\"");
  EXPECT_TRUE(Contains(StatusLines(), "Failed to parse - /NOSUCHQUALIFIER")) << StatusLines();
  EXPECT_TRUE(Contains(StatusLines(), "Loading policy file " + policy)) << StatusLines();
  EXPECT_TRUE(Contains(ReadBytes(folder.File("doc.rtf")), "Somebody"));
  std::string recent;
  ASSERT_TRUE(platform.settings.Read("SOFTWARE\\Norvane\\Kelvane\\Policy\\MRU00", recent));
  EXPECT_EQ(recent, policy);
}

// A command line with an argument that names no file, a qualifier the parser refuses or a
// steering file fails the run, also when the other files convert. Unattended the program
// never waits in the main dialog: with no input left it ends at once, the reason told by a
// box (whose text goes to standard error there) or by the qualifier parser on standard error.
// A name that an existing file bears is that file, whatever it holds.
TEST_F(StartUp, UnattendedRunWithARefusedArgumentEndsNonZeroWithoutWaiting) {
  const std::string doc = WriteText("doc.txt", kSampleText);
  const std::string at = WriteText("a@b.txt", kSampleText);
  platform.unattended = true;
  const std::string kRefused = "*** Unrecognised, ambiguous or repeated qualifiers : ";
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* converted;  // the RTF written, or empty
    std::string stderrLine;  // empty when a box says it
    std::string box;         // empty when no box is shown
  };
  const Case cases[] = {
      {{doc, folder.File("nosuch.txt")}, 1, "doc.rtf", "",
       "Unable to locate file \"" + folder.File("nosuch.txt") + "\""},
      {{doc, "-x"}, 1, "doc.rtf", kRefused + "/x \n", ""},
      {{doc, "/BOGUS"}, 1, "doc.rtf", kRefused + "/BOGUS \n", ""},
      {{"-x"}, 1, "", kRefused + "/x \n", ""},
      {{folder.File("nosuch@b.txt")}, 1, "", "", "Steering files not yet supported"},
      // An empty argument names no file: said as the console program says it.
      {{doc, ""}, 1, "doc.rtf", "", "ERROR: An empty argument names no file: it was left out"},
      {{""}, 1, "", "", "ERROR: An empty argument names no file: it was left out"},
      {{at}, 0, "a@b.rtf", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    for (const char* rtf : {"doc.rtf", "a@b.rtf"})
      fs::remove(folder.File(rtf));
    platform.messages.clear();
    mainDialogInputs.clear();
    testing::internal::CaptureStderr();
    EXPECT_EQ(Run(c.args), c.status) << StatusLines();
    if (!c.stderrLine.empty()) {
      EXPECT_TRUE(Contains(StatusLines(), "Failed to parse - ")) << StatusLines();
    }
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors, c.stderrLine);
    EXPECT_TRUE(mainDialogInputs.empty()) << "nobody is there to use the main dialog";
    if (*c.converted != '\0') {
      EXPECT_EQ(ReadBytes(folder.File(c.converted)).rfind("{\\rtf", 0), 0u);
    }
    if (c.box.empty()) {
      EXPECT_TRUE(platform.messages.empty()) << platform.messages.front().text;
      continue;
    }
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, c.box);
  }
  // Attended, a refused qualifier alone opens the main dialog, and the run fails unless the
  // user converts something there.
  platform.unattended = false;
  mainDialogInputs.clear();
  EXPECT_EQ(Run({"-x"}), 1);
  EXPECT_EQ(mainDialogInputs.size(), 1u);
}

// A name or a qualifier holding a line end forges no line of its own on standard error or in
// a box: its control characters are shown escaped, as the console program shows them.
TEST_F(StartUp, ControlCharactersOfAnArgumentAreShownEscaped) {
  const std::string doc = WriteText("doc.txt", kSampleText);
  platform.unattended = true;
  const std::string missing = folder.File("x\nERROR: forged\r.txt");
  testing::internal::CaptureStderr();
  EXPECT_EQ(Run({doc, missing, "/LIST=a\nERROR: forged"}), 1);
  const std::string errors = testing::internal::GetCapturedStderr();
  const std::string all = errors + "\n" + StatusLines();
  EXPECT_EQ(all.find("\nERROR: forged"), std::string::npos) << all;
  EXPECT_EQ(all.find('\r'), std::string::npos) << all;
  EXPECT_TRUE(Contains(errors, "/LIST=a\\x0AERROR: forged")) << errors;
  EXPECT_TRUE(Contains(StatusLines(), "Failed to parse - /LIST=a\\x0AERROR: forged")) << all;
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text,
            "Unable to locate file \"" + folder.File("x\\x0AERROR: forged\\x0D.txt") + "\"");
}

TEST_F(StartUp, WildcardFirstArgumentKeepsItsPattern) {
  WriteText("w/a.txt", kSampleText);
  WriteText("w/b.txt", kSampleText);
  EXPECT_EQ(Run({folder.File("w/*.txt")}), 0) << StatusLines();
  EXPECT_TRUE(fs::exists(folder.File("w/a.rtf")));
  EXPECT_TRUE(fs::exists(folder.File("w/b.rtf")));
}

TEST(LanguageIdFromName, NamesMapToTheirIdsAndAnythingElseToEnglish) {
  struct Case {
    const char* name;
    int code;
  };
  const Case cases[] = {
      {"Dutch", 9},   {"English", 1}, {"French", 4},     {"German", 2},  {"Italian", 6},
      {"Spanish", 3}, {"Swedish", 7}, {"Portuguese", 5}, {"Russian", 8}, {"Other", -1},
      {"german", 1},  {"", 1},        {"Klingon", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LanguageIdFromName(c.name), c.code);
  }
}

// A command line whose file arguments name no file: a missing name, a wildcard that matches
// nothing, a folder. The box says which (with its icon); unattended the program ends at once,
// else the main dialog opens without the input of the last use, and the run still counts as
// failed unless the user converts something there.
TEST_F(StartUp, NamesThatMatchNoFileEndTheRunNonZero) {
  WriteText("w/a.txt", kSampleText);
  const std::string previous = WriteText("last.txt", kSampleText);
  (void)platform.settings.Write("SOFTWARE\\Norvane\\Kelvane\\RememberSettings", "Yes");
  (void)platform.settings.Write("SOFTWARE\\Norvane\\Kelvane\\PreviousSettings\\InputFile",
                                previous);
  const std::string names[] = {folder.File("nothere.txt"), folder.File("w/*.zzz"),
                               folder.File("w")};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    for (const bool unattended : {false, true}) {
      SCOPED_TRACE(unattended ? "unattended" : "attended");
      platform.unattended = unattended;
      platform.messages.clear();
      mainDialogInputs.clear();
      EXPECT_EQ(Run({name}), 1);
      ASSERT_EQ(platform.messages.size(), 1u);
      EXPECT_EQ(platform.messages[0].text, "Unable to locate file \"" + name + "\"");
      EXPECT_EQ(platform.messages[0].icon, MessageIcon::Warning);
      if (unattended) {
        EXPECT_TRUE(mainDialogInputs.empty());
      } else {
        ASSERT_EQ(mainDialogInputs.size(), 1u);
        EXPECT_EQ(mainDialogInputs[0], "") << "not the input of the last use";
      }
    }
  }
  EXPECT_FALSE(fs::exists(folder.File("w/a.rtf")));
}

// A start whose own run came to nothing (a name that matches no file, a conversion that
// failed) succeeds when the user then converts in the main dialog, and only then.
TEST_F(StartUp, FailedStartThenAConversionInTheMainDialogSucceeds) {
  const std::string other = WriteText("other.txt", kSampleText);
  const std::string binary = WriteText("tool.txt", std::string("\x7f" "ELF\x02\x01\x01", 7) +
                                                       std::string(4096, '\0'));
  for (const std::string& argument : {folder.File("nothere.txt"), binary}) {
    for (const bool converts : {true, false}) {
      SCOPED_TRACE(argument + (converts ? " then a conversion" : " then nothing"));
      fs::remove(folder.File("other.rtf"));
      platform.modalScripts[kDialogMain] = [&](HeadlessDialog& window) {
        if (!converts)
          return 2;
        window.SetText(1122, other);
        (void)window.Fire(1122, DialogEvent::KillFocus);
        (void)window.Fire(1015, DialogEvent::Click);
        return 2;
      };
      EXPECT_EQ(Run({argument}), converts ? 0 : 1) << StatusLines();
      EXPECT_EQ(fs::exists(folder.File("other.rtf")), converts);
    }
  }
}

// The box about a name that matches no file speaks the stored language.
TEST_F(StartUp, MissingNameIsToldInTheStoredLanguage) {
  (void)platform.settings.Write("SOFTWARE\\Norvane\\Kelvane\\Languages\\Language", "German");
  platform.unattended = true;
  const std::string name = folder.File("nothere.txt");
  EXPECT_EQ(Run({name}), 1);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text, "Datei \"" + name + "\" nicht gefunden");
}

// A policy file named on the command line by a relative name is remembered by its full
// path, in the last-used setting and the recent list: a later start in another folder finds
// it.
TEST_F(StartUp, PolicyFileOfTheCommandLineIsRememberedByItsFullPath) {
  const std::string input = WriteText("doc.txt", kSampleText);
  const std::string policy = WriteText("house.pol", "Document Author: House\n");
  (void)platform.settings.Write("SOFTWARE\\Norvane\\Kelvane\\RememberSettings", "Yes");
  // The main dialog opens after the run and keeps its last policy file as it closes.
  (void)platform.settings.Write("SOFTWARE\\Norvane\\Kelvane\\DragAndDrop\\StartProgram", "Yes");
  const fs::path before = fs::current_path();
  fs::current_path(folder.path);
  const int status = Run({"doc.txt", "house.pol"});
  fs::current_path(before);
  EXPECT_EQ(status, 0) << StatusLines();
  std::string last, recent;
  ASSERT_TRUE(platform.settings.Read("SOFTWARE\\Norvane\\Kelvane\\PreviousSettings\\PolicyFile", last));
  EXPECT_EQ(last, policy);
  ASSERT_TRUE(platform.settings.Read("SOFTWARE\\Norvane\\Kelvane\\Policy\\MRU00", recent));
  EXPECT_EQ(recent, policy);
  EXPECT_NE(ReadBytes(folder.File("doc.rtf")).find("House"), std::string::npos);
}

// A run that fails on a file it was told to use (a missing include) keeps its document, and
// says why: every line in the status window, which shows, and the error in the box.
TEST_F(StartUp, FailedRunSaysWhyInTheBoxAndTheStatusWindow) {
  const std::string input =
      WriteText("doc.txt", std::string(kSampleText) + "$_$_INCLUDE " + folder.File("gone.inc") +
                               "\n\nThe end.\n");
  bool statusShown = false;
  platform.modalScripts[kDialogMain] = [&](HeadlessDialog&) {
    statusShown = status().IsShown();
    return 2;
  };
  testing::internal::CaptureStderr();
  EXPECT_EQ(Run({input}), 1);
  const std::string errors = testing::internal::GetCapturedStderr();
  ASSERT_FALSE(platform.messages.empty());
  const ShownMessage& box = platform.messages.back();
  EXPECT_EQ(box.caption, "Convert Error");
  EXPECT_TRUE(Contains(box.text, "gone.inc")) << box.text;
  EXPECT_TRUE(Contains(errors, "gone.inc")) << errors;
  EXPECT_TRUE(statusShown) << "beside the main dialog";
  EXPECT_TRUE(Contains(StatusLines(), "gone.inc")) << StatusLines();
  EXPECT_TRUE(fs::exists(folder.File("doc.rtf")));
}

// With the settings remembered, a command-line run honours the saved "May overwrite existing
// files", and a failed run's main dialog does not store "No" over it.
TEST_F(StartUp, CommandLineRunHonoursTheSavedOverwriteChoice) {
  const std::string input = WriteText("doc.txt", kSampleText);
  WriteText("doc.rtf", "old");
  const std::string key = "SOFTWARE\\Norvane\\Kelvane\\PreviousSettings\\OverwriteFiles";
  (void)platform.settings.Write("SOFTWARE\\Norvane\\Kelvane\\RememberSettings", "Yes");
  (void)platform.settings.Write(key, "Yes");
  EXPECT_EQ(Run({input}), 0) << StatusLines();
  EXPECT_EQ(ReadBytes(folder.File("doc.rtf")).rfind("{\\rtf", 0), 0u);
  EXPECT_FALSE(Contains(StatusLines(), "already exists")) << StatusLines();

  // A failing run (an input that is no text) opens the main dialog; closing it keeps "Yes".
  const std::string binary = WriteText("tool.txt", std::string("\x7f" "ELF\x02\x01\x01", 7) +
                                                       std::string(4096, '\0'));
  EXPECT_EQ(Run({binary}), 1);
  ASSERT_EQ(mainDialogInputs.size(), 1u);
  std::string stored;
  ASSERT_TRUE(platform.settings.Read(key, stored));
  EXPECT_EQ(stored, "Yes");
}

// A wildcard run goes past a file whose output exists, converts the rest, and ends with the
// count of converted, skipped and failed files; it is not a success.
TEST_F(StartUp, WildcardRunSkipsExistingOutputAndGoesOn) {
  WriteText("w/a.txt", kSampleText);
  WriteText("w/b.txt", kSampleText);
  WriteText("w/c.txt", kSampleText);
  WriteText("w/b.rtf", "keep me");
  EXPECT_EQ(Run({folder.File("w/*.txt")}), 1);
  EXPECT_EQ(ReadBytes(folder.File("w/a.rtf")).rfind("{\\rtf", 0), 0u);
  EXPECT_EQ(ReadBytes(folder.File("w/c.rtf")).rfind("{\\rtf", 0), 0u);
  EXPECT_EQ(ReadBytes(folder.File("w/b.rtf")), "keep me");
  const std::string lines = StatusLines();
  EXPECT_TRUE(Contains(lines, "ERROR: File already exists - " + folder.File("w/b.rtf"))) << lines;
  EXPECT_TRUE(Contains(lines, "Files converted: 2, skipped: 1, failed: 0")) << lines;
  ASSERT_EQ(platform.messages.size(), 1u) << "no box per skipped file";
  EXPECT_EQ(platform.messages[0].caption, "Convert Error");
  EXPECT_TRUE(Contains(platform.messages[0].text, "Files converted: 2, skipped: 1, failed: 0"))
      << platform.messages[0].text;
}

// With a default policy file in use, every start loads it, not the file last loaded in the
// main dialog; the main dialog says which policy is in force.
TEST_F(StartUp, DefaultPolicyFileWinsOverTheLastOneLoaded) {
  const std::string chosen = WriteText("default.pol", "Document Author: Default\n");
  const std::string last = WriteText("last.pol", "Document Author: Last\n");
  const std::string root = "SOFTWARE\\Norvane\\Kelvane\\";
  (void)platform.settings.Write(root + "DefaultPolicy\\Used", "Yes");
  (void)platform.settings.Write(root + "DefaultPolicy\\File", chosen);
  (void)platform.settings.Write(root + "RememberSettings", "Yes");
  (void)platform.settings.Write(root + "PreviousSettings\\PolicyFile", last);
  std::string field, inForce;
  platform.modalScripts[kDialogMain] = [&](HeadlessDialog& window) {
    field = window.GetText(1505);
    inForce = window.GetText(kMainPolicyInForce);
    return 2;
  };
  EXPECT_EQ(Run({}), 0);
  EXPECT_EQ(field, chosen);
  EXPECT_EQ(inForce, "Policy in force: default.pol (the default policy file)");
  EXPECT_FALSE(Contains(StatusLines(), "last.pol")) << StatusLines();
}

// A policy file of the command line that cannot be used whole (a styles file that is a
// folder) fails the run as it does from the main dialog, and says so with the same line.
TEST_F(StartUp, CommandLinePolicyNotUsedWholeSaysSo) {
  const std::string input = WriteText("doc.txt", kSampleText);
  fs::create_directories(folder.path / "styles.sty");
  const std::string policy =
      WriteText("run.pol", "Style file : " + folder.File("styles.sty") + "\n");
  platform.unattended = true;
  EXPECT_EQ(Run({input, policy}), 1);
  const std::string lines = StatusLines();
  EXPECT_TRUE(Contains(lines, "styles file")) << lines;
  EXPECT_TRUE(Contains(lines, "ERROR: Policy file \"" + policy + "\" could not be used whole"))
      << lines;
  EXPECT_FALSE(Contains(lines, "Conversion complete")) << lines;
  EXPECT_TRUE(fs::exists(folder.File("doc.rtf"))) << "converted with what could be used";
}
