/*
 * Checks how directive lines are found and handled: MatchDirective names the directive a line
 * starts with, StartsWithDirectivePrefix tests the prefix alone, RemoveDirective cuts a directive
 * out of a line, and RecordDirectiveTag files one as a tag record at the tracker's position. SetUp
 * builds the name tables that every lookup reads, and one test rebuilds the directive names with a
 * prefix of its own.
 */
#include "tags/DirectivePreprocessor.h"

#include <gtest/gtest.h>

#include <string>

#include "support/ContextFixture.h"

namespace {

std::string Str(const TextString& text) {
  // Copies by length, so the comparison does not rely on a terminator.
  return {text.GetText(), static_cast<std::size_t>(text.GetLength())};
}

class DirectivePreprocessor : public ContextFixture {
 protected:
  void SetUp() override {
    ContextFixture::SetUp();
    ctx.BuildTagNames(&fc, nullptr);
  }
};

struct MatchCase {
  const char* line;
  bool matched;
  Directive directive;
};

TEST_F(DirectivePreprocessor, MatchTakesTheLongestDirectiveIgnoringCase) {
  // A longer name that begins with a shorter one (TABLE_BORDERCOLOR, HELP_TOPIC_KEYWORDS) must
  // win, case is ignored, and text may follow the name, as in "begin_table_x". The bare prefix, an
  // unknown name, or a prefix that is not at the line's start gives no match.
  const MatchCase cases[] = {
      {"$_$_TABLE_BORDER 2", true, Directive::TableBorder},
      {"$_$_TABLE_BORDERCOLOR red", true, Directive::TableBordercolor},
      {"$_$_begin_table_x", true, Directive::BeginTable},
      {"$_$_TOC", true, Directive::Toc},
      {"$_$_KEYWORDS a", true, Directive::Keywords},
      {"$_$_HELP_TOPIC_KEYWORDS a", true, Directive::HelpTopicKeywords},
      {"$_$_NOTHING", false, Directive::Toc},
      {"$_$", false, Directive::Toc},
      {"text $_$_PARA", false, Directive::Toc},
  };
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(c.line);
    Directive d = Directive::Toc;
    EXPECT_EQ(MatchDirective(ctx, TextString(c.line), d), c.matched);
    if (c.matched) {
      EXPECT_EQ(d, c.directive);
    }
  }
}

// A prefix beginning with a letter: the line's first byte is matched ignoring case too.
TEST_F(DirectivePreprocessor, ALetterPrefixMatchesInEitherCaseFromItsFirstByte) {
  // With this prefix a letter matches in either case, but a different letter, a leading blank, or
  // a line shorter than the prefix fails, and StartsWithDirectivePrefix agrees with MatchDirective
  // on each of these.
  ctx.DirectiveNames.Build(&fc, "Kv_");
  struct PrefixCase {
    const char* line;
    bool prefixed;
    bool matched;
    Directive directive;
  };
  const PrefixCase cases[] = {
      {"Kv_TOC", true, true, Directive::Toc},
      {"kV_toc", true, true, Directive::Toc},
      {"KV_TITLE x", true, true, Directive::Title},
      {"kv_NOTHING", true, false, Directive::Toc},
      {"Jv_TOC", false, false, Directive::Toc},
      {"Kw_TOC", false, false, Directive::Toc},
      {"K", false, false, Directive::Toc},
      {"", false, false, Directive::Toc},
      {" Kv_TOC", false, false, Directive::Toc},
  };
  for (const PrefixCase& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(StartsWithDirectivePrefix(ctx, TextString(c.line)), c.prefixed);
    Directive d = Directive::Basehref;
    EXPECT_EQ(MatchDirective(ctx, TextString(c.line), d), c.matched);
    if (c.matched) {
      EXPECT_EQ(d, c.directive);
    }
  }
}

TEST_F(DirectivePreprocessor, RemoveDirectiveIgnoresCaseAndReportsOnlyInTheOutputPass) {
  TextString text("$_$_title My Title");
  // The name is looked up as "$_$_TITLE" yet removes "$_$_title", leaving the blank that followed
  // it.
  RemoveDirective(fc, text, ctx.GetDirectiveName(Directive::Title));
  EXPECT_EQ(Str(text), " My Title");

  // With the first flag set a missing directive goes unreported, and with the third it is reported
  // once; the text is unchanged either way.
  SetPass(1, 0, 0);
  TextString other("no directive here");
  RemoveDirective(fc, other, ctx.GetDirectiveName(Directive::Title));
  EXPECT_TRUE(messages.empty());
  SetPass(0, 0, 1);
  RemoveDirective(fc, other, ctx.GetDirectiveName(Directive::Title));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "TAG ERROR: Failed to remove directive \"$_$_TITLE\" from input line "
                         "(may be case sensitive)");
  EXPECT_EQ(Str(other), "no directive here");
}

TEST_F(DirectivePreprocessor, RecordDirectiveTagKeepsArgumentsAndTrackerPosition) {
  SetPass(1, 0, 0);
  ctx.Trackers[0].currentPosition = TextPosition(2, 7);
  // The value keeps the argument and drops the directive name, whatever its case. Tracker position
  // (2,7) is recorded as column 8, while (0,4) gives column 4.
  RecordDirectiveTag(fc, "HELP_CHAPTER", TextString("$_$_help_chapter Start"));
  ctx.Trackers[0].currentPosition = TextPosition(0, 4);
  RecordDirectiveTag(fc, "FILENAME", TextString("$_$_FILENAME part-two"));
  ASSERT_EQ(ctx.Tags.GetCount(), 2);
  const TagRecord* chapter = ctx.Tags.GetItem(0);
  EXPECT_EQ(Str(chapter->name), "HELP_CHAPTER");
  EXPECT_NE(Str(chapter->value).find("Start"), std::string::npos);
  EXPECT_EQ(Str(chapter->value).find("help_chapter"), std::string::npos);
  EXPECT_EQ(chapter->position.GetLine(), 2);
  EXPECT_EQ(chapter->position.GetColumn(), 8);
  EXPECT_EQ(ctx.Tags.GetItem(1)->position.GetColumn(), 4);
}

}  // namespace
