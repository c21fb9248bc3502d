#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/BoundedRun.h"
#include "support/PrivateDevices.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

TEST(SettingsStore, NamesCompareWithoutCaseAndKeepTheirFirstSpelling) {
  MemorySettingsStore store;
  ASSERT_TRUE(store.Write("SOFTWARE\\Norvane\\Kelvane\\TextSubstitutionFile\\MRU00", "a.txt"));
  std::string value;
  EXPECT_TRUE(store.Read("software\\norvane\\kelvane\\TextsubstitutionFile\\mru00", value));
  EXPECT_EQ(value, "a.txt");
  ASSERT_TRUE(store.Write("SOFTWARE\\Norvane\\Kelvane\\Options\\outputType", "1 "));
  ASSERT_TRUE(store.Write("SOFTWARE\\Norvane\\Kelvane\\Options\\OutputType", "2 "));
  EXPECT_EQ(store.Count(), 2);
  EXPECT_TRUE(store.Read("SOFTWARE/Norvane/Kelvane/Options/OUTPUTTYPE", value));
  EXPECT_EQ(value, "2 ");
  EXPECT_FALSE(store.Read("SOFTWARE\\Norvane\\Kelvane\\Options", value)) << "a parent key holds no value";
  EXPECT_FALSE(store.Write("", "x"));
  EXPECT_FALSE(store.Write("a\nb", "x"));
}

TEST(SettingsStore, FileKeepsEveryByteOfItsValuesAcrossARestart) {
  TempFolder folder("settings");
  const std::string path = folder.File("kelvane/settings");
  const std::string awkward = std::string("tab\there\nline\\back\r") + '\0' + "end";
  {
    FileSettingsStore store(path);
    EXPECT_TRUE(store.GetLoadProblem().empty());
    ASSERT_TRUE(store.Write("SOFTWARE\\Norvane\\Kelvane\\InputFile\\Delimter", "\t"));
    ASSERT_TRUE(store.Write("SOFTWARE\\Norvane\\Kelvane\\Odd", awkward));
    ASSERT_TRUE(store.Write("SOFTWARE\\Norvane\\Kelvane\\Empty", ""));
  }
  FileSettingsStore again(path);
  EXPECT_TRUE(again.GetLoadProblem().empty());
  std::string value;
  ASSERT_TRUE(again.Read("software\\norvane\\kelvane\\inputfile\\delimter", value));
  EXPECT_EQ(value, "\t");
  ASSERT_TRUE(again.Read("SOFTWARE\\Norvane\\Kelvane\\Odd", value));
  EXPECT_EQ(value, awkward);
  ASSERT_TRUE(again.Read("SOFTWARE\\Norvane\\Kelvane\\Empty", value));
  EXPECT_EQ(value, "");
  // Only the settings file is left: the temporary file was renamed over it.
  int files = 0;
  for (const auto& entry : fs::directory_iterator(folder.path / "kelvane")) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1);
}

TEST(SettingsStore, BatchWritesTheFileOnceAtItsEnd) {
  TempFolder folder("settings");
  const std::string path = folder.File("settings");
  FileSettingsStore store(path);
  store.BeginBatch();
  ASSERT_TRUE(store.Write("K\\A", "1"));
  EXPECT_FALSE(fs::exists(path)) << "nothing is written inside a batch";
  store.EndBatch();
  EXPECT_TRUE(fs::exists(path));
}

TEST(SettingsStore, DamagedFileGivesDefaultsAMessageAndIsKept) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"no header", "SOFTWARE\\K\\A\tvalue\n"},
      {"line without a value", "# Kelvane settings 1\nSOFTWARE\\K\\A\n"},
      {"unknown escape", "# Kelvane settings 1\nSOFTWARE\\K\\A\tbad\\q\n"},
      {"binary", std::string("\x7f" "ELF\0\0\0", 7)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder("settings");
    const std::string path = folder.File("settings");
    WriteBytes(path, c.bytes);
    FileSettingsStore store(path);
    EXPECT_EQ(store.Count(), 0);
    EXPECT_NE(store.GetLoadProblem().find(path), std::string::npos) << store.GetLoadProblem();
    EXPECT_EQ(ReadBytes(path + ".damaged"), c.bytes);
    ASSERT_TRUE(store.Write("SOFTWARE\\K\\A", "fresh"));
    FileSettingsStore again(path);
    EXPECT_TRUE(again.GetLoadProblem().empty());
  }
}

// The copy of a damaged file takes a name that nothing bears: a link planted at
// ".damaged" is neither written through nor replaced, and the copy goes to ".damaged.1".
TEST(SettingsStore, DamagedFileCopyDoesNotFollowALinkAtItsName) {
  TempFolder folder("settings-damaged-link");
  const std::string path = folder.File("settings");
  const std::string victim = folder.File("victim");
  WriteBytes(victim, "keep me\n");
  fs::create_symlink(victim, path + ".damaged");
  const std::string damaged = "SOFTWARE\\K\\A\tvalue\n";
  WriteBytes(path, damaged);
  FileSettingsStore store(path);
  EXPECT_EQ(store.Count(), 0);
  EXPECT_EQ(ReadBytes(victim), "keep me\n");
  EXPECT_TRUE(fs::is_symlink(path + ".damaged"));
  EXPECT_EQ(ReadBytes(path + ".damaged.1"), damaged);
  EXPECT_NE(store.GetLoadProblem().find("kept as " + path + ".damaged.1."), std::string::npos)
      << store.GetLoadProblem();
}

// A settings file found damaged again and again, each time by another of the three roads (its
// content, its size, a file the program may not read): each copy takes the next free name
// (".damaged", ".damaged.1", ".damaged.2"), every earlier copy keeps its bytes, and the problem
// text names the copy made. Each start runs in a child process (BoundedRun.h), which runs as
// another user when the test runs as root (root reads any file).
TEST(SettingsStore, EveryDamagedFileIsKeptUnderANameOfItsOwn) {
  TempFolder folder("settings-damaged-again");
  fs::permissions(folder.path, fs::perms::all);
  const std::string path = folder.File("settings");
  struct Start {
    const char* name;
    std::string bytes;
    bool unreadable;
  };
  const Start starts[] = {
      {"damaged content", "no header\n", false},
      {"larger than 1 MB", "# Kelvane settings 1\n" + std::string(2 << 20, '#'), false},
      {"damaged content again", "# Kelvane settings 1\nno tab\n", false},
      {"may not be read", "# Kelvane settings 1\nSOFTWARE\\K\\A\tmine\n", true},
  };
  std::vector<std::string> kept;
  for (const Start& start : starts) {
    SCOPED_TRACE(start.name);
    WriteBytes(path, start.bytes);
    if (start.unreadable)
      fs::permissions(path, fs::perms::none);
    const BoundedRunResult run = RunBounded(
        [&path] {
          if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            return std::string("no other user");
          const FileSettingsStore store(path);
          return store.GetLoadProblem();
        },
        kBoundedCpuSeconds, 8 << 20);
    ASSERT_TRUE(run.finished) << run.Describe();
    if (run.output == "no other user")
      GTEST_SKIP() << "the test cannot run as another user";
    const std::string name =
        path + ".damaged" + (kept.empty() ? "" : "." + std::to_string(kept.size()));
    EXPECT_NE(run.output.find("kept as " + name), std::string::npos) << run.output;
    kept.push_back(start.bytes);
    for (std::size_t i = 0; i < kept.size(); ++i) {
      const std::string copy = path + ".damaged" + (i == 0 ? "" : "." + std::to_string(i));
      fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write);
      EXPECT_EQ(ReadBytes(copy), kept[i]) << copy;
    }
  }
  EXPECT_FALSE(fs::exists(path + ".damaged.4"));
}

// A settings file that is no ordinary file (a pipe with no writer, a link to a device that
// never ends) or one far too large is skipped: the start goes on at once with the defaults,
// and the problem names the file. The large one is kept whole as ".damaged" before the next
// save replaces it. Each is opened in a child process with an alarm and a
// processor time bound (BoundedRun.h), so that a reader that waits or reads for ever ends
// the child instead of hanging the test.
TEST(SettingsStore, FileThatIsNoOrdinaryFileOrTooLargeIsSkipped) {
  TempFolder folder("settings-kinds");
  const std::string pipe = folder.File("pipe");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string device = folder.File("device");
  fs::create_symlink("/dev/zero", device);
  const std::string large = folder.File("large");
  WriteBytes(large, "# Kelvane settings 1\n" + std::string(2 << 20, '#'));
  for (const std::string& path : {pipe, device, large}) {
    SCOPED_TRACE(path);
    // Room for the copy of the large file.
    const BoundedRunResult run = RunBounded(
        [&path] {
          alarm(10);
          FileSettingsStore store(path);
          return std::to_string(store.Count()) + "\n" + store.GetLoadProblem();
        },
        kBoundedCpuSeconds, 4 << 20);
    ASSERT_TRUE(run.finished) << run.Describe();
    const std::vector<std::string> lines = OutputLines(run, 2);
    EXPECT_EQ(lines[0], "0");
    EXPECT_NE(lines[1].find("The settings file " + path + " was skipped"), std::string::npos)
        << lines[1];
    if (path == large) {
      EXPECT_EQ(ReadBytes(path + ".damaged"), ReadBytes(large));
      EXPECT_NE(lines[1].find("kept as " + path + ".damaged"), std::string::npos) << lines[1];
    } else {
      EXPECT_FALSE(fs::exists(path + ".damaged"));
    }
  }
}

// A settings file the program may not read is moved aside whole as ".damaged", as a damaged
// one is kept, and the save at the end of the session writes a settings file of the
// defaults in its place: the user's settings are not lost. Opened in a child process that
// runs as another user when the test runs as root, who reads any file.
TEST(SettingsStore, FileThatMayNotBeReadIsKeptAsADamagedOne) {
  TempFolder folder("settings-unreadable");
  fs::permissions(folder.path, fs::perms::all);
  const std::string path = folder.File("settings");
  const std::string stored = "# Kelvane settings 1\nSOFTWARE\\K\\A\tmine\n";
  WriteBytes(path, stored);
  fs::permissions(path, fs::perms::none);
  const BoundedRunResult run = RunBounded([&path] {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
      return std::string("no other user");
    FileSettingsStore store(path);
    const int count = store.Count();
    const bool saved = store.Write("SOFTWARE\\K\\B", "default");
    return std::to_string(count) + "\n" + store.GetLoadProblem() + "\n" +
           (saved ? "saved" : "not saved");
  });
  ASSERT_TRUE(run.finished) << run.Describe();
  if (run.output == "no other user")
    GTEST_SKIP() << "the test cannot run as another user";
  const std::vector<std::string> lines = OutputLines(run, 3);
  EXPECT_EQ(lines[0], "0");
  EXPECT_NE(lines[1].find("The settings file " + path + " was skipped (Permission denied; it "
                          "was kept as " + path + ".damaged)"),
            std::string::npos)
      << lines[1];
  EXPECT_EQ(lines[2], "saved");
  EXPECT_EQ(ReadBytes(path + ".damaged"), stored);
  EXPECT_NE(ReadBytes(path).find("default"), std::string::npos);
}

// A rewrite that cannot be written whole (here: a file-size limit far below the new text, as
// a full disk would) fails and leaves the earlier file as it was, still readable. Run in a
// child process (BoundedRun.h) whose files may not grow past the limit; the child ignores the
// signal of a file grown too large, so that the write fails instead of ending the child.
TEST(SettingsStore, RewriteThatCannotBeWrittenWholeKeepsTheEarlierFile) {
  TempFolder folder("settings");
  const std::string path = folder.File("kelvane/settings");
  const std::string key = "SOFTWARE\\Norvane\\Kelvane\\Viewer";
  {
    FileSettingsStore store(path);
    ASSERT_TRUE(store.Write(key, "earlier"));
  }
  const std::string before = ReadBytes(path);
  constexpr long long kLimit = 4096;
  ASSERT_LT(static_cast<long long>(before.size()), kLimit);
  const BoundedRunResult run = RunBounded(
      [&] {
        signal(SIGXFSZ, SIG_IGN);
        FileSettingsStore store(path);
        return std::string(store.Write(key, std::string(4 * kLimit, 'x')) ? "written"
                                                                           : "refused");
      },
      kBoundedCpuSeconds, kLimit);
  EXPECT_TRUE(run.finished) << run.Describe();
  EXPECT_EQ(run.output, "refused");
  EXPECT_EQ(ReadBytes(path), before);
  FileSettingsStore again(path);
  EXPECT_TRUE(again.GetLoadProblem().empty()) << again.GetLoadProblem();
  std::string value;
  EXPECT_TRUE(again.Read(key, value));
  EXPECT_EQ(value, "earlier");
  // Nothing but the settings file is left in its folder.
  int files = 0;
  for ([[maybe_unused]] const fs::directory_entry& entry :
       fs::directory_iterator(fs::path(path).parent_path()))
    ++files;
  EXPECT_EQ(files, 1);
}

// The settings file is rewritten through a new file of its own: a symbolic link planted where
// a temporary file could be expected (the file's name followed by ".tmp-" and the process
// number) leads nowhere the rewrite writes.
TEST(SettingsStore, LinkPlantedAtATemporaryNameIsNotFollowed) {
  TempFolder folder("settings");
  const std::string path = folder.File("settings");
  const std::string victim = folder.File("victim.txt");
  WriteBytes(victim, "a file of the user's\n");
  const std::string planted = path + ".tmp-" + std::to_string(getpid());
  fs::create_symlink(victim, planted);
  FileSettingsStore store(path);
  ASSERT_TRUE(store.Write("SOFTWARE\\K\\A", "written"));
  EXPECT_EQ(ReadBytes(victim), "a file of the user's\n");
  EXPECT_TRUE(fs::is_symlink(planted));
  std::string value;
  EXPECT_TRUE(FileSettingsStore(path).Read("SOFTWARE\\K\\A", value));
  EXPECT_EQ(value, "written");
  EXPECT_EQ(FolderNames(folder.path),
            (std::vector<std::string>{"settings", fs::path(planted).filename().string(),
                                      "victim.txt"}));
}

TEST(SettingsStore, FileWriteIntoAFolderThatCannotBeMadeFails) {
  TempFolder folder("settings");
  WriteBytes(folder.File("blocker"), "a file where a folder should be");
  FileSettingsStore store(folder.File("blocker/settings"));
  EXPECT_FALSE(store.Write("K\\A", "1"));
}

TEST(SettingsStore, DefaultPathFollowsTheConfigFolder) {
  const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
  const std::string keep = savedConfig != nullptr ? savedConfig : "";
  setenv("XDG_CONFIG_HOME", "/tmp/own-config", 1);
  EXPECT_EQ(FileSettingsStore::DefaultPath(), "/tmp/own-config/kelvane/settings");
  unsetenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(FileSettingsStore::DefaultPath(), std::string(home) + "/.config/kelvane/settings");
  if (savedConfig != nullptr)
    setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
}

// Settings whose folder lies among the devices (through XDG_CONFIG_HOME) are never written
// there, nor is a folder made for them. Run in a child process with a folder of its own
// standing at /dev (PrivateDevices.h).
TEST(SettingsStore, SettingsAmongTheDevicesAreNeverWritten) {
  const BoundedRunResult run = RunBounded([] {
    if (!EnterPrivateDevices())
      return std::string("unavailable");
    fs::create_directory("/dev/config");
    setenv("XDG_CONFIG_HOME", "/dev/config", 1);
    const std::string path = FileSettingsStore::DefaultPath();
    std::string result = path + "\n";
    {
      FileSettingsStore store(path);
      result += store.Write("SOFTWARE\\K\\A", "1") ? "written\n" : "refused\n";
    }
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator("/dev"))
      result += entry.path().string() + "\n";
    return result;
  });
  if (run.output == "unavailable")
    GTEST_SKIP() << "no private view of /dev for this process";
  ASSERT_TRUE(run.finished) << run.Describe();
  EXPECT_EQ(run.output, "/dev/config/kelvane/settings\nrefused\n/dev/config\n");
}
