#pragma once

#include "policy/TextCommandSet.h"

class FileControl;
class PreHTML;
class TextString;

// The text commands' host in a conversion (policy/TextCommandSet.h): in the analysis pass a
// meta_tag_line command records its META tag in the Context's list, a by_string replacement
// has its in-line tags expanded (ExpandInlineTags, messages on the line given, if any), and
// the type a command gives a line is proposed for the line alone (TextCommand). A policy set
// without a Context records, expands and types nothing, and a statement that is no line of
// the analysis has no decision to type.
class TextCommandTags final : public TextCommandHost {
 public:
  explicit TextCommandTags(PreHTML* line = nullptr) : line_(line) {}

  bool TakesMetaTags(FileControl& fc) override;
  void AddMetaTag(FileControl& fc, const TextString& name, const TextString& text) override;
  void ExpandTags(FileControl& fc, TextString& text) override;
  void TypeLine(FileControl& fc, Statement& line, int type, LineRule rule) override;

 private:
  PreHTML* line_;  // not owned; may be null
};
