#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/TestFiles.h"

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
