/*
 * Hosts text commands over the Context that the FileControl gives, and each method does nothing
 * without one. META tags are taken only in the analysis pass. Tag expansion reports to the line
 * given at construction, and typing proposes a verdict for that line alone under the outer step
 * key.
 */
#include "tags/TextCommandTags.h"

#include "analysis/PreHTML.h"
#include "analysis/Proposal.h"
#include "engine/Context.h"
#include "policy/FileControl.h"
#include "tags/InlineOutputTags.h"
#include "tags/StepKeys.h"

bool TextCommandTags::TakesMetaTags(FileControl& fc) {
  const Context* ctx = fc.pGetContext();
  return ctx != nullptr && ctx->AnalysisPass != 0;
}

void TextCommandTags::AddMetaTag(FileControl& fc, const TextString& name,
                                 const TextString& text) {
  if (Context* ctx = fc.pGetContext())
    (void)ctx->MetaTags.Add(*ctx, name, text);
}

void TextCommandTags::ExpandTags(FileControl& fc, TextString& text) {
  if (Context* ctx = fc.pGetContext())
    ExpandInlineTags(fc, *ctx, line_, text, 0);
}

void TextCommandTags::TypeLine(FileControl& fc, Statement& line, int type, LineRule rule) {
  Context* ctx = fc.pGetContext();
  // The static_cast below is valid only for a line object.
  if (ctx == nullptr || !line.IsLineObject())
    return;
  DecideAlone(OuterStepKey(), static_cast<PreHTML&>(line), fc, *ctx, "TextCommand",
              Verdict().Type(type, rule));
}
