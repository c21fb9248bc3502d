#include "analysis/UrlWords.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <string_view>

#include "analysis/PreHTML.h"
#include "analysis/Proposal.h"
#include "analysis/UrlWordsText.h"
#include "engine/Context.h"
#include "policy/FileControl.h"
#include "policy/PolicyTable.h"
#include "text/ProtectedSpans.h"
#include "text/StatementTypes.h"

// The walk of the output pass over a line's words: each word that holds a byte a conversion
// looks for is handed to the detectors of UrlWords.cpp and OverstrikeWords.cpp, and the line is
// rebuilt with the links and the overstruck words they made; what they decided is reported.

// ---- Reports ----

void PreHTML::ReportUrlDecision(FileControl& fc, Context& /*ctx*/, int& urlType, int quiet,
                                const TextString& word) {
  // Links and words nothing was decided for are not reported.
  if (urlType < kUrlDottedFtpSite) return;
  // The quiet walk (words split at blanks only) is followed by a walk that looks at every
  // word again with every detector: a word it refuses is reported there, once.
  if (quiet != 0 && urlType >= kUrlRefusedWww && urlType <= kUrlRefusedTelnet)
    return;
  TextString message;
  int level = 7;
  switch (urlType) {
    case kUrlDottedFtpSite:
      message.Assign("INFO: Treating \"");
      message.Append(word);
      message.Append("\" as an ftp:// link");
      level = 3;
      break;
    case kUrlRefusedWww: message.Assign("INFO: Ignoring potential www URL \""); break;
    case kUrlRefusedEmail: message.Assign("INFO: Ignoring potential email URL \""); break;
    case kUrlRefusedFtp: message.Assign("INFO: Ignoring potential ftp URL \""); break;
    case kUrlRefusedGopher: message.Assign("INFO: Ignoring potential gopher URL \""); break;
    case kUrlRefusedTelnet: message.Assign("INFO: Ignoring potential Telnet URL \""); break;
    case kUrlRefusedNews:
      // Program and archive names look like group names.
      if (PositionNoCase(word, ".dll") >= 0 || PositionNoCase(word, ".exe") >= 0 ||
          PositionNoCase(word, ".gz") >= 0)
        return;
      message.Assign("INFO: Ignoring \"newsgroup\" ");
      message.Append(word);
      level = 3;
      break;
    default:
      message.Assign("UNSUPPORTED CASE: URLType ");
      message.AppendNumber('1', urlType, 0);
      fc.ReportMessage(message.GetText(), 10);
      return;
  }
  if (urlType >= kUrlRefusedWww && urlType <= kUrlRefusedTelnet) {
    message.Append(word);
    message.AppendChar('"');
  }
  fc.ReportMessage(message.GetText(), level);
}

// ---- The line walk ----

// The label of the "URL: " report of a link type.
static const char* UrlLabel(int type) {
  switch (type) {
    case kUrlEmail: return "(email) ";
    case kUrlGopher:
    case kUrlGopherSite: return "(Gopher) ";
    case kUrlTelnet:
    case kUrlTelnetSite: return "(Telnet) ";
    case kUrlNews: return "(Newsgroup) ";
    case kUrlFtp:
    case kUrlFtpSite:
    case kUrlDottedFtpSite: return "(FTP) ";
    default: return "";
  }
}

// The parts of the line the walk steps over: the protected spans and, for HTML with
// skipAngleText, the text between "<" and ">". Each kind remembers where it next occurs, so
// the walk stays one pass over the line.
class SkippedSpans {
 public:
  SkippedSpans(const TextString& text, FileControl& fc, bool angles)
      : text_(text), spans_(text, fc.GetText(PolicyId::StartTagDelimiter),
                            fc.GetText(PolicyId::EndTagDelimiter)),
        angles_(angles),
        spanStart_(MayHoldProtectedSpan(text, fc.GetText(PolicyId::StartTagDelimiter)) ? -2
                                                                                         : -1) {}

  // The first span that starts at or after from ([start, end)); start is the text's length
  // when there is none.
  void Next(int from, int& start, int& end) {
    const int length = text_.GetLength();
    start = length;
    end = length;
    if (spanStart_ != -1 && spanStart_ < from) spanStart_ = -2;
    if (spanStart_ == -2 && !spans_.Next(from, spanStart_, spanEnd_)) spanStart_ = -1;
    if (spanStart_ >= 0) {
      start = spanStart_;
      end = spanEnd_;
    }
    if (!angles_) return;
    if (angleStart_ != -1 && angleStart_ < from) {
      angleStart_ = -1;
      if (!text_.FindChar(from, '<', &angleStart_, 1)) angleStart_ = length;
      int close = -1;
      angleEnd_ = text_.FindChar(angleStart_, '>', &close, 1) ? close + 1 : length;
    }
    if (angleStart_ >= 0 && angleStart_ < start) {
      start = angleStart_;
      end = angleEnd_;
    }
  }

 private:
  const TextString& text_;
  ProtectedSpanFinder spans_;
  bool angles_;
  int spanStart_;  // -2: to be searched, -1: none left
  int spanEnd_ = 0;
  int angleStart_ = -2;
  int angleEnd_ = 0;
};

// The length of the separator at pos, 0 when the byte there is none.
static int SeparatorLength(const TextString& text, int pos, bool blanksOnly) {
  const char c = text.CharAt(pos);
  if (IsBlankByte(c)) return 1;
  if (blanksOnly) return 0;
  if (c == ',' || c == ';' || c == '<' || c == '>') return 1;
  if (c != '&' || text.GetLength() - pos < 4) return 0;
  const std::string_view entity(text.GetText() + pos, 4);
  return entity == "&lt;" || entity == "&gt;" ? 4 : 0;
}

// Whether a separator may start at a byte: a cheap test that spares most bytes of a word the
// full one.
static bool MaySeparate(unsigned char c, bool blanksOnly) {
  static constexpr auto kStarts = [] {
    std::array<unsigned char, 256> starts{};
    starts[' '] = starts['\t'] = 3;
    starts[','] = starts[';'] = starts['<'] = starts['>'] = starts['&'] = 2;
    return starts;
  }();
  return (kStarts[c] & (blanksOnly ? 1 : 2)) != 0;
}

// Finds, from place to place along a line, the next byte that any of the word conversions
// looks for: a dot or slash (addresses, news groups), an at sign (mail) or a backspace
// (overstruck text). A word without one is left as it is. The walk asks only once it has
// passed the place found before, so each byte of the line is searched once. The text ends with
// a NUL byte, as every TextString does.
class ConvertibleBytes {
 public:
  ConvertibleBytes(const char* text, int length) : text_(text), length_(length) {}

  // The first such place at or after from; the line's length when there is none. The
  // library's search stops at a NUL byte too: one inside the line is stepped over.
  int NextFrom(int from) const {
    while (from < length_) {
      from += static_cast<int>(std::strcspn(text_ + from, kLooked));
      if (from >= length_ || text_[from] != '\0') break;
      ++from;
    }
    return std::min(from, length_);
  }

 private:
  static constexpr char kLooked[] = {'.', '/', '@', kBackspace, '\0'};
  const char* text_;
  int length_;
};

static bool IsSeparatorAt(const TextString& text, int pos, bool blanksOnly) {
  return MaySeparate(static_cast<unsigned char>(text.GetText()[pos]), blanksOnly) &&
         SeparatorLength(text, pos, blanksOnly) > 0;
}

// Where the walk over [pos, limit) ends when no word there is converted: at limit, or past it
// when the last separator there ("&lt;" or "&gt;") reaches over limit. An entity's '&' is
// always a place where the walk tests for a separator, as none lies inside another separator.
static int WalkEndBefore(const TextString& text, int pos, int limit, bool blanksOnly) {
  if (blanksOnly) return limit;
  for (int q = std::max(pos, limit - 3); q < limit; ++q)
    if (text.CharAt(q) == '&' && SeparatorLength(text, q, false) == 4) return q + 4;
  return limit;
}

static bool HasDotOrSlashes(const TextString& word) {
  const std::string_view text(word.GetText(), static_cast<std::size_t>(word.GetLength()));
  int slashes = 0;
  for (const char c : text) {
    if (c == '.')
      return true;
    slashes += c == '/' ? 1 : 0;
  }
  return slashes > 2;
}

// Step 8 of the walk for HTML: lines with links are marked.
static bool HoldsLinkTo(const TextString& text, bool withMailto) {
  static constexpr const char* kSchemes[] = {"\"http:", "\"https:", "\"ftp:", "\"news:",
                                             "\"snews:", "\"mailto:"};
  const int count = withMailto ? static_cast<int>(std::size(kSchemes))
                               : static_cast<int>(std::size(kSchemes)) - 1;
  for (int i = 0; i < count; ++i)
    if (PositionNoCase(text, kSchemes[i]) >= 0) return true;
  return false;
}

// A later detector's answer replaces an earlier one when it made a link or no earlier one
// answered: the first refusal is the one reported.
static void KeepDecision(int& urlType, int type) {
  if (type != kUrlNone && (urlType == kUrlNone || type < kUrlRefusedWww)) urlType = type;
}

void PreHTML::DoOutputWordConversions(FileControl& fc, Context& ctx, int blanksOnly,
                                      int skipAngleText) {
  const int format = ctx.GetOutputType();
  if (format == kOutputPlainText || ctx.OutputPass == 0) return;
  if (IsContentsHeadingType(GetLineType())) return;
  if (GetLength() == 0) return;
  // The walk goes from one word holding a byte any conversion looks for to the next: the
  // words between are kept as they are. A line without such a byte is not walked, and outside
  // HTML (whose links are looked for after the walk) nothing else is done with it.
  const int length = GetLength();
  const ConvertibleBytes convertible(GetText(), length);
  int next = convertible.NextFrom(0);
  if (next >= length && format != kOutputHtml) return;

  PreHTML& word = WordObjectOf(ctx);
  UrlWorkTexts& work = word.UrlWork();
  const bool anyWebLinks = fc.GetInt(PolicyId::CreateHyperlinks) != 0 ||
                           fc.GetInt(PolicyId::CreateFTPLinks) != 0 ||
                           fc.GetInt(PolicyId::CreateGopherLinks) != 0 ||
                           fc.GetInt(PolicyId::CreateTelnetLinks) != 0;
  const bool mailto = fc.GetInt(PolicyId::CreateMailtoLinks) != 0;
  const bool angles = format == kOutputHtml && skipAngleText != 0 && ContainsChar('<');

  // The line is rebuilt into a new text: the spans stay where they were found in the line as
  // it came, so a longer or shorter replacement never moves or splits a later one.
  TextString& out = work.lineOut;
  out.SetEmpty();
  SkippedSpans skipped(*this, fc, angles);
  int copied = 0;
  int overstruck = 0;
  int spanStart = 0;
  int spanEnd = 0;
  const bool blanks = blanksOnly != 0;
  if (next < length) skipped.Next(0, spanStart, spanEnd);
  for (int pos = next < length ? 0 : length; pos < length;) {
    if (pos >= spanStart) {
      pos = std::max(spanEnd, pos + 1);
      skipped.Next(pos, spanStart, spanEnd);
      continue;
    }
    const int limit = std::min(length, spanStart);
    if (next < pos) next = convertible.NextFrom(pos);
    if (next >= limit) {
      pos = WalkEndBefore(*this, pos, limit, blanks);
      continue;
    }
    // The word around that byte, as a walk over each word from pos would bound it: a
    // separator's last byte is a separator itself, so the word starts after the nearest one.
    int wordStart = next;
    while (wordStart > pos && !IsSeparatorAt(*this, wordStart - 1, blanks)) --wordStart;
    int end = next + 1;
    while (end < limit && !IsSeparatorAt(*this, end, blanks)) ++end;
    pos = end;
    if (end - wordStart <= 4) continue;

    word.AssignBytes(GetText() + wordStart, end - wordStart);
    int converted = 0;
    int urlType = kUrlNone;
    const bool dotted = HasDotOrSlashes(word);
    if (dotted && anyWebLinks)
      urlType = word.TidyHTTPWord(fc, converted, work.rewritten, work.target);
    work.refused.SetEmpty();
    // Whether the word holds one '@', once counted and while no detector has had the word.
    int oneAt = -1;
    if (blanksOnly == 0) {
      word.TidyUnixWord(fc, converted, work.rewritten, 1);
      if (converted != 0) ++overstruck;
      if (converted == 0 && mailto) {
        oneAt = word.CountChar('@') == 1 ? 1 : 0;
        if (oneAt != 0) {
          KeepDecision(urlType, word.TidyEmailWord(fc, converted, work.rewritten, work.target));
          oneAt = -1;
        }
      }
      if (dotted && converted == 0)
        KeepDecision(urlType, word.TidyUSENETWord(fc, converted, work.rewritten, work.target,
                                                  work.refused));
    }
    if (dotted || (oneAt >= 0 ? oneAt != 0 : word.CountChar('@') == 1)) {
      // The refused news-group report names the text that would have been linked.
      const TextString& reported = urlType == kUrlRefusedNews ? work.refused : word;
      word.ReportUrlDecision(fc, ctx, urlType, blanksOnly, reported);
    }
    if (converted == 0) continue;

    if (urlType > kUrlNone && urlType < kUrlRefusedWww) {
      ctx.LinksFound.Append(work.target.GetText());
      work.message.Assign("URL: ");
      work.message.Append(UrlLabel(urlType));
      work.message.AppendChar('"');
      work.message.Append(work.target);
      work.message.AppendChar('"');
      ReportLineMessage(ctx, work.message.GetText(), 10);
    }
    work.candidate.AssignBytes(GetText() + copied, wordStart - copied);
    out.Append(work.candidate);
    out.Append(work.rewritten);
    copied = end;
  }
  if (copied > 0) {
    work.candidate.Assign(GetText() + copied);
    out.Append(work.candidate);
    Assign(out);
  }

  if (format == kOutputHtml && ContainsChar(':') && PositionNoCase(*this, "HREF=") >= 0) {
    if (HoldsLinkTo(*this, true)) SetFlag(kFlagUrl, true);
    // A line holding a link other than to a mail address ends with a break where the policy
    // asks: the step proposes the paragraph end, alone in its round.
    if (fc.GetInt(PolicyId::AddBRToLinesWithURLs) != 0 && HoldsLinkTo(*this, false))
      DecideAlone(StepKey(), *this, fc, ctx, "LinkEndsLine",
                  Verdict().EndsParagraph(LineRule::LinkEndsLine));
  }
  if (overstruck <= 1) return;
  // Neighbouring overstruck words become one run of markup.
  switch (format) {
    case kOutputRtf:
      ReplaceAll("\\ul0} {\\ul ", " ", 0, 1);
      ReplaceAll("\\b0} {\\b ", " ", 0, 1);
      break;
    case kOutputHtml:
      ReplaceAll("</U> <U>", " ", 0, 1);
      ReplaceAll("</B> <B>", " ", 0, 1);
      ReplaceAll("</STRONG> <STRONG>", " ", 0, 1);
      break;
    case kOutputTextMarkersDropped: break;
    default:
      fc.ReportMessage("UNSUPPORTED CASE: Output Format in DoOutputWordConversions (2)", 10);
      break;
  }
}
