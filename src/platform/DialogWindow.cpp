/*
 * Places dialog windows within the desktop's work area and finds list items by text with ASCII
 * letters folded; centring reuses the clamping of MoveInside.
 */
#include "platform/DialogWindow.h"

#include <algorithm>

void MoveInside(DialogWindow& window, int left, int top, const WindowRect& workArea) {
  const WindowRect own = window.GetRect();
  // Clamped to the far edge first, then to the near one, so a window wider than the area ends at
  // workArea.left: area 0..800, window 1000 wide gives left 0.
  left = std::max(workArea.left, std::min(left, workArea.left + workArea.width - own.width));
  top = std::max(workArea.top, std::min(top, workArea.top + workArea.height - own.height));
  window.Move(left, top);
}

void CentreWindowOver(DialogWindow& window, const WindowRect& over, const WindowRect& workArea) {
  const WindowRect own = window.GetRect();
  MoveInside(window, over.left + (over.width - own.width) / 2,
             over.top + (over.height - own.height) / 2, workArea);
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    // Bytes outside A..Z, UTF-8 sequences included, compare unchanged.
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y)
      return false;
  }
  return true;
}

int FindItemNoCase(const DialogWindow& window, int id, const std::string& text) {
  const int count = window.GetItemCount(id);
  for (int i = 0; i < count; ++i) {
    if (EqualsNoCase(window.GetItemText(id, i), text))
      return i;
  }
  return -1;
}
