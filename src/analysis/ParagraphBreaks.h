#pragma once

#include "analysis/Proposal.h"

class FileControl;
class PreHTML;

// Where a paragraph breaks inside a run of lines that the line rules would run together: a
// legend, a list of names, a copyright line under its title, changes one a line, lines set in
// under a sentence that announces them with a colon, items of a list that no bullet marks,
// verses, and the separator lines between pieces of text.
// Each rule ends the paragraph of the lines it keeps apart, or opens one, with a rule of its
// own. The rules that weigh a whole run act at its last line, over the lines above it in the
// window. The line analyser's steps ItemInSequence and ChangesOneALine are defined with these.
// Each rule proposes what it decided to the arbiter: the lines of a run it weighs whole as one
// span, the lines above it each alone; a rule that does not hold proposes nothing.

// A legend of short key lines ("R: read by the server" over "W: written by the client"), three
// or more at one indent ending at a blank line, keeps its lines: each line ends its paragraph
// (Legend). Alone between blank lines, its lines may run to the page's width. A legend directly under a table or a drawing, which took it in for its position,
// leaves it; one the analysis laid out on its own shape after a blank line stays laid out.
// Acts at the legend's last line.
void KeepLegendLines(const FileControl& fc, PreHTML& line, const Proposer& propose);

// Lines at one indent that open with one key, a colon and a blank ("e-mail: a@b.org (bugs)"
// over "e-mail: c@b.org (questions)"), two or more ending at a blank line, keep their lines:
// a sentence does not open its lines with the same word and colon, so each line is an entry
// of its own and ends its paragraph (SharedKeyLines), as does a text line directly above
// them. The key is a word of letters of any script and digits, '-', '_' or '.' inside it.
// Acts at the run's last line.
void KeepSharedKeyLines(PreHTML& line, const Proposer& propose);

// A list of names one a line ("CONFIG_DEVTMPFS" over "CONFIG_CGROUPS (it is OK to disable all
// controllers)" over "CONFIG_INOTIFY_USER"), three or more at one indent, most of them a name
// alone and the others a name and a note in brackets that closes the line, alone between blank
// lines or under a line that leads into it with a colon, keeps its lines: each line ends its
// paragraph (NamesOneALine), and so does the line leading into it. Acts at the list's last
// line.
void KeepNameLines(PreHTML& line, const Proposer& propose);

// A copyright line under the title it belongs to ("Some Program Manual" over "Copyright (C)
// 2001 Someone"), the title the first line of its block, keeps its line: the title ends its
// paragraph, and so does the notice unless it runs on to the next line (a comma or a hyphen
// at its end, or the next line going on in lower case). The notice is labelled
// CopyrightUnderTitle. Acts at the copyright line.
void KeepCopyrightLine(PreHTML& line, const Proposer& propose);

// A block of lines set in under a line that announces it with a colon and a blank line ("...
// prints a notice like this when it starts:"), alone between blank lines, keeps its lines when
// its author broke one of them before a capital that would have fit on it within the block's
// widest line: a line that ends no clause there is a line as shown, and the block no filled
// text. Each line ends its paragraph (AnnouncedLines). Acts at the block's last line.
void KeepAnnouncedLines(PreHTML& line, const Proposer& propose);

// Verses (a poem, a lyric, an address): three or more lines at one indent, each opening with a
// capital in a script with case and ending a clause or a sentence, at least half of them a
// clause (',' or ';'), ending at a blank line or a separator line, and falling short of their
// widest line where the next line's first word would have fit on them, but for the widest
// line itself and one line in four by chance. Each line ends its paragraph (VerseLines), and so does a plain line directly
// above them (their title). Acts at the run's last line.
void KeepVerseLines(PreHTML& line, const Proposer& propose);

// A separator alone on its line ('%' between the pieces of a collection, '.' between the
// paragraphs of a package description), plain text, is a break: it ends its own paragraph
// (SeparatorLine) and the text line above it ends there. Acts at the separator.
void KeepSeparatorLine(PreHTML& line, const Proposer& propose);
