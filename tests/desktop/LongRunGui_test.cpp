// A long conversion started from the real main dialog, under a window manager: although the run
// holds the program's one thread from start to end, the main dialog is painted again where
// another window uncovered it while the run goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#ifdef KELVANE_HAVE_PNG
#include <png.h>
#endif

#include "GuiRun.h"
#include "WindowManagerRun.h"

namespace {

// $1 the picture before the run, $2 the file whose making starts the run (the program's test
// steps drop the input then), $3 the start of the names of the pictures during the run, $4 the
// run's result. The main dialog's place is printed; once the status window shows (the run has
// begun) a black window is put over the main dialog and taken away again; then the screen is
// pictured every half second while the run goes ("$3-N.png"), "during N" printed for each
// picture taken before the run had ended.
constexpr const char* kLongRunSteps = R"script(
main=$(find_window "Kelvane$")
[ -n "$main" ] || { echo "no main dialog"; finish; }
settle "$main"
place main "$main"
import -window root "$1"
eval "$(xdotool getwindowgeometry --shell "$main")"
touch "$2"
status=$(find_window "^Status window")
[ -n "$status" ] || { echo "no status window"; finish; }
xmessage -title cover -geometry "${WIDTH}x${HEIGHT}+${X}+${Y}" -bg black -fg black cover &
cover=$!
cover_window=$(find_window "^cover$")
[ -n "$cover_window" ] || echo "no cover"
[ -z "$cover_window" ] || settle "$cover_window"
kill $cover
wait $cover 2>/dev/null
wait_gone "^cover$"
pictured=0
while [ $pictured -lt 20 ] && [ ! -e "$4" ]; do
  sleep 0.5
  import -window root "$3-$pictured.png"
  [ -e "$4" ] || echo "during $pictured"
  pictured=$((pictured + 1))
done
within 600 test -e "$4"
)script";

// Paragraphs of plain text, nothing a pass reports on: the run says nothing for long stretches.
std::string LongPlainText(std::size_t bytes) {
  std::string text = "A LONG PLAIN DOCUMENT\n\n";
  text.reserve(bytes + 200);
  const std::string line =
      "This is one more line of an ordinary paragraph, which goes on for a while yet.\n";
  for (int n = 0; text.size() < bytes; ++n)
    text += (n % 6 == 5) ? std::string("\n") : line;
  return text;
}

// The share of dark pixels inside a place of a picture of the screen; -1 when the picture
// cannot be read.
double DarkShare(const std::string& picture, const gui::ScreenPlace& place) {
#ifdef KELVANE_HAVE_PNG
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, picture.c_str()))
    return -1;
  image.format = PNG_FORMAT_GRAY;
  std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
    return -1;
  std::size_t dark = 0;
  std::size_t all = 0;
  for (int y = std::max(place.top, 0); y < place.top + place.height && y < static_cast<int>(image.height); ++y) {
    for (int x = std::max(place.left, 0); x < place.left + place.width && x < static_cast<int>(image.width); ++x) {
      ++all;
      dark += pixels[static_cast<std::size_t>(y) * image.width + static_cast<std::size_t>(x)] < 40 ? 1 : 0;
    }
  }
  return all == 0 ? -1 : static_cast<double>(dark) / static_cast<double>(all);
#else
  (void)picture;
  (void)place;
  return -1;
#endif
}

}  // namespace

TEST(LongRunGui, MainDialogIsRepaintedWhileARunGoes) {
  REQUIRE_WINDOW_MANAGER();
  if (std::system("command -v xmessage >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xmessage is not installed";
  // A run long enough to picture the screen before it ends: the input grows until it is.
  for (std::size_t megabytes = 6; megabytes <= 48; megabytes *= 2) {
    SCOPED_TRACE(std::to_string(megabytes) + " MB");
    TempFolder folder("longrungui");
    // The main dialog stands top left, clear of the status window in the corner below.
    gui::WriteSettings(folder, gui::kQuietSettings +
                                   "SOFTWARE\\Norvane\\Kelvane\\Dialogs\\Main\\Left\t20\n"
                                   "SOFTWARE\\Norvane\\Kelvane\\Dialogs\\Main\\Top\t20\n");
    const std::string input = folder.File("long.txt");
    WriteBytes(input, LongPlainText(megabytes << 20));
    const std::string go = folder.File("go");
    const std::string result = folder.File("long.rtf");
    const std::string before = std::string(KELVANE_BINARY_DIR) + "/kelvane-long-run-before.png";
    const std::string during = std::string(KELVANE_BINARY_DIR) + "/kelvane-long-run-during";
    const std::string actions = "wait\t" + go + "\ndrop\t" + input + "\nwait\t" +
                                folder.File("keys-done") + "\nclose\n";
    // Without backing store the display keeps no copy of what a window covers: the part
    // uncovered is the program's to paint, as on the desktops where a long run left it blank.
    const gui::WindowManagerRun run = gui::RunUnderWindowManager(
        folder, gui::EnvironmentWords({{"KELVANE_TEST_ACTIONS", actions}}), kLongRunSteps,
        {before, go, during, result}, " -bs");
    ASSERT_TRUE(std::filesystem::exists(result)) << run.said << run.log;
    ASSERT_EQ(run.said.find("no cover"), std::string::npos) << run.said;
    const std::vector<gui::ScreenPlace> main = gui::PlacesSaid(run.said, "main");
    ASSERT_EQ(main.size(), 1u) << run.said;
    const double shareBefore = DarkShare(before, main[0]);
    if (shareBefore < 0)
      GTEST_SKIP() << "the pictures cannot be read here";
    // The pictures taken while the run went on.
    std::vector<std::string> pictures;
    for (std::size_t at = run.said.find("during "); at != std::string::npos;
         at = run.said.find("during ", at + 1))
      pictures.push_back(during + "-" + std::to_string(std::atoi(run.said.c_str() + at + 7)) + ".png");
    if (pictures.empty())
      continue;
    // Where the black window stood, the main dialog shows its own face again, not black.
    double shareDuring = 1;
    std::string seen;
    for (const std::string& picture : pictures) {
      const double share = DarkShare(picture, main[0]);
      if (share >= 0)
        shareDuring = std::min(shareDuring, share);
      seen += " " + picture;
    }
    EXPECT_LT(shareDuring, shareBefore + 0.05) << "before " << shareBefore << ", during "
                                               << shareDuring << "; see" << seen;
    return;
  }
  FAIL() << "every run ended before the screen was pictured";
}
