/*
 * Checks the name functions of the region forms and region rules. Every enumerator from zero
 * through the last one must get a name other than "?", and no two may share a name. A table then
 * pins the exact text of every rule, and three forms are pinned the same way. Finally, one value
 * past the last rule must fall back to "?".
 */
#include "tables/PreForm.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

// The names the dump prints are the enumerators' own, each once, in the enumerations' order.
TEST(RegionRuleNames, EveryFormAndRuleHasItsOwnName) {
  std::set<std::string_view> forms;
  // The loop walks 0 through InvertedPyramid as plain ints, so it only covers every form while the
  // enumerators run without gaps and this one stays last.
  for (int i = 0; i <= static_cast<int>(RegionForm::InvertedPyramid); ++i) {
    const std::string_view name = RegionFormName(static_cast<RegionForm>(i));
    EXPECT_NE(name, "?") << i;
    // set::insert reports false in .second when the name is already present, which is how a
    // duplicate shows up.
    EXPECT_TRUE(forms.insert(name).second) << "duplicate: " << name;
  }
  std::set<std::string_view> rules;
  for (int i = 0; i <= static_cast<int>(RegionRule::OptionsUnderCommand); ++i) {
    const std::string_view name = RegionRuleName(static_cast<RegionRule>(i));
    EXPECT_NE(name, "?") << i;
    EXPECT_TRUE(rules.insert(name).second) << "duplicate: " << name;
  }
  struct Named {
    RegionRule rule;
    std::string_view name;
  };
  const Named kNamed[] = {{RegionRule::None, "None"},
                          {RegionRule::UserDiagram, "UserDiagram"},
                          {RegionRule::BitTicks, "BitTicks"},
                          {RegionRule::BoxDrawing, "BoxDrawing"},
                          {RegionRule::DiagramOfOneLine, "DiagramOfOneLine"},
                          {RegionRule::MailHeaderWithoutSender, "MailHeaderWithoutSender"},
                          {RegionRule::ScreenShot, "ScreenShot"},
                          {RegionRule::NothingElse, "NothingElse"},
                          {RegionRule::LoneLeftStrokes, "LoneLeftStrokes"},
                          {RegionRule::RowsSetIn, "RowsSetIn"},
                          {RegionRule::RuledRows, "RuledRows"},
                          {RegionRule::HeadlessColumn, "HeadlessColumn"},
                          {RegionRule::OptionsUnderCommand, "OptionsUnderCommand"}};
  for (const Named& n : kNamed)
    EXPECT_EQ(RegionRuleName(n.rule), n.name);
  EXPECT_EQ(RegionFormName(RegionForm::None), "None");
  EXPECT_EQ(RegionFormName(RegionForm::Preformatted), "Preformatted");
  EXPECT_EQ(RegionFormName(RegionForm::InvertedPyramid), "InvertedPyramid");
  // One past OptionsUnderCommand is outside the enumeration, so the lookup must take its fallback
  // rather than return a neighbour's name.
  const auto pastLast = static_cast<RegionRule>(static_cast<int>(RegionRule::OptionsUnderCommand) + 1);
  EXPECT_EQ(RegionRuleName(pastLast), "?");
}
