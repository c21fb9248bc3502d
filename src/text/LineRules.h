#pragma once

#include <cstdint>
#include <string_view>

// The rule that gave a line its type. Every change of a line's type names the rule that made
// it (LineDecision), and the line keeps the rule beside the type, so that what a line became
// can be traced to the decision that made it, and a later decision that withdraws an earlier
// one does it through a rule of its own. A new heuristic is a new rule here.
enum class LineRule : std::uint8_t {
  None,  // no rule has typed the line: ordinary text, or a new or reset line

  // ---- Reading, directives and tags ----
  RuleSetMarksOnly,      // a line that held only the marks of a rule set joins the one above
  DefinitionOpens,       // DEFINE_BLOCK and the fragment definitions take their tagged type
  DefinitionCloses,      // END_BLOCK takes its tagged type
  InsideDefinition,      // a line inside an open definition belongs to it (null line)
  VariableDefinition,    // DEFINE_VARIABLE takes its tagged type
  DirectiveLine,         // a preprocessor directive line takes the type of its directive
  TaggedLine,            // a line with a tag the analysis handles takes its tagged type
  Untagged,              // a line without a tag starts untyped
  TagChangedType,        // a tag executed on the line turned it into something else
  TagOnBlankLine,        // a blank line that holds a tag is text
  HeadingTag,            // a HEADING tag makes its line a heading
  TextCommandIgnore,     // an ignore_line text command discards the line
  TextCommandTreat,      // a treat_line text command gives the line its type
  IgnoredEndLine,        // one of the "Lines to ignore at end of file"
  ClosingLine,           // a blank or end-of-file line after the input
  PlainTextOutput,       // plain-text output types no line

  // ---- Blank lines and page breaks ----
  BlankLine,             // a line of blanks
  BlankInList,           // a blank line in an open list
  BlankBetweenBullets,   // blank lines between two bullets of one list
  BlankBeforeUserRegion, // the blank line above a user region belongs to no paragraph
  FormFeed,              // a page break
  FormFeedInContents,    // a page break inside a contents list goes on as a blank line

  // ---- Headings ----
  FirstLineAsHeading,    // "Use first line as heading"
  NumberedHeading,       // a section number the heading-candidate test accepts
  NumberedTitleSetOut,   // a chapter set out from the text line above it, over a blank line
  AppendixHeading,       // an appendix label the heading-candidate test accepts
  AppendixUnderMarks,    // an appendix label directly under a line of marks alone (a box's edge)
  KeyPhraseHeading,      // a line opening with a "Heading key phrases" entry
  CapitalisedHeading,    // a line in capitals between a blank line and text
  MarkedCapitalsTitle,   // a line in capitals with a help file's tags or header mark
  CapitalsInRun,         // capitals withdrawn: an entry of a run of short lines alike
  EmbeddedHeading,       // a heading run into its paragraph
  ConsecutiveChapters,   // a chapter withdrawn: the next chapter follows too close
  ChapterAfterEmptyChapter,  // a chapter directly after an empty chapter that follows text
  NumberingStartsAgain,  // a chapter numbered 1 again, written and set as the chapters are
  SectionOfChapter,      // a number from 1 under a chapter at its column: the chapter's sections
  SectionAfterSkippedNumbers,  // a section numbered past the next number of its level, a title apart
  SectionOpensGroupOfTen,  // a section that opens the next group numbered by tens ("4.3", "4.10")
  SectionOfUnseenChapter,  // the first section from 1 of a chapter whose line no rule took
  ChapterAfterUnseenFirst,  // the second chapter, set apart as a title, under no first chapter
  NumberedAtTextMargin,  // a numbered title at its own text's column on a page set in as a whole
  UnderlinedHeading,     // the line above an underline, as the heading-candidate test took it
  UnderlinedAfterText,   // a title underlined exactly under the last line of the text above it
  UnderlinedBeforeAside, // a title underlined up to the aside it sets off with " -- "
  UnderlinedPastTitleEnd, // a title underlined from its first column a few characters past its end
  TitleOverLongRule,     // a short title set apart over a rule of '-' drawn out beyond its end
  UnderlinedWrappedItem, // the last line of a numbered title wrapped over lines, underlined whole
  TitleBlockJoined,      // a line of a title block joined into the underlined heading below
  OverlineOfHeading,     // a rule line above a heading belongs to it
  RuleAboveHeading,      // the rule line above a numbered or key-phrase heading belongs to it
  JoinedIntoHeading,     // a line that continues a heading's title is joined into it
  QuestionOverLines,     // a numbered line whose question ends two lines below it is a heading
  SectionTitleOverLines, // a numbered section of a list of questions wrapped to its blank line
  ChangelogEntry,        // the first line of a package changelog's entry
  TitleAtTop,            // the first line of text of a document that reads as its title
  MarkedTitleAtTop,      // the same after a Markdown title mark ("# User Guide")
  TitleOverFrontMatter,  // the first line of a manual, over its author and date or version lines
  TitleOverLongerRow,    // a title over a row longer than itself, above the first section
  MarginTitleAbove,      // a capitals title at the margin, set apart above its body set in
  MarkedCapitalsAbove,   // "- TITLE" in capitals set apart above its body at the mark's column
  ManualSectionName,     // a section name at the margin of a document opening as a manual page
  NameOverBlock,         // a name alone at the margin over a blank line and its block set in
  ManualSubsectionName,  // a subsection name set in less than its text, in such a document
  ContentsTitle,         // the title of a contents list alone on its line, set apart above the list
  ManualTextTerm,        // a title's word at a manual page's text column: a term of its text, refused
  OutlineHeading,        // a line opening with a mark of the document's outline ("** Fields")
  MarkedTitle,           // a line opening with a title mark of a document that marks its titles
  CommentTitle,          // a title behind the comment mark of a document set behind one
  FramedTitle,           // a title alone between two like rules across the page, as underlined
  BoxedTitle,            // a title inside a box drawn with one character ("*  Title  *")
  BoxedTitleLine,        // the second line of words of such a box, joined into its title
  TitleUnderRuleOfEquals, // a title set apart under a rule of '=' across the page, tags at its right
  PartTitle,             // a heading over chapters numbered from 1 again titles their part
  TitleUnderRule,        // a title centred under a rule that closes the section above it
  TitleOverSections,     // the title at the top of a document stands a level above its sections
  SectionSetIn,          // a heading set in from the numbered one above it is a level below it
  SectionInGroup,        // a numbered section under a group title of its chapter, a level below
  GroupTitle,            // capitals set in over a numbered section, alone: titles a group of them
  NumberedLevelShift,    // numbered headings of a document titled by parts stand a level lower

  // ---- Underlines and rules ----
  UnderlineOfHeading,    // the underline of a heading already typed
  UnderlineOfNewHeading, // the underline that made the line above an underlined heading
  TitleRowUnderText,     // a row of '*' that underlines a title with text directly above it
  RowUnderTitleAtTop,    // a row under the document's title at the top, longer than the title
  UnderlineOverText,     // an exact underline with running text directly below it, no fraction bar
  UnderlineOfText,       // the underline of underlined text that is no heading
  RuleLine,              // a rule line that underlines nothing
  RuleInDrawnBlock,      // a rule that opens or closes a drawn block is a line of the block
  PageWideRule,          // a rule across the whole page separates rather than underlines
  BoxEdge,               // the top or bottom edge of a box drawn with the rule's character

  // ---- Lists, definitions and quotations ----
  Bullet,                // a bullet mark the bullet test accepts
  BulletByIndent,        // a bullet character whose text the next line continues
  ListStepUnderProse,    // a numbered step ending as a sentence, set in under running text
  ListStepSetIn,         // a number set in from the chapters' column, directly under a line of text
  NumberedLinkTarget,    // a numbered reference whose text is a link ("4. http://host/page")
  NumberReadAsYear,      // a number above the highest section number, not next of its level: a year
  NumberedListingLine,   // a bare number one on from the line directly above or below: a listing's line
  ChapterRepeatedUnderText,  // a chapter's number again after its sections, under a line of text
  BulletContinuation,    // a line under a bullet, set in at least as far
  BulletTextAfterBlank,  // after blank lines, a line at the text column of a marked bullet
  BulletContinuationAfterBlank,  // after blank lines, a line at a continuation's indent
  ItemRunsOnAtMargin,    // a numbered item filled to the text's edge runs on at the margin
  RuleSetList,           // a line of a list that a rule set opened
  ItemInSequence,        // an item labelled next after the item above it ("b)" under "a)") opens a paragraph
  SentenceAfterItems,    // a sentence at the margin of such items, under the last one, is no part of it
  ItemTextContinues,     // a line at the column of such an item's text carries on its text
  RollOutEndsBullet,     // a line rolled out as pre-formatted continues no bullet
  FencedListing,         // a line of a listing between two fences, and the fences, kept as code
  TickedListing,         // a line between two fences of backticks ("```sh" .. "```"), and the fences
  Definition,            // a term and its definition separator
  DefinitionContinuation,  // a line that continues a definition
  DefinitionInUserRegion,  // a definition inside a user region is text
  QuotedText,            // a line of quoted text ('>' or '!')
  LoneQuotedLine,        // a quoted line between untyped lines is text

  // ---- Paragraphs ----
  HangingByIndent,       // the second line set in at the first line's second word
  HangingPosition,       // the second word at one of the "Hanging paragraph position(s)"
  HangingContinuation,   // a line that continues a hanging paragraph
  OneLineEntryHangs,     // an entry of one line takes the hang of its neighbouring entry
  AlignedEntryHangs,     // an entry of one line, its text at the hanging entry's text column, hangs too
  IndentOpensParagraph,  // a line set in from the paragraph offset opens a paragraph
  AfterShortLine,        // a short line after a long one ends its paragraph
  EachLineAParagraph,    // "Treat each line as a paragraph"
  LineStructureKept,     // "Preserve line structure": every line ends its paragraph
  LinkEndsLine,          // a line holding a link ends with a break ("Add <BR> to lines with URLs")
  ContentsEntryAlone,    // an entry of a list of contents stands on a line of its own
  UnderlinedTextEnds,    // underlined text that is no heading ends its paragraph
  TextAboveEnds,         // the text line over a run that keeps its lines ends its paragraph

  // ---- Code and laid-out text ----
  OpenCode,              // a line of a piece of program source left open above
  CodeNotQuoted,         // a line of code is not quoted text
  CodeJoinsAbove,        // an indented line between code lines belongs to the code
  CommentMargin,         // a line on the '*' margin of a comment opened above it, and the opener
  RequestLines,          // a line of typesetting requests under another ('.de x', '.  nr y 1')
  DiffLines,             // a line of a listing of differences ('@@ -1,4 +1,5 @@', '*** 3,7 ****')
  ColumnLayout,          // a line of a block laid out in columns
  OpensDrawing,          // a line above a drawing, in its paragraph, is one of its lines
  CommentOverCommand,    // a comment line and the commands under it, between blank lines
  CommandLines,          // lines of commands alone between blank lines, at one indent
  CommentedCommands,     // commented-out commands one a line ('#  ./configure'), alone
  CommentLine,           // a line behind the comment mark of a document set behind one
  PromptedCommands,      // commands after a shell prompt ('$ make'), with their output, alone
  ControlCommands,       // a keyword and a number one a line ('severity 1234 minor'), alone
  StackTrace,            // a line of a stack trace ('at a.b.C.run(C.java:42)'), alone
  NumberedRow,           // a number set off from its text in a row of columns: no heading, no item
  Legend,                // a line of a legend of short key lines ("R: read by the server")
  RowsUnderBullet,       // a row of columns under a bullet, over a row alike: a table, no text
  NamesOneALine,         // a line of a list of names one a line ("CONFIG_DEVTMPFS")
  SharedKeyLines,        // a line of a run opening with one key ("e-mail: ..." over "e-mail: ...")
  CopyrightUnderTitle,   // a copyright line under its title keeps its own line
  AnnouncedLines,        // a line of a block announced by a colon, broken by its author before a capital
  ChangesOneALine,       // a change one a line, no bullet, the next line's first word fitting on it
  TermOverText,          // a term alone on its line over its text set in deeper ends its paragraph
  TitleOverItsList,      // a list's title alone on its line ("Contents:"), directly over its first item
  CentredHeading,        // a short title alone between blank lines, centred on the text, in a document opening so
  CentredOverCentred,    // a centred heading over another centred line across a blank heads nothing: withdrawn
  TitleOverAuthors,      // the first line, of a title's shape and long, over names alone between blank lines
  VerseLines,            // a line of verse: each of its run opens with a capital, ends a clause, falls short of the edge
  SeparatorLine,         // a lone '%' or '.' between pieces of text: a break of its own, no text run on

  kCount
};

// The rule's name as tests and dumps print it ("UnderlinedHeading").
std::string_view LineRuleName(LineRule rule);

// The rule that set or cleared a line's layout mark: whether it keeps its layout
// (kFlagPreformatted), how strongly (its pre-formatted kind) and whether it is rolled out as
// laid out (kFlagRollOut). Every change of the mark names the rule that made it (a verb of
// the layout mark, LayoutVerb, in a verdict), and the line keeps the last one, so
// that a line kept as laid out, or run into a paragraph, can be traced to the decision that
// made it.
enum class LayoutRule : std::uint8_t {
  None,  // no rule has touched the mark: a new or reset line

  // ---- The layout score ----
  Score,              // the line's own layout: blank runs, table marks, alignment, indent
  ScoreReviewed,      // the score weighed again once the line's type is known
  BarsInProse,        // a sentence whose '|' stand inside its words ("s|a|b|") runs on
  TooLongOrHtml,      // a line too long to lay out, or in an HTML section, is not rolled out
  TypedOtherwise,     // a line the analysis typed as no plain text is not rolled out
  ContinuedAsText,    // the line above a continuation is text, not rolled out

  // ---- Lines that are text of another kind ----
  ChangeBar,          // a line with a change bar is text
  Heading,            // a heading is written as one, never line for line
  Bullet,             // a bullet is an item of a list
  HangingEntry,       // an entry of one line takes the hang of its neighbour

  // ---- Program source and commands ----
  OpenCode,           // a line of a piece of program source left open above
  BlankInCode,        // a blank line inside a piece of program source
  FencedListing,      // a line of a listing between two fences, and the fences
  TickedListing,      // a line between two fences of backticks, and the fences
  CommentMargin,      // a line on the '*' margin of a comment
  RequestLines,       // a line of typesetting requests under another
  DiffLines,          // a line of a listing of differences between files
  SourceLine,         // a line that reads as program source
  Example,            // a line of an example set deeper than the sentence introducing it
  CodeJoinsAbove,     // an indented line between code lines belongs to the code
  CommentOverCommand, // a comment line ("# ...") and the commands under it
  CommandLines,       // two or more commands alone between blank lines, at one indent
  CommentedCommands,  // two or more commented-out commands alone between blank lines
  CommentLine,        // a line behind the comment mark of a document set behind one
  PromptedCommands,   // commands after a shell prompt and their output, alone between blank lines
  ControlCommands,    // two or more commands of a keyword and a number, alone between blank lines
  StackTrace,         // the frames of a stack trace, its heading line and its error line
  BlankBetweenCode,   // a blank line between two pieces of a script

  // ---- Drawings, blocks and columns ----
  MailHeader,         // a mail or news header line
  MailHeaderBlock,    // a line between two header lines (a folded value)
  FencedByRules,      // a line inside a frame of rules, kept with it
  BoxEdge,            // the top or bottom edge of a box drawn with one character
  MixedRule,          // a rule of mixed characters ("+-----+") is a line of a drawing
  FractionBar,        // the bar of a fraction and its numerator
  RuleClosesDrawing,  // a rule directly under a drawing closes it
  RuleOpensDrawing,   // a rule directly over a drawing's strokes opens it
  OpensDrawing,       // a line above a drawing, in its paragraph, is one of its lines
  ArrowHeadOverDrawing,  // an arrow head alone over a mark of a drawing's first line
  CaptionOverBlock,   // a caption and the rule under it join the block below
  LabelsOverDrawing,  // a row of labels over a drawing whose words start under them
  ColumnLayout,       // a line of a block laid out in columns
  NumberedRow,        // a row of columns headed by a number ("12        unused")
  TwoColumnList,      // a row of a list of short terms and their descriptions
  NumberedValue,      // a value numbered one past the value above it keeps its line in its cell
  Legend,             // a legend of short key lines is text, each line its own
  RowsUnderBullet,    // rows of columns under a bullet ("0        nothing is kept") are a table
  BulletLeavesRows,   // a bullet directly under laid-out rows opens an item, no row of them
  NamesOneALine,      // a list of names one a line, a note in brackets after some, keeps its lines
  SharedKeyLines,     // lines opening with one key and a colon keep their lines
  AnnouncedLines,     // a block announced by a colon whose author broke its lines keeps them
  PipeTableHead,      // the head of a table of cells between bars, over its row of dashes, and that row
  MailHeaderFold,     // a line set in directly under a mail header line: its folded value
  RowOverColumns,     // a row of words over a laid-out line whose every word starts under one
  HeadOverRows,       // a rule under a row of column heads and a blank line, over rows set under the heads
  VerseLines,         // a run of verse lines (a poem, a lyric, an address) keeps its breaks as text

  kCount
};

// The rule's name as tests and dumps print it ("ColumnLayout").
std::string_view LayoutRuleName(LayoutRule rule);
