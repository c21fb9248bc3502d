#include "analysis/BulletWords.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/Context.h"
#include "engine/Tracker.h"
#include "policy/FileControl.h"
#include "support/ContextFixture.h"
#include "text/StatementTypes.h"

namespace {

// The classification in the analysis pass unless a test says otherwise.
class TidyBulletLineTest : public ContextFixture {
 protected:
  void SetUp() override {
    ContextFixture::SetUp();
    SetPass(1, 0, 0);
  }
  int Tidy(const char* text, int numbered = 1, int roman = 1, int alphabetic = 1) {
    line = text;
    return TidyBulletLine(fc, ctx, line, numbered, roman, alphabetic, word);
  }

  TextString line;
  TextString word;
};

struct BulletCase {
  const char* line;
  int type;
  const char* word;
};

}  // namespace

TEST_F(TidyBulletLineTest, ClassifiesTheBulletWord) {
  const BulletCase kCases[] = {
      // Numbers: one or two digits.
      {"1. First", kTypeNumberedBullet, "1."},
      {"(12) Twelfth", kTypeNumberedBullet, "(12)"},
      {"[3] Third", kTypeNumberedBullet, "[3]"},
      {"07/ x", kTypeNumberedBullet, "07/"},
      {"123. Not a bullet", kTypeUntyped, "123."},
      {"1 no closing mark", kTypeUntyped, "1"},
      {"1.2. dotted", kTypeUntyped, "1.2."},
      {"(4 open only", kTypeUntyped, "(4"},
      {"() empty", kTypeUntyped, "()"},
      // Roman numerals (i, v, x) before single letters.
      {"iv) Fourth", kTypeLowerRomanBullet, "iv)"},
      {"IV. Fourth", kTypeUpperRomanBullet, "IV."},
      {"Xi. mixed case", kTypeLowerRomanBullet, "Xi."},
      {"x. ten", kTypeLowerRomanBullet, "x."},
      {"ic) not roman", kTypeUntyped, "ic)"},
      // Single letters.
      {"b) Second", kTypeLowerAlphaBullet, "b)"},
      {"C. Third", kTypeUpperAlphaBullet, "C."},
      {"{d} braces", kTypeLowerAlphaBullet, "{d}"},
      {"ab) Two letters", kTypeUntyped, "ab)"},
      {"1a) mixed", kTypeUntyped, "1a)"},
      // Bullet characters.
      {"(*) starred", kTypeBullet, "(*)"},
      {"- dash", kTypeUntyped, "-"},
      // A bullet is followed by a blank: a first word that goes on after its closing mark is
      // a word of the text.
      {"1)Glued text", kTypeUntyped, "1)Glued"},
      {"(1)(2) two labels", kTypeUntyped, "(1)(2)"},
      {"(*)ElNotValid is returned", kTypeUntyped, "(*)ElNotValid"},
      {"[W]ith a first letter", kTypeUntyped, "[W]ith"},
      {"(m)->alloc.head.cnt = 0,", kTypeUntyped, "(m)->alloc.head.cnt"},
      {"(O) name", kTypeUpperAlphaBullet, "(O)"},
      // The word ends at a no-break space.
      {"&nbsp;2) spaced", kTypeNumberedBullet, "2)"},
      {"3.&nbsp;spaced", kTypeNumberedBullet, "3."},
      {"   a) indented", kTypeLowerAlphaBullet, "a)"},
      {"          iv) ten blanks", kTypeLowerRomanBullet, "iv)"},
      {"        \t  b) blanks, a tab and blanks", kTypeLowerAlphaBullet, "b)"},
      {"\t\t\t\t\t\t\t\t\t3. nine tabs", kTypeNumberedBullet, "3."},
      {"                ", kTypeUntyped, ""},
      // Superscript bullets are split from the text after them and lose their tags.
      {"<SUP>1)</SUP>Text", kTypeNumberedBullet, "1)"},
      {"<SUB>b.</SUB>Text", kTypeLowerAlphaBullet, "b."},
      // In-line tags do not count.
      {"[[FONT x]]2. Item", kTypeNumberedBullet, "2."},
      {"2.[[FONT x]] Item", kTypeNumberedBullet, "2."},
      {"2.[[FONT x]]Item", kTypeUntyped, "2.Item"},
      {"2. Item [[FONT x]]", kTypeNumberedBullet, "2."},
      {"", kTypeUntyped, ""},
  };
  for (const BulletCase& c : kCases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Tidy(c.line), c.type);
    EXPECT_STREQ(word.GetText(), c.word);
    EXPECT_STREQ(line.GetText(), c.line);  // changed only in the output pass
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(TidyBulletLineTest, KindsNeedTheCallersAndTheTrackersPermission) {
  const struct {
    const char* line;
    int numbered, roman, alphabetic;
    int type;
  } kCases[] = {
      {"i. item", 1, 0, 1, kTypeLowerAlphaBullet},  // a letter when roman is not allowed
      {"I. item", 1, 0, 1, kTypeUpperAlphaBullet},
      {"iv. item", 1, 0, 1, kTypeUntyped},
      {"1. item", 0, 1, 1, kTypeUntyped},
      {"b) item", 1, 1, 0, kTypeUntyped},
      {"(*) item", 0, 0, 0, kTypeUntyped},  // nothing allowed: nothing classified
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Tidy(c.line, c.numbered, c.roman, c.alphabetic), c.type);
  }
  EXPECT_EQ(Tidy("(*) item", 0, 0, 0), kTypeUntyped);
  EXPECT_TRUE(word.IsEmpty());

  Tracker& tracker = ctx.GetPassTracker(kLocationAnalysis);
  tracker.SetPermission(Permission::RomanLists, 0);
  EXPECT_EQ(Tidy("i. item"), kTypeLowerAlphaBullet);
  tracker.SetPermission(Permission::NumberedLists, 0);
  EXPECT_EQ(Tidy("1. item"), kTypeUntyped);
  tracker.SetPermission(Permission::AlphabeticLists, 0);
  EXPECT_EQ(Tidy("(*) item"), kTypeUntyped);
  // The other passes have trackers of their own.
  SetPass(0, 0, 1);
  EXPECT_EQ(Tidy("1. item"), kTypeNumberedBullet);
}

TEST_F(TidyBulletLineTest, EntitiesAsBullets) {
  const struct {
    const char* line;
    int type;
    bool reported;
  } kCases[] = {
      {"&bull; item", kTypeBullet, true},
      {"&#8226; item", kTypeBullet, true},
      {"&#149; item", kTypeBullet, false},
      {"&eacute; letter", kTypeUntyped, false},
      {"&Uuml; letter", kTypeUntyped, false},
      {"&mdash; dash", kTypeUntyped, false},
      {"&sect; section", kTypeUntyped, false},
      {"&COPY; sign", kTypeUntyped, false},
      {"&lt; sign", kTypeUntyped, false},
      {"&amp; sign", kTypeUntyped, false},
      {"&bull;x glued", kTypeUntyped, false},
      {"bull; no ampersand", kTypeUntyped, false},
      {"&BULL; any case", kTypeBullet, true},
      {"&#x2022; by hex number", kTypeBullet, true},
      // Entities of other characters are text; a word that only looks like one is no entity.
      {"&#125;          Right curly brace", kTypeUntyped, false},
      {"&#123; brace", kTypeUntyped, false},
      {"&quot; quote", kTypeUntyped, false},
      {"&rfc.2629; is a reference", kTypeUntyped, false},
      {"&; empty", kTypeUntyped, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    messages.clear();
    EXPECT_EQ(Tidy(c.line), c.type);
    if (!c.reported) {
      EXPECT_TRUE(messages.empty());
      continue;
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "INFO: Treating entity \"" + std::string(word.GetText()) +
                               "\" as unordered bullet");
  }
}

TEST_F(TidyBulletLineTest, OutputPassMovesTheBulletWordBeforeLeadingMarkup) {
  SetPass(0, 0, 1);
  const struct {
    const char* line;
    int listMarkupCode;
    const char* after;
    bool reported;
  } kCases[] = {
      {"[[FONT x]]1.  Item", kTypeUntyped, "1. [[FONT x]] Item", true},
      {"  [[SUPER]]iv) Item", kTypeUntyped, "iv) [[SUPER]] Item", true},
      {"[[FONT x]]1. Item", 1, "[[FONT x]]1. Item", false},
      {"1. [[FONT x]]Item", kTypeUntyped, "1. [[FONT x]]Item", false},
      {"  1. Item", kTypeUntyped, "  1. Item", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    messages.clear();
    fc.Int(PolicyId::ListMarkupCode).value = c.listMarkupCode;
    EXPECT_NE(Tidy(c.line), kTypeUntyped);
    EXPECT_STREQ(line.GetText(), c.after);
    EXPECT_EQ(messages.size(), c.reported ? 1u : 0u);
    if (c.reported && !messages.empty()) {
      EXPECT_EQ(messages[0], "INFO: Re-ordering tags on bullet line");
    }
  }
  // The analysis pass leaves the line as it is.
  SetPass(1, 0, 0);
  fc.Int(PolicyId::ListMarkupCode).value = 0;
  EXPECT_EQ(Tidy("[[FONT x]]1. Item"), kTypeNumberedBullet);
  EXPECT_STREQ(line.GetText(), "[[FONT x]]1. Item");
}

// Text between the tag delimiters that names no tag stays in the line as written, so it is a
// word of the line: the word after it is no bullet word and never moves in front of it.
TEST_F(TidyBulletLineTest, TextThatNamesNoTagIsAWordOfTheLine) {
  SetPass(0, 0, 1);
  fc.Int(PolicyId::ListMarkupCode).value = 0;
  const struct {
    const char* line;
    int type;
    const char* word;
  } kCases[] = {
      {"\t[[:alpha:]] when folding case.", kTypeUntyped, "[[:alpha:]]"},
      {"[[RFC 3310]] a) Item", kTypeUntyped, "[[RFC"},
      {"[[3: kari  [1] KeyAgreeRecipientInfo ]], b)", kTypeUntyped, "[[3:"},
      {"[[:digit:]]1. Item", kTypeUntyped, "[[:digit:]]1."},
      // A tag the line acts on still gives way to the bullet word after it.
      {"[[FONT x]][[:digit:]] a) Item", kTypeUntyped, "[[:digit:]]"},
      {"[[cad]] [[:digit:]] 2. Item", kTypeUntyped, "[[:digit:]]"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    messages.clear();
    const std::string before = c.line;
    EXPECT_EQ(Tidy(c.line), c.type);
    EXPECT_STREQ(word.GetText(), c.word);
    if (before.starts_with("[[FONT") || before.starts_with("[[cad")) {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0], "INFO: Re-ordering tags on bullet line");
      continue;
    }
    EXPECT_EQ(line.GetText(), before);
    EXPECT_TRUE(messages.empty());
  }
}

TEST_F(TidyBulletLineTest, RuleSetsTakeAnyOneCharacterWordAndWarnOnTheRest) {
  fc.SetRuleSet(1, 1);
  EXPECT_EQ(Tidy("- dash"), kTypeBullet);
  EXPECT_EQ(Tidy("* star"), kTypeBullet);
  EXPECT_EQ(Tidy("7 seven"), kTypeBullet);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(Tidy("zz) none"), kTypeUntyped);
  EXPECT_TRUE(messages.empty());  // the warning belongs to the output pass

  SetPass(0, 0, 1);
  EXPECT_EQ(Tidy("zz) none"), kTypeUntyped);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "WARNING: Unable to determine bullet type from : \"zz)\"");

  fc.SetRuleSet(0, 1);
  messages.clear();
  EXPECT_EQ(Tidy("zz) none"), kTypeUntyped);
  EXPECT_EQ(Tidy("- dash"), kTypeUntyped);
  EXPECT_TRUE(messages.empty());
}

// Every line the screen turns away is one TidyBulletLine classifies nothing in and leaves as it
// is, in every pass, with every kind allowed and the bullet word moved in front: checked over
// every line of up to four bytes from an alphabet of the bytes the classification looks at.
TEST_F(TidyBulletLineTest, LinesTheScreenTurnsAwayAreNoItemsAndStayAsWritten) {
  const struct {
    const char* line;
    bool may;
  } kCases[] = {
      {"Introduction to the text", false}, {"1.1 Purpose", false},  {"", false},
      {"   HTTP/1.1 (see below)", false},  {"2. Item", true},       {"  iv) Item", true},
      {"(*) Item", true},                  {"&bull; Item", true},   {"[[FONT x]]1. Item", true},
      {"<SUP>1)</SUP>Text", true},         {"\tb] Item", true},     {"Note: [[FONT x]]", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    line = c.line;
    EXPECT_EQ(MayOpenWithBulletWord(fc, line), c.may);
  }

  fc.Int(PolicyId::ListMarkupCode).value = 0;
  constexpr std::string_view kBytes = " \t1a.)(*<&[]iX;/}";
  std::string text;
  int screened = 0;
  const auto checkAll = [&](const auto& self, std::size_t size) -> void {
    line = text.c_str();
    if (!MayOpenWithBulletWord(fc, line)) {
      ++screened;
      for (const int output : {0, 1}) {
        SetPass(1 - output, 0, output);
        messages.clear();
        EXPECT_EQ(Tidy(text.c_str()), kTypeUntyped) << '"' << text << '"';
        EXPECT_EQ(line.GetText(), text);
        EXPECT_TRUE(messages.empty()) << '"' << text << '"';
      }
    }
    if (size == 4)
      return;
    for (const char b : kBytes) {
      text.push_back(b);
      self(self, size + 1);
      text.pop_back();
    }
  };
  checkAll(checkAll, 0);
  EXPECT_GT(screened, 0);

  // Under the rule sets every one-byte word is a bullet: nothing is screened.
  fc.SetRuleSet(1, 1);
  line = "Introduction to the text";
  EXPECT_TRUE(MayOpenWithBulletWord(fc, line));
}
