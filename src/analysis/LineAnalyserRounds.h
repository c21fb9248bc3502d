#pragma once

#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>

#include "analysis/LineAnalyser.h"

// The arbiter: the table of the detectors that propose, in their precedence, and the asking
// of a round. Included where a round is asked, so that each round's detectors are called
// directly and those defined in the same file may be inlined.

struct LineAnalyser::Family {
  Round round;
  void (LineAnalyser::*propose)(const Proposer&) const;
  const char* name;
  // Whether the detector may propose its own line's type; one that proposes for lines
  // above alone leaves the asking of the row after it as it found it.
  bool typesOwnLine = true;
};

// The detectors that propose, in their order of precedence for each part they propose (the
// type; a table's first row under a bullet also its layout mark): where two propose a part,
// the earlier row wins it. Each detector asks a line whose type is still open, so the
// arbiter asks none once its round has decided the type, and stops there.
inline constexpr LineAnalyser::Family LineAnalyser::kFamilies[] = {
    // A line inside a piece of program source left open above is code whatever it looks
    // like: no title is looked for above it. It is the one row of the round that proposes
    // the line's own type, which ends the asking.
    {Round::TitlesAbove, &LineAnalyser::OpenCode, "OpenCode"},
    // A title over a block proposes for the line above the block, the others for lines
    // above the line that shows them: each lower row reads the title as the rows before
    // it proposed it, so that a title is taken once, by the first row that finds it.
    {Round::TitlesAbove, &LineAnalyser::TitleOverBlock, "TitleOverBlock", false},
    {Round::TitlesAbove, &LineAnalyser::IntroductionAbove, "IntroductionAbove", false},
    {Round::TitlesAbove, &LineAnalyser::TitleOverFrontMatter, "TitleOverFrontMatter", false},
    {Round::TitlesAbove, &LineAnalyser::TitleOverAuthors, "TitleOverAuthors", false},
    {Round::TitlesAbove, &LineAnalyser::NameOverBlock, "NameOverBlock", false},
    // A centred heading above is withdrawn, no title taken: no row above proposes for it.
    {Round::TitlesAbove, &LineAnalyser::CentredOverCentred, "CentredOverCentred", false},
    // A title in capitals at the margin is untyped, one behind an item's mark a bullet, and
    // a box's title stands over a side of the box, not over a blank line: no two of these
    // find the same title.
    {Round::TitlesShownBelow, &LineAnalyser::MarginTitleAbove, "MarginTitleAbove"},
    {Round::TitlesShownBelow, &LineAnalyser::MarkedCapitalsAbove, "MarkedCapitalsAbove"},
    {Round::TitlesShownBelow, &LineAnalyser::TitleInBox, "TitleInBox"},
    {Round::TitlesUnderRules, &LineAnalyser::TitleUnderRule, "TitleUnderRule"},
    {Round::NumberedRows, &LineAnalyser::NumberedRow, "NumberedRow"},
    // A line's number is read first: the numbering moves on to every numbered line, heading
    // or not, as the checks of the lines below it read it, and a numbered title in capitals
    // or centred is a heading at its number's depth.
    {Round::Headings, &LineAnalyser::NumberedHeading, "NumberedHeading"},
    // A lettered label goes on from the numbered chapters, where no number of theirs stands.
    {Round::Headings, &LineAnalyser::AppendixHeading, "AppendixHeading"},
    // The shapes of a document's own outline (a mark of its depth, a changelog's entry
    // line, a manual page's section names) place a heading at their level: asked before
    // the tests of capitals and centring, which their lines in capitals would also pass.
    {Round::Headings, &LineAnalyser::OutlineHeading, "OutlineHeading"},
    {Round::Headings, &LineAnalyser::ChangelogEntry, "ChangelogEntry"},
    {Round::Headings, &LineAnalyser::ManualSectionName, "ManualSectionName"},
    {Round::Headings, &LineAnalyser::ManualSubsectionName, "ManualSubsectionName"},
    // A title in capitals is a heading in capitals by its letters, centred or not.
    {Round::Headings, &LineAnalyser::CapitalisedHeading, "CapitalisedHeading"},
    {Round::Headings, &LineAnalyser::CentredHeading, "CentredHeading"},
    // A contents list's title in capitals or centred is a heading as those are.
    {Round::Headings, &LineAnalyser::ContentsTitle, "ContentsTitle"},
    // The user's key phrases add headings to those the document's shapes show; they retype
    // no heading a shape took.
    {Round::Headings, &LineAnalyser::KeyPhraseHeading, "KeyPhraseHeading"},
    {Round::Headings, &LineAnalyser::TitleUnderRuleOfEquals, "TitleUnderRuleOfEquals"},
    // A line at the top that is a heading of the outline is written as one; only a line that
    // no heading test took is the document's title alone.
    {Round::Headings, &LineAnalyser::TitleAtTop, "TitleAtTop"},
    // A title mark below the top ("## Command Line") heads its section; the document's
    // title at the top was taken as such above.
    {Round::Headings, &LineAnalyser::MarkedTitle, "MarkedTitle"},
    // A title behind the comment mark a document stands behind (a banner, a framed title,
    // capitals between bare marks) heads its section; a title mark of Markdown was asked
    // before.
    {Round::Headings, &LineAnalyser::CommentTitle, "CommentTitle"},
    // A heading embedded in a line of text is looked for in a line that is none of its own.
    {Round::Headings, &LineAnalyser::EmbeddedHeading, "EmbeddedHeading"},
    {Round::Items, &LineAnalyser::ItemInSequence, "ItemInSequence"},
    // A definition's term and text are read from the line's columns: a '>' among its first
    // bytes is part of them, no quotation mark.
    {Round::TextKinds, &LineAnalyser::Definition, "Definition"},
    {Round::TextKinds, &LineAnalyser::QuotedText, "QuotedText"},
    {Round::CodeLines, &LineAnalyser::CodeSample, "CodeSample"},
    // A comment line of a document that stands behind its comment mark keeps its line, as
    // code: joined, its mark would stand mid-line. A piece of a script that takes it at the
    // piece's last line writes it as code too.
    {Round::CodeLines, &LineAnalyser::CommentLine, "CommentLine"},
    // Each of these marks the lines it takes as code, which the others then leave: the
    // first that takes the line decides it.
    {Round::Scripts, &LineAnalyser::CommentOverCommand, "CommentOverCommand"},
    {Round::Scripts, &LineAnalyser::CommandLines, "CommandLines"},
    {Round::Scripts, &LineAnalyser::CommentedCommands, "CommentedCommands"},
    {Round::Scripts, &LineAnalyser::CommandsOneALine, "CommandsOneALine"},
    // A trace ends the line's analysis: a round of its own, asked after the scripts.
    {Round::StackTraces, &LineAnalyser::StackTrace, "StackTrace"},
    // A line of an example is code, whose indent follows its nesting: it hangs under no line.
    {Round::IndentedLines, &LineAnalyser::IntroducedExample, "IntroducedExample"},
    {Round::IndentedLines, &LineAnalyser::HangingByIndent, "HangingByIndent"},
    // A text at one of the document's hanging positions is an entry by its column alone, a
    // type above it from a code or an example notwithstanding; the walk up to a hanging
    // entry above is the dearer test and is taken only for a line that no position took.
    {Round::HangingEntries, &LineAnalyser::FixedHangingPositions, "FixedHangingPositions"},
    {Round::HangingEntries, &LineAnalyser::OneLineEntry, "OneLineEntry"},
    // The question over lines takes the line above into its title before a centred title
    // does: a question's lines share no middle.
    {Round::TitlesOverLines, &LineAnalyser::QuestionOverLines, "QuestionOverLines"},
    {Round::TitlesOverLines, &LineAnalyser::JoinCentredTitleLine, "JoinCentredTitleLine"},
    // A line that goes on with a bullet's text is no part of a heading above the bullet.
    {Round::Bullets, &LineAnalyser::BulletContinuation, "BulletContinuation"},
    {Round::Bullets, &LineAnalyser::JoinIntoHeading, "JoinIntoHeading"},
    // A line that goes on with the entry above is no item of a rule set's list.
    {Round::Continuations, &LineAnalyser::Continuation, "Continuation"},
    {Round::Continuations, &LineAnalyser::RuleSetList, "RuleSetList"},
    // A line that opens a paragraph by its indent is no running text: whether it is longer
    // than the line under it opens no paragraph below it.
    {Round::Paragraphs, &LineAnalyser::NewParagraph, "NewParagraph"},
    {Round::Paragraphs, &LineAnalyser::LongToShort, "LongToShort"},
    {Round::ShortLines, &LineAnalyser::ShortLine, "ShortLine"},
    {Round::Changes, &LineAnalyser::ChangesOneALine, "ChangesOneALine"},
    // A legend's lines hold a colon after a short key, which no name of a list of names
    // ends with, and a copyright line stands under a title alone: no two of these take one
    // line. Lines announced by a colon may be a legend's or a list's too: each of these
    // keeps every line of its run, so that whichever wins, the lines keep their breaks.
    {Round::KeptLines, &LineAnalyser::LegendLines, "Legend"},
    {Round::KeptLines, &LineAnalyser::NameLines, "NamesOneALine"},
    {Round::KeptLines, &LineAnalyser::SharedKeyLines, "SharedKeyLines"},
    {Round::KeptLines, &LineAnalyser::CopyrightLine, "CopyrightUnderTitle"},
    {Round::KeptLines, &LineAnalyser::AnnouncedLines, "AnnouncedLines"},
    // A verse ends a clause or a sentence, which no name of a list of names and no line of
    // a legend's short keys does as a run; a separator holds no word of any of these.
    {Round::KeptLines, &LineAnalyser::VerseLines, "VerseLines"},
    {Round::KeptLines, &LineAnalyser::SeparatorLine, "SeparatorLine"},
};

template <LineAnalyser::Round asked>
void LineAnalyser::Ask(ProposalSlots& slots) {
#ifdef KELVANE_CHECK_ARBITER
  // The check asks each detector that was asked while the detectors wrote as they looked:
  // every one of a round, but the heading detectors only until one took the line, as each of
  // them moves the heading state where it takes a line, and no title above a line that the
  // program source left open above took.
  constexpr bool kStops = asked == Round::Headings || asked == Round::TitlesAbove;
#else
  constexpr bool kStops = true;
#endif
  // The table is walked when the round is compiled: the rows of other rounds cost nothing,
  // and each detector is called directly. Asks the family of rank, and says whether the
  // next one is asked.
  Proposer proposer(slots, fc_, "", 0);
#ifdef KELVANE_CHECK_ARBITER
  // A detector proposes: one that decided a line alone (DecideAlone) would write outside the
  // round, and the check stops there.
  struct Asking {
    Asking() { askingDetectors = true; }
    ~Asking() { askingDetectors = false; }
  } asking;
#endif
  const auto ask = [&]<std::size_t rank>(std::integral_constant<std::size_t, rank>) {
    constexpr Family family = kFamilies[rank];
    if constexpr (family.round == asked) {
      // The type can be decided only by the row before, where it is of the round and may
      // type its line: the rows before it were asked while the type was open.
      constexpr bool kMayBeDecided =
          rank > 0 && kFamilies[rank - 1].round == asked && kFamilies[rank - 1].typesOwnLine;
      if (kStops && kMayBeDecided && slots.Own().Decided(DecisionPart::Type))
        return false;
      (this->*family.propose)(proposer.For(family.name, static_cast<int>(rank)));
    }
    return true;
  };
  [&]<std::size_t... rank>(std::index_sequence<rank...>) {
    (void)(... && ask(std::integral_constant<std::size_t, rank>()));
  }(std::make_index_sequence<std::size(kFamilies)>());
}

template <LineAnalyser::Round asked>
bool LineAnalyser::Arbitrate() {
  ProposalSlots slots(line_);
  Ask<asked>(slots);
  const bool typed = slots.Own().Decided(DecisionPart::Type);
  slots.Settle(fc_, ctx_);
  return typed;
}
