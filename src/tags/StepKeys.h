#pragma once

#include "analysis/PreHTML.h"

// The key of the steps above the analysis that decide a line alone (DecideAlone): a
// directive's line, the types the tags and the text commands give a line, the output's tags,
// the driver's lines at the window's ends and its outline step. The analysis, below these
// layers, includes none of them, and no file of it or below it names this function (the test
// OuterStepKeyStaysAbove): a detector cannot make the key.
inline StepKey OuterStepKey() { return StepKey(); }
