/*
 * Tests the helpers that find viewer, mail and browser programs and build the addresses and
 * arguments passed to them, then the dialog operations that use those helpers on the headless
 * desktop. The pure helpers are checked table by table. The dialog cases run against a fake
 * platform: the tests fill its file types and type commands, then read back the messages, started
 * processes and DDE calls it records. RecordingDialog stands in for the settings sheet, so a test
 * can play the user's choice, or a nested lookup, while a page is open. Make must run before any
 * dialog call, because it creates the status bar with the dialog.
 */
#include "app/Viewers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DesktopFixture.h"
#include "app/RegistryAccess.h"
#include "lang/InterfaceTexts.h"

namespace fs = std::filesystem;

// ---- Registered command lines ----

TEST(ProgramOfRegisteredCommand, CutsArgumentsAndQuotes) {
  // Each command is checked under both blank policies. The two results differ only where an
  // unquoted program path is followed by a blank, which Keep leaves on the end of the result.
  struct Case {
    const char* command;
    const char* keep;  // FindViewerCommand
    const char* drop;  // FindMailCommand
  };
  const Case cases[] = {
      // A quoted program path with blanks, a blank and a quoted %1: the bare path.
      {"\"C:\\Program Files\\Viewer\\view.exe\" \"%1\"", "C:\\Program Files\\Viewer\\view.exe",
       "C:\\Program Files\\Viewer\\view.exe"},
      // Unquoted, a blank and %1: the viewer lookup keeps the blank, the mail lookup drops it.
      {"C:\\Viewer\\view.exe %1", "C:\\Viewer\\view.exe ", "C:\\Viewer\\view.exe"},
      {"C:\\Viewer\\view.exe /dde", "C:\\Viewer\\view.exe ", "C:\\Viewer\\view.exe"},
      {"C:\\Viewer\\view.exe -n \"%1\"", "C:\\Viewer\\view.exe ", "C:\\Viewer\\view.exe"},
      // Options that do not follow the first blank: cut one character before them.
      {"\"C:\\Program Files\\v.exe\" -n %1", "C:\\Program Files\\v.exe", "C:\\Program Files\\v.exe"},
      // A "-" in an unquoted program path starts the options: the path is cut there.
      {"C:\\my-tools\\v.exe %1", "C:\\m", "C:\\m"},
      // In a quoted program path it is part of the path.
      {"\"C:\\my-tools\\v.exe\" \"%1\"", "C:\\my-tools\\v.exe", "C:\\my-tools\\v.exe"},
      {"\"/usr/lib/x-viewer/bin/view\" --new \"%1\"", "/usr/lib/x-viewer/bin/view",
       "/usr/lib/x-viewer/bin/view"},
      // A "/" or "-" that is the first character is no option.
      {"/usr/bin/viewer %1", "/usr/bin/viewer ", "/usr/bin/viewer"},
      {"-viewer", "-viewer", "-viewer"},
      // No arguments: unquoted as it is, quoted without its quotes.
      {"C:\\Viewer\\view.exe", "C:\\Viewer\\view.exe", "C:\\Viewer\\view.exe"},
      {"\"C:\\Viewer\\view.exe\"", "C:\\Viewer\\view.exe", "C:\\Viewer\\view.exe"},
      {"%1", "%1", "%1"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    // The trace names the command, so a failing row can be told apart from the others in the loop.
    SCOPED_TRACE(c.command);
    EXPECT_EQ(ProgramOfRegisteredCommand(c.command, BlankBeforeOptions::Keep), c.keep);
    EXPECT_EQ(ProgramOfRegisteredCommand(c.command, BlankBeforeOptions::Drop), c.drop);
  }
}

// ---- Addresses and paths ----

TEST(FileUrlOf, PrefixedOrPlainAndNeverCut) {
  struct Case {
    const char* name;
    bool prefix;
    const char* url;
  };
  const Case cases[] = {
      {"C:\\My Docs\\a.rtf", true, "file://localhost/C|/My%20Docs/a.rtf"},
      {"C:\\My Docs\\a.rtf", false, "C:\\My%20Docs\\a.rtf"},
      {"/home/u/My Docs/a.rtf", true, "file://localhost/home/u/My%20Docs/a.rtf"},
      {"/home/u/a.rtf", false, "/home/u/a.rtf"},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FileUrlOf(c.name, c.prefix), c.url);
  }
  // A name of over 300 characters must come back whole after the prefix, so no fixed buffer length
  // may cut the result.
  const std::string longName = "/data/" + std::string(300, 'x') + ".rtf";
  EXPECT_EQ(FileUrlOf(longName, true), "file://localhost" + longName);
}

// A selection of several files comes as a folder followed by quoted names. The split is made at
// the last separator before the first quote, so the separators inside the quotes never count.
TEST(SplitFolderAndName, AtTheLastSeparatorOrBeforeTheFirstQuote) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
  };
  const Case cases[] = {
      {"", "", ""},
      {"C:\\d\\a.txt", "C:\\d\\", "a.txt"},
      {"/d/e/a.txt", "/d/e/", "a.txt"},
      {"a.txt", "", "a.txt"},
      {"/d/\"/a.txt\" \"/b.txt\"", "/d/", "\"/a.txt\" \"/b.txt\""},
      {"\"/x/a.txt\" \"/y/b.txt\"", "", "\"/x/a.txt\" \"/y/b.txt\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Both outputs start as "old", which proves the function overwrites them, even with an empty
    // folder or name.
    std::string folder = "old", name = "old";
    SplitFolderAndName(c.path, folder, name);
    EXPECT_EQ(folder, c.folder);
    EXPECT_EQ(name, c.name);
  }
}

// A name without a blank is returned as it is. A name with a blank is wrapped in quotes, and a
// quote already at either end is completed rather than doubled.
TEST(QuotedFileArgument, QuotesNamesWithBlanks) {
  struct Case {
    const char* name;
    const char* argument;
  };
  const Case cases[] = {
      {"/d/a.rtf", "/d/a.rtf"},
      {"/d e/a.rtf", "\"/d e/a.rtf\""},
      {"\"/d e/a.rtf", "\"/d e/a.rtf\""},
      {"/d e/a.rtf\"", "\"/d e/a.rtf\""},
      {"\"/d e/a.rtf\"", "\"/d e/a.rtf\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(QuotedFileArgument(c.name), c.argument);
  }
}

// Only addresses on the site that carry a query are extended. Pages under /kelvane/ get p and v,
// and versioncheck gets only the language. The language part l is appended for every language but
// English, so a German page 2 becomes ...?page=2&p=Kelvane&v=2.0&l=g. An address without a query,
// or on another host, is returned unchanged.
TEST(AddressWithSiteQuery, ProductVersionAndLanguageOnSiteQueries) {
  const std::string site = "https://www.kelvane.example";
  struct Case {
    std::string address;
    int language;
    std::string result;
  };
  const Case cases[] = {
      {site + "/kelvane/?page=2", kLanguageEnglish, site + "/kelvane/?page=2&p=Kelvane&v=2.0"},
      {site + "/kelvane/?page=2", kLanguageGerman, site + "/kelvane/?page=2&p=Kelvane&v=2.0&l=g"},
      {site + "/kelvane/?page=2", kLanguageSwedish, site + "/kelvane/?page=2&p=Kelvane&v=2.0&l=sw"},
      {site + "/kelvane/?page=2", kLanguageDutch, site + "/kelvane/?page=2&p=Kelvane&v=2.0&l=nl"},
      {site + "/versioncheck?v=1", kLanguageFrench, site + "/versioncheck?v=1&l=f"},
      {site + "/kelvane/", kLanguageGerman, site + "/kelvane/"},
      {"https://elsewhere.example/?q=1", kLanguageGerman, "https://elsewhere.example/?q=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address + " " + std::to_string(c.language));
    EXPECT_EQ(AddressWithSiteQuery(c.address, c.language), c.result);
  }
}

// One file gives its folder with the trailing separator and its name, and that folder is
// remembered. Several files in one folder give the folder without the trailing separator and an
// empty name. Files from different folders empty both outputs and leave the remembered folder
// alone.
TEST(TakeFileDialogResult, OneFileSeveralFilesAndSeveralFolders) {
  std::string folder, name, remembered = "kept";
  TakeFileDialogResult({"/d/a.txt"}, folder, name, &remembered);
  EXPECT_EQ(folder, "/d/");
  EXPECT_EQ(name, "a.txt");
  EXPECT_EQ(remembered, "/d/");

  TakeFileDialogResult({"/d/a.txt", "/d/b.txt"}, folder, name, &remembered);
  EXPECT_EQ(folder, "/d");
  EXPECT_EQ(name, "");
  EXPECT_EQ(remembered, "/d");

  remembered = "kept";
  TakeFileDialogResult({"/d/a.txt", "/e/b.txt"}, folder, name, &remembered);
  EXPECT_EQ(folder, "");
  EXPECT_EQ(name, "");
  EXPECT_EQ(remembered, "kept");
}

// Each named code has its own fixed text. Any other code is printed in decimal after "Unknown DDE
// Error : ", so 0x4012 shows as 16402.
TEST(DdeErrorText, EveryNamedErrorAndTheRest) {
  struct Case {
    int error;
    const char* text;
  };
  const Case cases[] = {
      {kDdeAdvAckTimeout, "DDE Error: adv ack timeout!"},
      {kDdeBusy, "DDE Error: busy"},
      {kDdeDataAckTimeout, "DDE Error: ack timeout"},
      {kDdeDllNotInitialized, "DDE Error: DLL not initialised"},
      {kDdeDllUsage, "DDE Error: DLL usage"},
      {kDdeExecAckTimeout, "DDE Error: EXE ack Timeout"},
      {kDdeInvalidParameter, "DDE Error: invalid parameter"},
      {kDdeLowMemory, "DDE Error: low memory"},
      {kDdeMemoryError, "DDE Error: memory error"},
      {kDdeNotProcessed, "DDE Error: not processed"},
      {kDdeNoConversationEstablished, "DDE Error: no conversation established"},
      {kDdePokeAckTimeout, "DDE Error: Poke ack timeout"},
      {kDdePostMessageFailed, "DDE Error: post message failed"},
      {kDdeReentrancy, "DDE Error: reentrancy detected"},
      {kDdeServerDied, "DDE Error: server died"},
      {kDdeSysError, "DDE Error: sys error"},
      {kDdeUnadvAckTimeout, "DDE Error: unadv Ack Timeout"},
      {kDdeUnfoundQueueId, "DDE Error: Unfound Queue ID"},
      {0x4012, "Unknown DDE Error : 16402"},
      {7, "Unknown DDE Error : 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(DdeErrorText(c.error), c.text);
  }
}

// ---- The operations on the headless desktop ----

namespace {

// The main dialog with the program-settings sheet replaced by a record of the pages asked
// for; a page may run a script (the user's choice, or a lookup of its own).
class RecordingDialog : public OxvDialog {
 public:
  using OxvDialog::OxvDialog;
  // The page is recorded before onShow runs, so the hook sees its own page in pages. Whatever the
  // hook changes is in place when the caller's code goes on after the sheet.
  void ShowProgramSettings(int page) override {
    pages.push_back(page);
    if (onShow)
      onShow();
  }
  // Every page asked for, in the order of the calls; a test compares the whole list.
  std::vector<int> pages;
  // Empty unless a test sets it; it plays the user's choice or a lookup started from the open
  // page.
  std::function<void()> onShow;
};

class ViewerTest : public DesktopTest {
 protected:
  // The dialog is built first, and the status bar is then created with a pointer to it. The dialog
  // member owns the object, and recording is only a typed view of it for the tests.
  RecordingDialog& Make() {
    auto made = std::make_unique<RecordingDialog>(platform, status());
    recording = made.get();
    dialog = std::move(made);
    status().Create(platform, dialog.get());
    return *recording;
  }
  // An executable file of the test's folder; its full path.
  std::string Program(const std::string& name) {
    // The file holds a shell line and gets all owner permissions, so the lookups find a real
    // executable file at the returned path.
    const std::string path = WriteText(name, "#!/bin/sh\n");
    fs::permissions(path, fs::perms::owner_all);
    return path;
  }
  void Register(const std::string& extension, const std::string& type) {
    // Maps an extension such as ".rtf" to a file type in the fake registry; an empty type counts
    // as registered without one.
    platform.fileTypes[extension] = type;
  }
  void Command(const std::string& type, const std::string& verb, const std::string& command) {
    // The command the fake registry gives for a type and verb, such as ("rtffile", "open").
    platform.typeCommands[{type, verb}] = command;
  }
  // An unquoted program path is cut at its first '-', so the cases that register one need
  // a test folder without it.
  bool FolderHasADash() const { return Dir().find('-') != std::string::npos; }

  // Set by Make; null until then, so the tests call Make before touching the dialog.
  RecordingDialog* recording = nullptr;
};

}  // namespace

TEST_F(ViewerTest, FindViewerCommandFollowsTheRegisteredTypes) {
  if (FolderHasADash())
    GTEST_SKIP() << "the temporary folder " << Dir() << " has a '-', which cuts an unquoted path";
  const std::string spaced = Program("Program Files/Viewer/view.exe");
  const std::string preview = Program("preview");
  const std::string plain = Program("viewer");
  // The viewer lookup keeps the blank before "%1"; such a name is a file here.
  const std::string withBlank = Program("viewer ");
  // This file exists, so the "-" case fails only because the path is cut, not because the file is
  // absent.
  Program("my-tools/v");
  RecordingDialog& main = Make();
  // Dir() ends with a separator, so "%KV_TOOLS%viewer" expands to the path of plain, and the " -n"
  // after the quoted path is dropped.
  platform.environment["KV_TOOLS"] = Dir();

  struct Case {
    const char* what;
    std::map<std::string, std::string> types;
    std::map<std::pair<std::string, std::string>, std::string> commands;
    int found;
    std::string command;
  };
  // found is the return value of the lookup and command is its output. A preview verb is preferred
  // to open, and a failed lookup empties the output.
  const Case cases[] = {
      {"quoted path with blanks",
       {{".rtf", "rtffile"}},
       {{{"rtffile", "open"}, "\"" + spaced + "\" \"%1\""}},
       1, spaced},
      {"preview before open",
       {{".rtf", "rtffile"}},
       {{{"rtffile", "open"}, "\"" + spaced + "\" \"%1\""}, {{"rtffile", "preview"}, "\"" + preview + "\" %1"}},
       1, preview},
      {"unquoted path keeps its blank",
       {{".rtf", "rtffile"}},
       {{{"rtffile", "open"}, plain + " %1"}},
       1, withBlank},
      {"environment reference expanded",
       {{".rtf", "rtffile"}},
       {{{"rtffile", "open"}, "\"%KV_TOOLS%viewer\" -n"}},
       1, plain},
      {"second extension when the first is not registered",
       {{".doc", "docfile"}},
       {{{"docfile", "open"}, "\"" + plain + "\" \"%1\""}},
       1, plain},
      {"first extension registered without a type: the second is not tried",
       {{".rtf", ""}, {".doc", "docfile"}},
       {{{"docfile", "open"}, "\"" + plain + "\" \"%1\""}},
       0, ""},
      {"a type without a command",
       {{".rtf", "rtffile"}},
       {},
       0, ""},
      {"a program that is not there",
       {{".rtf", "rtffile"}},
       {{{"rtffile", "open"}, "\"" + Dir() + "missing.exe\" \"%1\""}},
       0, ""},
      {"a \"-\" in an unquoted path cuts it",
       {{".rtf", "rtffile"}},
       {{{"rtffile", "open"}, Dir() + "my-tools/v %1"}},
       0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case replaces both maps whole, so no registration leaks from the previous row.
    platform.fileTypes = c.types;
    platform.typeCommands = c.commands;
    // The output starts as "old", so a failed lookup can be seen to clear it to "".
    std::string command = "old";
    EXPECT_EQ(main.FindRtfViewerCommand(command), c.found);
    EXPECT_EQ(command, c.command);
  }
  // The text viewer tries ".txt" alone.
  platform.fileTypes = {{".doc", "docfile"}};
  platform.typeCommands = {{{"docfile", "open"}, "\"" + plain + "\" \"%1\""}};
  std::string command;
  EXPECT_EQ(main.FindTextViewerCommand(command), 0);
  EXPECT_EQ(main.FindPdfViewerCommand(command), 1);
}

TEST_F(ViewerTest, FindMailCommandDropsTheBlankOrOpensTheViewerPage) {
  if (FolderHasADash())
    GTEST_SKIP() << "the temporary folder " << Dir() << " has a '-', which cuts an unquoted path";
  const std::string plain = Program("viewer");
  RecordingDialog& main = Make();
  // The mail lookup drops the blank before "-compose", so the result is the bare program path.
  Command("mailto", "open", plain + " -compose %1");
  std::string command;
  EXPECT_EQ(main.FindMailCommand(command), 1);
  EXPECT_EQ(command, plain);
  EXPECT_TRUE(platform.messages.empty());

  // Nothing registered: the message, the viewer page, and 1 with nothing found. A lookup that
  // the page asks for meanwhile is refused.
  platform.typeCommands.clear();
  // nested and nestedCommand show whether a lookup started from the open page ran. A refused one
  // returns 0 and leaves its output untouched.
  int nested = -1;
  std::string nestedCommand = "untouched";
  main.onShow = [&] { nested = main.FindMailCommand(nestedCommand); };
  // The outer lookup still returns 1 with an empty command after the page was shown, so the caller
  // goes on with what the user set.
  EXPECT_EQ(main.FindMailCommand(command), 1);
  EXPECT_EQ(command, "");
  EXPECT_EQ(nested, 0);
  EXPECT_EQ(nestedCommand, "untouched");
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].caption, "Failed to auto-detect default browser");
  // The box says what happens next: the Viewers page opens.
  EXPECT_EQ(platform.messages[0].text, "Choose a program on the 'Viewers' page, which opens now.");
  EXPECT_EQ(platform.messages[0].icon, MessageIcon::Warning);
  EXPECT_EQ(main.pages, std::vector<int>{35});
}

TEST_F(ViewerTest, GetBrowserCommandStoredFoundOrSetByTheUser) {
  const std::string browser = Program("browser");
  RecordingDialog& main = Make();
  std::string command;
  // A stored browser command is returned as it is, with no registry lookup.
  main.Settings().browserCommand = "/stored/browser";
  EXPECT_EQ(main.GetBrowserCommand(command), 1);
  EXPECT_EQ(command, "/stored/browser");

  main.Settings().browserCommand.clear();
  Register(".htm", "htmfile");
  // The ".htm" open command is stripped of its quotes and of "-nohome", leaving the browser's
  // path.
  Command("htmfile", "open", "\"" + browser + "\" -nohome");
  EXPECT_EQ(main.GetBrowserCommand(command), 1);
  EXPECT_EQ(command, browser);
  EXPECT_TRUE(platform.messages.empty());

  platform.fileTypes.clear();
  // The hook plays the user choosing a browser on the page. GetBrowserCommand reads the setting
  // again after the page and returns it.
  main.onShow = [&main] { main.Settings().browserCommand = "/chosen/browser"; };
  EXPECT_EQ(main.GetBrowserCommand(command), 1);
  EXPECT_EQ(command, "/chosen/browser");
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].caption, "Failed to auto-detect default browser");
  EXPECT_EQ(main.pages, std::vector<int>{35});
}

TEST_F(ViewerTest, LocalHelpPathAndFileUrl) {
  RecordingDialog& main = Make();
  // The help path is the module file name with ".html" appended. An empty module name gives 0.
  platform.moduleFileName = "/opt/kelvane/bin/kelvane";
  std::string path;
  ASSERT_EQ(main.GetLocalHelpPath(path), 1);
  EXPECT_EQ(path, "/opt/kelvane/bin/kelvane.html");
  platform.moduleFileName.clear();
  EXPECT_EQ(main.GetLocalHelpPath(path), 0);

  main.Settings().addUrlPrefix = 1;
  EXPECT_EQ(main.MakeFileUrl("/a b/c.html"), "file://localhost/a%20b/c.html");
  main.Settings().addUrlPrefix = 0;
  EXPECT_EQ(main.MakeFileUrl("/a b/c.html"), "/a%20b/c.html");
}

// ---- The browser by DDE, then by its command line ----

TEST_F(ViewerTest, DdeShowsTheAddressWithTheWorkingMarkAroundTheRequest) {
  RecordingDialog& main = Make();
  main.Settings().useDdeToViewHtml = 1;
  // An empty server name makes the request go to the service "IExplore".
  main.Settings().ddeServerName = "";
  platform.ddeAnswer = DdeResult::Shown;
  std::string during;
  // The hook reads the DDEWorking value while the request is under way. It is "No" during the
  // request and "Yes" afterwards, so the mark is written around the call.
  platform.duringDdeRequest = [&] {
    (void)RegReadString(platform.settings, RegistryRoot::CurrentUser, ProductSettingsKey(),
                        "\\DDEWorking", during);
  };
  main.OpenUrlInBrowser("http://a.example/x.html", "/usr/bin/browser", true);
  ASSERT_EQ(platform.ddeCalls.size(), 1u);
  EXPECT_EQ(platform.ddeCalls[0].service, "IExplore");
  EXPECT_EQ(platform.ddeCalls[0].topic, "WWW_OpenURL");
  // The address is quoted and followed by the fixed fields of the WWW_OpenURL item, and the
  // request waits up to 2000 ms.
  EXPECT_EQ(platform.ddeCalls[0].item, "\"http://a.example/x.html\",,-1,0,,,,");
  EXPECT_EQ(platform.ddeCalls[0].timeoutMs, 2000);
  EXPECT_EQ(during, "No");
  std::string after;
  ASSERT_TRUE(RegReadString(platform.settings, RegistryRoot::CurrentUser, ProductSettingsKey(),
                            "\\DDEWorking", after));
  EXPECT_EQ(after, "Yes");
  // A shown address ends the operation: no browser process and no message.
  EXPECT_TRUE(platform.processes.empty());
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(ViewerTest, DdeFailuresAreReportedAndTheBrowserStarted) {
  struct Case {
    DdeResult answer;
    int error;
    const char* message;  // empty: none
  };
  // Whatever the DDE result, the browser is then started with the bare address. A message appears
  // for every error except no conversation on a browser that is not running.
  const Case cases[] = {
      // A browser that does not run is normal.
      {DdeResult::NoConversation, kDdeNoConversationEstablished, ""},
      {DdeResult::NoConversation, kDdeBusy, "DDE Error: busy"},
      // A running browser that does not answer the request.
      {DdeResult::NoAnswer, kDdeDataAckTimeout, "DDE Error: ack timeout"},
      {DdeResult::Failed, kDdeDllUsage, "DDE Error: DLL usage"},
  };
  RecordingDialog& main = Make();
  main.Settings().useDdeToViewHtml = 1;
  main.Settings().ddeServerName = "Firefox";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Messages and processes are cleared per row, but ddeCalls is not, so the last call is the one
    // checked.
    platform.messages.clear();
    platform.processes.clear();
    platform.ddeAnswer = c.answer;
    platform.ddeError = c.error;
    main.OpenUrlInBrowser("http://a.example/", "/usr/bin/browser", true);
    EXPECT_EQ(platform.ddeCalls.back().service, "Firefox");
    if (c.message[0] == '\0') {
      EXPECT_TRUE(platform.messages.empty());
    } else {
      ASSERT_EQ(platform.messages.size(), 1u);
      EXPECT_EQ(platform.messages[0].text, c.message);
    }
    ASSERT_EQ(platform.processes.size(), 1u);
    EXPECT_EQ(platform.processes[0].program, "/usr/bin/browser");
    EXPECT_EQ(platform.processes[0].argument, "http://a.example/");
  }
}

TEST_F(ViewerTest, BrowserCommandLineWithoutDde) {
  RecordingDialog& main = Make();
  main.Settings().useDdeToViewHtml = 1;
  // Not asked for, switched off, or an item too long for a request: no DDE.
  main.OpenUrlInBrowser("file://localhost/C|/My Docs/a.html", "/usr/bin/browser", false);
  main.Settings().useDdeToViewHtml = 0;
  main.OpenUrlInBrowser("http://a.example/", "/usr/bin/browser", true);
  main.Settings().useDdeToViewHtml = 1;
  const std::string longAddress = "http://a.example/" + std::string(250, 'x');
  main.OpenUrlInBrowser(longAddress, "/usr/bin/browser", true);
  EXPECT_TRUE(platform.ddeCalls.empty());
  ASSERT_EQ(platform.processes.size(), 3u);
  EXPECT_EQ(platform.processes[0].argument, "\"file://localhost/C:/My Docs/a.html\"");
  EXPECT_EQ(platform.processes[2].argument, longAddress);

  // An empty command is the stored browser command.
  main.Settings().useDdeToViewHtml = 0;
  // An empty program is replaced by the stored browser command, which these settings make
  // /bin/true.
  main.OpenUrlInBrowser("http://a.example/", "", true);
  EXPECT_EQ(platform.processes.back().program, "/bin/true");
}

TEST_F(ViewerTest, BrowserMessagesForNoAddressAndAFailedStart) {
  RecordingDialog& main = Make();
  main.Settings().useDdeToViewHtml = 0;
  // An empty address stops before any start, with an OK-only message.
  main.OpenUrlInBrowser("", "/usr/bin/browser", true);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text, "No URL supplied.  Cannot launch browser");
  EXPECT_EQ(platform.messages[0].buttons, MessageButtons::Ok);
  EXPECT_TRUE(platform.processes.empty());

  // A failed start reports the program and its argument inside quotes, together with the
  // platform's error code, here 13.
  platform.processStartWorks = false;
  platform.processErrorCode = 13;
  main.OpenUrlInBrowser("http://a.example/", "/usr/bin/browser", true);
  ASSERT_EQ(platform.messages.size(), 2u);
  EXPECT_EQ(platform.messages[1].text,
            "Command \"/usr/bin/browser http://a.example/\" failed.\n\r  Error code=13");
  EXPECT_EQ(platform.messages[1].caption, "Error launching browser");
  EXPECT_EQ(platform.messages[1].icon, MessageIcon::Warning);
}

// ---- Viewers ----

TEST_F(ViewerTest, ViewersStartOnTheQuotedFileOrSayWhatFailed) {
  const std::string rtfViewer = Program("rtfview");
  const std::string pdfViewer = Program("pdfview");
  RecordingDialog& main = Make();
  Register(".rtf", "rtffile");
  Command("rtffile", "open", "\"" + rtfViewer + "\" \"%1\"");
  Register(".pdf", "pdffile");
  Command("pdffile", "open", "\"" + pdfViewer + "\" \"%1\"");

  // A file name with a blank is passed quoted. The text file has no registered viewer of its own
  // and is opened by the RTF viewer. A program given by the caller replaces the lookup.
  main.OpenRtfFileInViewer("/d e/a.rtf", "");
  main.OpenTextFileInViewer("/d/a.txt", "");
  main.OpenPdfFileInViewer("/d/a.pdf", "");
  main.OpenRtfFileInViewer("/d/a.rtf", "/usr/bin/given");
  ASSERT_EQ(platform.processes.size(), 4u);
  EXPECT_EQ(platform.processes[0].program, rtfViewer);
  EXPECT_EQ(platform.processes[0].argument, "\"/d e/a.rtf\"");
  EXPECT_EQ(platform.processes[1].program, rtfViewer);
  EXPECT_EQ(platform.processes[1].argument, "/d/a.txt");
  EXPECT_EQ(platform.processes[2].program, pdfViewer);
  EXPECT_EQ(platform.processes[3].program, "/usr/bin/given");
  EXPECT_TRUE(platform.messages.empty());

  // An empty file name stops before any start, even with a program given.
  main.OpenRtfFileInViewer("", "/usr/bin/given");
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text, "No Filename supplied.  Cannot launch viewer");

  platform.processStartWorks = false;
  // The failure message nests the quoted argument inside the quoted command line.
  main.OpenRtfFileInViewer("/d e/a.rtf", "/usr/bin/given");
  ASSERT_EQ(platform.messages.size(), 2u);
  EXPECT_EQ(platform.messages[1].text,
            "Command \"/usr/bin/given \"/d e/a.rtf\"\" failed.\n\r  Error code=2");
}

TEST_F(ViewerTest, BrowseForFolderGivesTheChosenFolder) {
  RecordingDialog& main = Make();
  std::string folder = "old";
  // With no folder answer queued the browse is cancelled: it returns 0 and the folder keeps its
  // old value.
  EXPECT_EQ(main.BrowseForFolder("title", folder), 0);
  EXPECT_EQ(folder, "old");
  platform.folderAnswers.push_back("/chosen");
  // A queued answer is returned and written to the output.
  EXPECT_EQ(main.BrowseForFolder("title", folder), 1);
  EXPECT_EQ(folder, "/chosen");
}
