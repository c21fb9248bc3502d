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
