#pragma once

class PreHTML;

// Whether first, the line directly under title, is the first item of a list of marked items
// ("  - Plots", "* Water", "o Tools"): a mark of '-', '*', '+' or 'o', one blank and the
// item's text, set in at least as far as title. A title alone on its line over such a line
// names the list below it. False where first is null or a rule of marks ("- - - -").
bool OpensMarkedListUnder(const PreHTML& title, const PreHTML* first);
