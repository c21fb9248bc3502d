#pragma once

#include <string>

class wxDialog;
class wxWindow;

// What the screen shows of the program's windows: painting while the program is busy, and
// the pictures and the gallery that the tests ask for through the environment.

// The value of an environment variable; null when it is not set or empty.
const char* Env(const char* name);
// An entry of the gallery the tests asked for (KELVANE_GALLERY=<folder>): the path
// <folder>/<name><extension>; empty without a gallery.
std::string GalleryPath(const std::string& name, const char* extension);
bool GalleryWanted();

// Lets the window system paint what changed, without running the program's own events: a
// conversion runs on this thread and must not be re-entered.
void PaintPending();

// Saves a PNG picture of what a top-level window shows on the screen. false when the
// toolkit's window reader is not there or the picture could not be written.
bool SaveWindowPicture(wxWindow* window, const char* path);

// What the toolkit's file filter is asked of each file (the toolkit's own record of it, read
// through its functions).
struct ToolkitFilterInfo {
  int contains;  // which of the names below are given: 1 the file name, 4 the shown name
  const char* filename;
  const char* uri;
  const char* displayName;
  const char* mimeType;
};

// A chooser the tests asked to see (KELVANE_SCREENSHOT_DIALOG=name): pictured once it shows
// (KELVANE_SCREENSHOT=<png path>), then cancelled.
void PictureChooserIfAsked(wxDialog& chooser, const char* name);
