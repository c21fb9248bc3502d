// The language of the real program switched back and forth from its menu by keys, under a
// window manager: the main dialog takes the room of each language's texts and gives it back,
// whatever the number of switches, and a size the user gave it stays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GuiRun.h"
#include "WindowManagerRun.h"

namespace {

// Each switch waits for the translations dialog that follows it, in the language switched to:
// Language > German from English ("Übersetzungen"), Sprache > Andere... from German, which
// goes back to English ("Translations"). The main dialog's frame, once it stands still, is
// printed after each ("german ..." and "english ..."), first as the program fitted it, then
// after the user made it larger ("chosen ..."), as "german-chosen ..." and "english-chosen ...".
constexpr const char* kSwitchSteps = R"script(
main=$(find_window "Kelvane$")
[ -n "$main" ] || { echo "no main dialog"; finish; }
switch_to() {
  keys "$main" $2
  dialog=$(find_window "$3")
  [ -n "$dialog" ] || { echo "no dialog $3"; finish; }
  keys "$dialog" Escape
  wait_gone "$3"
  settle "$main"
  echo "$1 $frame_seen"
}
settle "$main"
echo "start $frame_seen"
for round in 1 2 3; do
  switch_to german "alt+l g" "bersetzungen$"
  switch_to english "alt+s a" "^Translations$"
done
set -- $frame_seen
xdotool windowsize --sync "$main" $(($3 + 150)) $(($4 + 40))
settle "$main"
echo "chosen $frame_seen"
for round in 1 2; do
  switch_to german-chosen "alt+l g" "bersetzungen$"
  switch_to english-chosen "alt+s a" "^Translations$"
done
)script";

std::string Size(const gui::ScreenPlace& place) {
  return std::to_string(place.width) + "x" + std::to_string(place.height);
}

}  // namespace

TEST(LanguageSwitchGui, MainDialogKeepsItsSizeAcrossLanguageSwitches) {
  REQUIRE_WINDOW_MANAGER();
  TempFolder folder("languageswitchgui");
  gui::WriteSettings(folder, gui::kQuietSettings + "SOFTWARE\\Norvane\\Kelvane\\Languages\\Language\tEnglish\n");
  const gui::WindowManagerRun run = gui::RunUnderWindowManager(folder, "", kSwitchSteps);
  SCOPED_TRACE(run.said + run.log);
  const std::vector<gui::ScreenPlace> start = gui::PlacesSaid(run.said, "start");
  const std::vector<gui::ScreenPlace> german = gui::PlacesSaid(run.said, "german");
  const std::vector<gui::ScreenPlace> english = gui::PlacesSaid(run.said, "english");
  ASSERT_EQ(start.size(), 1u);
  ASSERT_EQ(german.size(), 3u);
  ASSERT_EQ(english.size(), 3u);
  // The German texts are longer: the window grows for them, once.
  EXPECT_GT(german[0].width, start[0].width);
  for (std::size_t i = 0; i < german.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Size(german[i]), Size(german[0]));
    EXPECT_EQ(Size(english[i]), Size(start[0]));
  }
  // A window the user made larger keeps that size in both languages.
  const std::vector<gui::ScreenPlace> chosen = gui::PlacesSaid(run.said, "chosen");
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_GT(chosen[0].width, german[0].width);
  const std::vector<gui::ScreenPlace> germanChosen = gui::PlacesSaid(run.said, "german-chosen");
  const std::vector<gui::ScreenPlace> englishChosen = gui::PlacesSaid(run.said, "english-chosen");
  ASSERT_EQ(germanChosen.size(), 2u);
  ASSERT_EQ(englishChosen.size(), 2u);
  for (std::size_t i = 0; i < germanChosen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Size(germanChosen[i]), Size(chosen[0]));
    EXPECT_EQ(Size(englishChosen[i]), Size(chosen[0]));
  }
}
