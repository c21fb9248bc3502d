#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/BoundedRun.h"
#include "support/Growth.h"
#include "support/PrivateDevices.h"
#include "support/TestFiles.h"
#include "platform/TemporaryFiles.h"

namespace fs = std::filesystem;

// Nothing among the devices is a file a run may write or a folder it may make: a folder of
// the test stands in for the system's, and every way a name can reach it is refused (the
// folder itself, a name in it or in a sub-folder that does not exist, a link to it or into
// it, also one that leads nowhere, a climb back into it); a pipe is refused wherever it
// is. Names beside it, or in a folder whose name merely begins like its, are files.
TEST(FileSystem, NamesAmongTheDevicesAreDevices) {
  TempFolder dir("devices");
  const std::string devices = dir.File("dev");
  fs::create_directories(devices + "/sub");
  WriteBytes(devices + "/null", "");
  const std::string elsewhere = dir.File("work");
  fs::create_directories(elsewhere);
  fs::create_directories(dir.File("dev-not"));
  fs::create_symlink(devices + "/null", elsewhere + "/to-null");
  fs::create_symlink(devices + "/stderr", elsewhere + "/to-missing-device");
  fs::create_symlink(devices, elsewhere + "/to-devices");
  fs::create_symlink("../dev/sub", elsewhere + "/relative-link");
  // The system's "/dev/stderr" while the stream goes to a regular file.
  fs::create_symlink(elsewhere + "/doc.txt", devices + "/stderr-to-file");
  ASSERT_EQ(mkfifo((elsewhere + "/pipe").c_str(), 0600), 0);
  WriteBytes(elsewhere + "/doc.txt", "text\n");
  const struct {
    std::string name;
    bool device;
  } kCases[] = {
      {devices, true},
      {devices + "/", true},
      {devices + "/null", true},
      {devices + "/stderr", true},
      {devices + "/stderr-to-file", true},
      {devices + "/newdir/x.rtf", true},
      {devices + "/sub/x.rtf", true},
      {elsewhere + "/to-null", true},
      {elsewhere + "/to-missing-device", true},
      {elsewhere + "/to-devices/x.rtf", true},
      {elsewhere + "/relative-link/x.rtf", true},
      {elsewhere + "/../dev/x.pol", true},
      {elsewhere + "/pipe", true},
      {elsewhere + "/doc.txt", false},
      {elsewhere + "/doc.rtf", false},
      {elsewhere + "/new/doc.rtf", false},
      {dir.File("dev-not/doc.rtf"), false},
      {dir.File("devx.rtf"), false},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(IsDeviceName(c.name.c_str(), devices.c_str()), c.device) << c.name;
  // The system's own folder of devices, whatever the spelling.
  for (const char* name : {"/dev/null", "/dev/stderr", "/dev/newdir/x.rtf", "/dev/./x", "/tmp/../dev/x"})
    EXPECT_TRUE(IsDeviceName(name)) << name;
  EXPECT_EQ(MakeFolder((devices + "/made").c_str()), MakeFolderResult::Made)
      << "the stand-in is only a folder to the program";
  EXPECT_EQ(MakeFolder("/dev/kelvane-test-folder"), MakeFolderResult::Failed);
  EXPECT_FALSE(fs::exists("/dev/kelvane-test-folder"));
}

// One file under every spelling of its name: "." and ".." steps and a link to the folder give
// the same key; a link at the last name is not followed (the link is what a new file
// replaces).
TEST(FileSystem, OutputNameKeyIsOneSpellingOfAName) {
  TempFolder dir("keys");
  fs::create_directories(dir.File("out/sub"));
  fs::create_symlink(dir.File("out"), dir.File("link-to-out"));
  fs::create_symlink(dir.File("out/doc.rtf"), dir.File("out/link.rtf"));
  const std::string key = OutputNameKey(dir.File("out/doc.rtf").c_str());
  for (const char* spelling : {"out/doc.rtf", "out/./doc.rtf", "out/sub/../doc.rtf",
                               "link-to-out/doc.rtf", "./out/doc.rtf"})
    EXPECT_EQ(OutputNameKey(dir.File(spelling).c_str()), key) << spelling;
  for (const char* other : {"out/doc.lis", "out/link.rtf", "out/sub/doc.rtf", "out/missing/doc.rtf"})
    EXPECT_NE(OutputNameKey(dir.File(other).c_str()), key) << other;
  EXPECT_EQ(OutputNameKey(dir.File("out/missing/../doc.rtf").c_str()), key);
  EXPECT_EQ(OutputNameKey(""), "");
}

// A folder is made, and a file made in it, through the folders opened a step at a time: a
// folder on the way that someone swaps for a link to the devices after the name was checked
// (IsDeviceName) makes nothing there. Run in a child process with a folder of its own
// standing at /dev (PrivateDevices.h).
TEST(FileSystem, AFolderSwappedAfterItsCheckLeadsNothingAmongTheDevices) {
  TempFolder dir("devices-race");
  const std::string folder = dir.File("out/sub");
  const BoundedRunResult run = RunBounded([&] {
    if (!EnterPrivateDevices())
      return std::string("unavailable");
    std::string result;
    for (const bool makeFolder : {true, false}) {
      fs::remove_all(dir.File("out"));
      fs::create_directories(folder);
      const std::string name = folder + (makeFolder ? "/new" : "/doc.rtf");
      result += IsDeviceName(name.c_str()) ? "device " : "checked ";
      fs::remove(folder);
      fs::create_directory_symlink("/dev", folder);
      bool made = false;
      if (makeFolder) {
        made = MakeFolderPath(name.c_str());
      } else {
        std::string temporary;
        std::FILE* file = CreateTemporaryFileFor(name.c_str(), temporary);
        made = file != nullptr;
        if (made) {
          std::fclose(file);
          DiscardTemporaryFile(temporary.c_str());
        }
      }
      result += made ? "made " : "refused ";
      for (const fs::directory_entry& entry : fs::directory_iterator("/dev"))
        result += entry.path().filename().string() + " ";
      result += "\n";
    }
    return result;
  });
  if (run.output == "unavailable")
    GTEST_SKIP() << "no private view of /dev for this process";
  ASSERT_TRUE(run.finished) << run.Describe();
  EXPECT_EQ(run.output, "checked refused \nchecked refused \n");
}

// Making a folder many levels deep takes time in proportion to its depth: each level is made
// and opened once, relative to the one above it. Measured in a child process on a folder in
// memory of its own (PrivateDevices.h), whose times the disk's own work does not blur.
TEST(FileSystemGrowth, MakingADeepFolderGrowsLinearlyWithItsDepth) {
  TempFolder dir("deep");
  const BoundedRunResult run = RunBounded([&dir] {
    if (!EnterPrivateFolder(dir.path.c_str()))
      return std::string("unavailable");
    const auto makeDeep = [&dir](int depth) {
      fs::remove_all(dir.File("d"));
      std::string path = dir.path.string();
      for (int level = 0; level < depth; ++level)
        path += "/d";
      return TimeOf([&path] { (void)MakeFolderPath(path.c_str()); });
    };
    // 16 times the largest depth stays within the longest name the system takes.
    return std::to_string(SixteenfoldGrowth(8, makeDeep, 3, 1500));
  });
  if (run.output == "unavailable")
    GTEST_SKIP() << "no folder in memory of its own for this process";
  ASSERT_TRUE(run.finished) << run.Describe();
  EXPECT_LT(std::stod(run.output), kQuadraticGrowth);
  EXPECT_TRUE(fs::is_directory(dir.path)) << "the folder in memory stayed the child's";
}

// A program started with its standard error closed where there is no "/dev/null" (a minimal
// container) writes its messages nowhere: the next file it opens does not take descriptor 2
// and receives none of them. Run in a child process with an empty folder at /dev.
TEST(FileSystem, ClosedStandardErrorWithoutDevNullTakesNoFile) {
  TempFolder dir("stdio");
  const std::string file = dir.File("document.rtf");
  const BoundedRunResult run = RunBounded([&file] {
    if (!EnterPrivateDevices())
      return std::string("unavailable");
    const int saved = dup(2);
    (void)close(2);
    OpenClosedStandardDescriptors();
    const int opened = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const bool wrote = write(2, "WARNING: a message\n", 19) == 19;
    (void)close(opened);
    (void)dup2(saved, 2);
    return std::string(opened == 2 ? "took 2 " : "apart ") + (wrote ? "written" : "nowhere");
  });
  if (run.output == "unavailable")
    GTEST_SKIP() << "no private view of /dev for this process";
  ASSERT_TRUE(run.finished) << run.Describe();
  EXPECT_EQ(run.output, "apart nowhere");
  EXPECT_EQ(ReadBytes(file), "");
}

// A link in a sticky folder that others may write (a shared folder such as /tmp) leads the
// output folder walk on only when it is the user's or the shared folder's owner's: one that
// someone else planted there is refused with its reason and nothing is made where it
// leads. Outside such a folder every link is followed. Giving links away takes the rights
// of root; elsewhere the test is skipped.
TEST(FileSystem, ALinkSomeoneElsePlantedInASharedFolderIsNotFollowed) {
  if (geteuid() != 0)
    GTEST_SKIP() << "only a process that may give a file away plants someone else's link";
  constexpr uid_t kOwner = 65534;   // the shared folder's owner
  constexpr uid_t kSharer = 65533;  // another user of the folder
  TempFolder dir("sticky");
  const std::string privateFolder = dir.File("private");
  fs::create_directories(privateFolder);
  const struct {
    const char* what;
    mode_t mode;  // of the folder that holds the link
    uid_t linkOwner;
    bool followed;
  } kCases[] = {
      {"someone else's link in a shared sticky folder", 01777, kSharer, false},
      {"the user's own link there", 01777, 0, true},
      {"the shared folder owner's link there", 01777, kOwner, true},
      {"someone else's link in a sticky folder others may not write", 01775, kSharer, true},
      {"someone else's link in a shared folder without the sticky bit", 0777, kSharer, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string shared = dir.File("shared");
    fs::remove_all(shared);
    fs::create_directories(shared);
    ASSERT_EQ(chown(shared.c_str(), kOwner, kOwner), 0);
    ASSERT_EQ(chmod(shared.c_str(), c.mode), 0);
    const std::string link = shared + "/out";
    fs::create_directory_symlink(privateFolder, link);
    ASSERT_EQ(lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
    std::string temporary;
    std::FILE* file = CreateTemporaryFileFor((link + "/x.rtf").c_str(), temporary);
    const int error = errno;
    if (c.followed) {
      ASSERT_NE(file, nullptr) << std::strerror(error);
      EXPECT_EQ(std::fclose(file), 0);
      DiscardTemporaryFile(temporary.c_str());
      continue;
    }
    EXPECT_EQ(file, nullptr);
    EXPECT_EQ(error, kErrorForeignLink);
    EXPECT_FALSE(MakeFolderPath((link + "/made").c_str()));
    EXPECT_EQ(FolderNames(privateFolder), std::vector<std::string>{});
  }
}

// What the seam of the walk below does between the check of a link and its reading: the
// sharer swaps the name checked for the link planted beside it (once).
static std::string gSwapChecked;
static std::string gSwapPlanted;

static void SwapTheCheckedName(const char* /*name*/) {
  if (gSwapChecked.empty())
    return;
  (void)renameat2(AT_FDCWD, gSwapChecked.c_str(), AT_FDCWD, gSwapPlanted.c_str(),
                  RENAME_EXCHANGE);
  gSwapChecked.clear();
}

// The link on the way that the walk checks is the link it follows: a sharer who swaps the
// name checked for a link of theirs to a private folder, between the check and the reading
// of the link, leads the walk nowhere. A name that was a file at the check is never read as
// a link; the user's own link leads where it led at the check. Giving links away takes the
// rights of root; elsewhere the test is skipped.
TEST(FileSystem, ALinkSwappedAfterItsCheckLeadsNowhereElse) {
  if (geteuid() != 0)
    GTEST_SKIP() << "only a process that may give a file away plants someone else's link";
  constexpr uid_t kSharer = 65533;
  TempFolder dir("sticky-race");
  const std::string privateFolder = dir.File("private");
  const std::string ownFolder = dir.File("own");
  fs::create_directories(privateFolder);
  fs::create_directories(ownFolder);
  const struct {
    const char* what;
    bool ownLink;  // the name checked is the user's own link to ownFolder, else a file
  } kCases[] = {
      {"a file at the check", false},
      {"the user's own link at the check", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string shared = dir.File("shared");
    fs::remove_all(shared);
    fs::create_directories(shared);
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    const std::string checked = shared + "/out";
    const std::string planted = shared + "/planted";
    if (c.ownLink)
      fs::create_directory_symlink(ownFolder, checked);
    else
      WriteBytes(checked, "");
    fs::create_directory_symlink(privateFolder, planted);
    ASSERT_EQ(lchown(planted.c_str(), kSharer, kSharer), 0);
    gSwapChecked = checked;
    gSwapPlanted = planted;
    const int folder = OpenOutputFolder(checked.c_str(), false, SwapTheCheckedName);
    const int error = errno;
    // A name that is no link at its check is not read, and no seam is reached for it.
    EXPECT_EQ(gSwapChecked.empty(), c.ownLink) << "the seam was reached or not as expected";
    gSwapChecked.clear();
    FileIdentity reached;
    struct stat info {};
    if (folder >= 0 && fstat(folder, &info) == 0)
      reached = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
    if (folder >= 0)
      (void)close(folder);
    FileIdentity own;
    ASSERT_TRUE(GetFileIdentity(ownFolder.c_str(), true, own));
    if (c.ownLink) {
      EXPECT_GE(folder, 0) << std::strerror(error);
      EXPECT_EQ(reached, own) << "the walk went where the swapped link leads";
    } else {
      EXPECT_LT(folder, 0) << "a file at the check was read as a link";
      EXPECT_EQ(error, ENOTDIR);
    }
  }
}

// Reading walks the name as the output walk does: a link that someone else planted in a
// shared sticky folder, at the last name or on the way, is refused with its reason; the
// user's own link there, and a link outside such a folder, are followed. Giving links away
// takes the rights of root; elsewhere the test is skipped.
TEST(FileSystem, ReadingRefusesALinkSomeoneElsePlantedInASharedFolder) {
  if (geteuid() != 0)
    GTEST_SKIP() << "only a process that may give a file away plants someone else's link";
  constexpr uid_t kSharer = 65533;
  TempFolder dir("sticky-read");
  const std::string privateFolder = dir.File("private");
  fs::create_directories(privateFolder);
  WriteBytes(privateFolder + "/secret.txt", "secret\n");
  const std::string shared = dir.File("shared");
  fs::create_directories(shared);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  const std::string open = dir.File("open");
  fs::create_directories(open);
  const auto plant = [](const std::string& target, const std::string& link, uid_t owner) {
    fs::create_symlink(target, link);
    ASSERT_EQ(lchown(link.c_str(), owner, owner), 0);
  };
  plant(privateFolder + "/secret.txt", shared + "/to-file.txt", kSharer);
  plant(privateFolder, shared + "/to-folder", kSharer);
  plant(privateFolder + "/secret.txt", shared + "/own.txt", 0);
  plant(privateFolder + "/secret.txt", open + "/elsewhere.txt", kSharer);
  const struct {
    std::string name;
    bool read;
  } kCases[] = {
      {shared + "/to-file.txt", false},
      {shared + "/to-folder/secret.txt", false},
      {shared + "/own.txt", true},
      {open + "/elsewhere.txt", true},
      {privateFolder + "/secret.txt", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    OpenedFile opened;
    std::FILE* file = OpenForReading(c.name.c_str(), opened);
    const int error = errno;
    if (file != nullptr)
      std::fclose(file);
    EXPECT_EQ(file != nullptr, c.read);
    if (!c.read) {
      EXPECT_EQ(error, kErrorForeignLinkOnRead);
    }
  }
}

// What one user may read for another: a reading for a user refuses a file that user could
// not reach and read by the permission bits of the file and of every folder on its way (also
// a folder a link leads through), and a reading that refuses the system's own files refuses
// what lies under /proc and /sys, also through a link. Giving files away takes the rights
// of root; elsewhere that part is skipped.
TEST(FileSystem, ReadingRulesRefuseWhatTheUserCouldNotReadAndTheSystemsFiles) {
  TempFolder dir("rules");
  fs::create_symlink("/proc/self/status", dir.File("status.txt"));
  WriteBytes(dir.File("plain.txt"), "text\n");
  for (const char* name : {"/proc/self/environ", "/proc/self/status", "/sys/kernel/uevent_seqnum",
                           "status.txt"}) {
    const std::string path = name[0] == '/' ? std::string(name) : dir.File(name);
    if (!fs::exists(path))
      continue;
    SCOPED_TRACE(path);
    ReadingRules rules;
    rules.refuseSystemFiles = true;
    OpenedFile opened;
    std::FILE* file = OpenForReading(path.c_str(), opened, rules);
    EXPECT_EQ(file, nullptr);
    EXPECT_EQ(errno, kErrorSystemFile);
    if (file != nullptr)
      std::fclose(file);
  }
  {
    ReadingRules rules;
    rules.refuseSystemFiles = true;
    OpenedFile opened;
    std::FILE* file = OpenForReading(dir.File("plain.txt").c_str(), opened, rules);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(opened.owner, geteuid());
    std::fclose(file);
  }
  if (geteuid() != 0)
    GTEST_SKIP() << "only a process that may give a file away makes files of other users";
  constexpr uid_t kReader = 65534;
  const std::string closed = dir.File("closed");
  fs::create_directories(closed);
  ASSERT_EQ(chmod(closed.c_str(), 0700), 0);
  const auto make = [](const std::string& path, mode_t mode, uid_t owner, gid_t group) {
    WriteBytes(path, "words\n");
    ASSERT_EQ(chown(path.c_str(), owner, group), 0);
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
  };
  make(dir.File("mine.txt"), 0600, 0, 0);
  make(dir.File("everyone.txt"), 0644, 0, 0);
  make(dir.File("group.txt"), 0640, 0, kReader);
  make(dir.File("readers.txt"), 0600, kReader, 0);
  make(dir.File("not-for-owner.txt"), 0066, kReader, 0);
  make(closed + "/inside.txt", 0644, 0, 0);
  fs::create_symlink(closed + "/inside.txt", dir.File("to-inside.txt"));
  const struct {
    const char* name;
    bool read;
  } kCases[] = {
      {"mine.txt", false},
      {"everyone.txt", true},
      {"group.txt", true},
      {"readers.txt", true},
      {"not-for-owner.txt", false},
      {"closed/inside.txt", false},
      {"to-inside.txt", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ReadingRules rules;
    rules.onlyWhatUserMayRead = true;
    rules.user = kReader;
    OpenedFile opened;
    std::FILE* file = OpenForReading(dir.File(c.name).c_str(), opened, rules);
    const int error = errno;
    if (file != nullptr)
      std::fclose(file);
    EXPECT_EQ(file != nullptr, c.read);
    if (!c.read) {
      EXPECT_EQ(error, kErrorNotReadableByUser);
    }
    // Without the rule the running user reads every one of them.
    file = OpenForReading(dir.File(c.name).c_str(), opened);
    EXPECT_NE(file, nullptr);
    if (file != nullptr)
      std::fclose(file);
  }
}
