#include "wx/WxScreen.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <wx/dialog.h>
#include <wx/dir.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/evtloop.h>
#include <wx/utils.h>

const char* Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0' ? value : nullptr;
}

std::string GalleryPath(const std::string& name, const char* extension) {
  const char* folder = Env("KELVANE_GALLERY");
  return folder == nullptr ? std::string() : std::string(folder) + "/" + name + extension;
}
bool GalleryWanted() { return Env("KELVANE_GALLERY") != nullptr; }

void PaintPending() {
  constexpr long kAllButInput = wxEVT_CATEGORY_ALL & ~wxEVT_CATEGORY_USER_INPUT;
  if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) {
    (void)loop->YieldFor(kAllButInput);
    return;
  }
  // Outside every event loop (a command-line run) a loop is made for the moment.
  wxEventLoop loop;
  wxEventLoopActivator active(&loop);
  (void)loop.YieldFor(kAllButInput);
}

// Saves a PNG picture of what a top-level window shows on the screen. The toolkit's drawing
// contexts cannot read a window back, so the picture comes from the toolkit's own window
// reader, looked up in the libraries the framework already loaded. false when that reader
// is not there or the picture could not be written.
bool SaveWindowPicture(wxWindow* window, const char* path) {
  using GetWindow = void* (*)(void*);
  using GetSize = int (*)(void*);
  using ReadWindow = void* (*)(void*, int, int, int, int);
  using SavePicture = int (*)(void*, const char*, const char*, void**, ...);
  using Release = void (*)(void*);
  auto getWindow = reinterpret_cast<GetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
  auto getWidth = reinterpret_cast<GetSize>(dlsym(RTLD_DEFAULT, "gdk_window_get_width"));
  auto getHeight = reinterpret_cast<GetSize>(dlsym(RTLD_DEFAULT, "gdk_window_get_height"));
  auto readWindow = reinterpret_cast<ReadWindow>(dlsym(RTLD_DEFAULT, "gdk_pixbuf_get_from_window"));
  auto save = reinterpret_cast<SavePicture>(dlsym(RTLD_DEFAULT, "gdk_pixbuf_save"));
  auto release = reinterpret_cast<Release>(dlsym(RTLD_DEFAULT, "g_object_unref"));
  if (!getWindow || !getWidth || !getHeight || !readWindow || !save || !release)
    return false;
  void* screenWindow = getWindow(window->GetHandle());
  if (screenWindow == nullptr)
    return false;
  void* picture = readWindow(screenWindow, 0, 0, getWidth(screenWindow), getHeight(screenWindow));
  if (picture == nullptr)
    return false;
  void* error = nullptr;
  const int saved = save(picture, path, "png", &error, nullptr);
  release(picture);
  return saved != 0 && error == nullptr;
}

// For the tests that look at what a file chooser lists: each file of its folder, and whether
// the filter in force lets the chooser list it ("chooser lists", the name, 1 or 0). The
// toolkit's filter is asked through its functions, looked up in the libraries the framework
// loaded.
static void ReportChooserFilter(const wxFileDialog& chooser) {
  using GetFilter = void* (*)(void*);
  using Filter = int (*)(void*, const ToolkitFilterInfo*);
  const auto getFilter =
      reinterpret_cast<GetFilter>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_get_filter"));
  const auto filter = reinterpret_cast<Filter>(dlsym(RTLD_DEFAULT, "gtk_file_filter_filter"));
  void* widget = chooser.GetHandle();
  void* current = getFilter != nullptr && widget != nullptr ? getFilter(widget) : nullptr;
  if (filter == nullptr || current == nullptr)
    return;
  // A chooser that opens in the current folder names none.
  if (chooser.GetDirectory().empty() || !wxDir::Exists(chooser.GetDirectory()))
    return;
  wxDir folder(chooser.GetDirectory());
  if (!folder.IsOpened())
    return;
  constexpr int kFileNameAndDisplayName = 1 | 4;
  wxString name;
  for (bool more = folder.GetFirst(&name, wxEmptyString, wxDIR_FILES); more;
       more = folder.GetNext(&name)) {
    const std::string path =
        (chooser.GetDirectory() + wxFILE_SEP_PATH + name).utf8_str().data();
    const std::string shown = name.utf8_str().data();
    const ToolkitFilterInfo info{kFileNameAndDisplayName, path.c_str(), nullptr, shown.c_str(), nullptr};
    std::printf("chooser lists\t%s\t%d\n", shown.c_str(), filter(current, &info) ? 1 : 0);
  }
  std::fflush(stdout);
}

void PictureChooserIfAsked(wxDialog& chooser, const char* name) {
  const char* dialog = Env("KELVANE_SCREENSHOT_DIALOG");
  const char* path = Env("KELVANE_SCREENSHOT");
  if (dialog == nullptr || path == nullptr || std::strcmp(dialog, name) != 0)
    return;
  const std::string picture = path;
  // The title the chooser shows, for the tests that look at it (a file or folder chooser of
  // the toolkit keeps it as its message).
  wxString title = chooser.GetTitle();
  if (const auto* files = dynamic_cast<const wxFileDialog*>(&chooser))
    title = files->GetMessage();
  else if (const auto* folder = dynamic_cast<const wxDirDialog*>(&chooser))
    title = folder->GetMessage();
  std::printf("chooser title\t%s\n", title.utf8_str().data());
  std::fflush(stdout);
  if (const auto* files = dynamic_cast<const wxFileDialog*>(&chooser))
    ReportChooserFilter(*files);
  chooser.CallAfter([&chooser, picture] {
    // The window system maps and paints the chooser in its own time: give it a moment.
    for (int i = 0; i < 20; ++i) {
      chooser.Update();
      PaintPending();
      wxMilliSleep(50);
    }
    if (!SaveWindowPicture(&chooser, picture.c_str()))
      std::fprintf(stderr, "kelvane: could not save the picture %s\n", picture.c_str());
    chooser.EndModal(wxID_CANCEL);
  });
}
