// The desktop program's very first start on a desktop where nothing is registered for web
// pages or RTF files (a fresh settings folder and an empty desktop database).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "GuiRun.h"

// A file given on the command line is converted at once: no box asks for a browser first,
// and the missing viewer is only noted.
TEST(FirstStartGui, CommandLineConversionShowsNoBox) {
  REQUIRE_GUI();
  TempFolder folder("firststartgui");
  std::filesystem::create_directories(folder.File("home"));
  std::filesystem::create_directories(folder.File("data"));
  const std::string input = folder.File("doc.txt");
  WriteBytes(input, "A SHORT DOCUMENT\n\nThe only paragraph.\n");
  const gui::GuiRun run = gui::RunKelvane(
      folder, {input},
      "HOME=" + gui::Quote(folder.File("home")) + " XDG_DATA_HOME=" +
          gui::Quote(folder.File("data")) + " XDG_DATA_DIRS=" + gui::Quote(folder.File("data")));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadBytes(folder.File("doc.rtf")).rfind("{\\rtf", 0), 0u) << run.err;
  // Boxes the program shows are written as "[caption] text" when nobody answers them.
  EXPECT_EQ(run.err.find("\n["), std::string::npos) << run.err;
  EXPECT_NE(run.err.rfind("[", 0), 0u) << run.err;
  EXPECT_NE(run.err.find("WARNING: Please use the Settings Menu to locate your browser manually"),
            std::string::npos)
      << run.err;
}
