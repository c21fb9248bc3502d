#pragma once

#include <string>
#include <utility>

#include "analysis/PreHTML.h"
#include "engine/Context.h"
#include "policy/LineWhy.h"

// Whether the detectors of this pass note their proposals and refusals: only in the output
// pass, and only where a caller asked (kvldump --why).
inline bool NotesWhy(const Context& ctx) {
  return ctx.Why != nullptr && ctx.AnalysisPass == 0 && ctx.ContentsPass == 0;
}

// Notes what detector made of line, where the pass notes it.
inline void NoteWhy(Context& ctx, const PreHTML& line, const char* detector, WhyKind kind,
                    LineRule rule, std::string detail = {}) {
  if (!NotesWhy(ctx))
    return;
  ctx.Why->push_back({line.GetStartPosition().GetLine(), line.GetStartPosition().GetColumn(),
                      detector, kind, rule, std::move(detail)});
}
