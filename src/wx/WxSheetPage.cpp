/*
 * Forwards a page's activation or deactivation to the inherited Ask, passing 0 as its first
 * argument.
 */
#include "wx/WxSheetPage.h"

bool WxSheetPage::AskHandler(DialogEvent event) { return Ask(0, event); }
