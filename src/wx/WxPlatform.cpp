#include "wx/WxPlatform.h"

#include <dlfcn.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <wx/clipbrd.h>
#include <wx/colordlg.h>
#include <wx/config.h>
#include <wx/dirdlg.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/fontdlg.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include "lang/InterfaceTexts.h"
#include "lang/Messages.h"
#include "platform/DesktopAssociations.h"
#include "platform/FileSystem.h"
#include "policy/ErrorHandler.h"
#include "wx/InterfaceEncoding.h"
#include "wx/WxDialog.h"
#include "wx/WxMessageBox.h"
#include "wx/WxScreen.h"
#include "wx/WxSheet.h"
#include "wx/WxStrings.h"

std::unique_ptr<DialogWindow> WxPlatform::CreateDialog(const DialogTemplate& dialog,
                                                       DialogWindow* parent) {
  wxWindow* parentWindow = nullptr;
  if (auto* wxParent = dynamic_cast<WxDialog*>(parent))
    parentWindow = wxParent->GetWxWindow();
  return std::make_unique<WxDialog>(dialog, parentWindow, codePage_);
}

std::unique_ptr<PropertySheetWindow> WxPlatform::CreatePropertySheet(const DialogTemplate& sheet,
                                                                     DialogWindow* parent) {
  wxWindow* parentWindow = nullptr;
  if (auto* wxParent = dynamic_cast<WxDialog*>(parent))
    parentWindow = wxParent->GetWxWindow();
  return std::make_unique<WxSheet>(sheet, parentWindow, codePage_);
}

WindowRect WxPlatform::GetWorkArea() const {
  const wxRect area = wxDisplay(0u).GetClientArea();
  return {area.x, area.y, area.width, area.height};
}

void WxPlatform::SetWaitCursor(bool on) {
  if (on)
    wxBeginBusyCursor();
  else if (wxIsBusy())
    wxEndBusyCursor();
}

// A chooser asked for without a title of its own says what it does, in the interface
// language, as the desktop's choosers do ("Open File", "Save File", "Select Folder").
static std::string ChooserTitle(const std::string& title, int fallbackIndex) {
  return title.empty() ? std::string(GetMessageText(fallbackIndex)) : title;
}

// A box or chooser raised during a run belongs to the dialog the run was started from, not
// to the status window the run brought to the top: a click on that dialog leaves it above
// the dialog. Outside a run the toolkit's choice (the active window) stands; while the
// toolkit knows no active window (its note of the focus lags behind on a busy machine) the
// box belongs to the innermost modal dialog, so that it opens over that dialog and not
// wherever the window manager puts a window of no owner.
static wxWindow* OwnerOfBox() {
  if (wxIsBusy() || wxGetActiveWindow() == nullptr)
    return WxDialog::InnermostModalWindow();
  return nullptr;
}

bool WxPlatform::ChooseFolder(const std::string& title, std::string& folder) {
  wxDirDialog chooser(OwnerOfBox(), UiText(ChooserTitle(title, kMsgChooserSelectFolder), codePage_),
                      ToWx(folder));
  PictureChooserIfAsked(chooser, "folder");
  if (chooser.ShowModal() != wxID_OK)
    return false;
  folder = FromWx(chooser.GetPath());
  return true;
}

bool WxPlatform::ChooseFont(FontChoice& font) {
  wxFontData data;
  data.EnableEffects(false);
  const double points = font.pointTenths > 0 ? font.pointTenths / 10.0
                                              : wxNORMAL_FONT->GetFractionalPointSize();
  wxFont initial(wxFontInfo(points).FaceName(ToWx(font.face)).Italic(font.italic));
  initial.SetNumericWeight(font.weight);
  data.SetInitialFont(initial);
  wxFontDialog chooser(OwnerOfBox(), data);
  chooser.SetTitle(UiText(GetMessageText(kMsgChooserFont), codePage_));
  PictureChooserIfAsked(chooser, "font");
  if (chooser.ShowModal() != wxID_OK)
    return false;
  const wxFont chosen = chooser.GetFontData().GetChosenFont();
  font.face = FromWx(chosen.GetFaceName());
  font.weight = chosen.GetNumericWeight();
  font.italic = chosen.GetStyle() != wxFONTSTYLE_NORMAL;
  font.pointTenths = static_cast<int>(chosen.GetFractionalPointSize() * 10.0 + 0.5);
  return true;
}

bool WxPlatform::ChooseColour(unsigned& colour) {
  wxColourData data;
  data.SetColour(wxColour((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF));
  wxColourDialog chooser(OwnerOfBox(), &data);
  PictureChooserIfAsked(chooser, "colour");
  if (chooser.ShowModal() != wxID_OK)
    return false;
  const wxColour chosen = chooser.GetColourData().GetColour();
  colour = (static_cast<unsigned>(chosen.Red()) << 16) |
           (static_cast<unsigned>(chosen.Green()) << 8) | chosen.Blue();
  return true;
}

bool WxPlatform::SetClipboardText(const std::string& text) {
  if (!wxTheClipboard->Open())
    return false;
  const bool taken = wxTheClipboard->SetData(new wxTextDataObject(ToWx(text)));
  // The text stays available after the program ends.
  wxTheClipboard->Flush();
  wxTheClipboard->Close();
  return taken;
}

bool WxPlatform::StartProcess(const std::string& program, const std::string& argument,
                              int& errorCode) {
  const wxString programText = ToWx(program);
  // The argument as a command line writes it: its quotes are no part of the file's name.
  std::string unquoted = argument;
  if (unquoted.size() >= 2 && unquoted.front() == '"' && unquoted.back() == '"')
    unquoted = unquoted.substr(1, unquoted.size() - 2);
  const wxString argumentText = ToWx(unquoted);
  const wchar_t* argv[] = {programText.wc_str(), argumentText.wc_str(), nullptr};
  errno = 0;
  const long pid = wxExecute(argv, wxEXEC_ASYNC);
  errorCode = pid > 0 ? 0 : (errno != 0 ? errno : ENOENT);
  return pid > 0;
}

bool WxPlatform::ShellOpen(const std::string& target) {
  if (target.find("://") != std::string::npos || target.rfind("mailto:", 0) == 0)
    return wxLaunchDefaultBrowser(ToWx(target));
  return wxLaunchDefaultApplication(ToWx(target));
}

bool WxPlatform::FindFileType(const std::string& extension, std::string& fileType) const {
  fileType = XdgMimeTypeOfExtension(XdgFolders::FromEnvironment(), extension);
  return !fileType.empty();
}

std::string WxPlatform::FindFileTypeCommand(const std::string& fileType,
                                            const std::string& verb) const {
  if (verb != "open")
    return {};
  const std::string mimeType =
      fileType.find('/') == std::string::npos ? "x-scheme-handler/" + fileType : fileType;
  return XdgOpenCommand(XdgFolders::FromEnvironment(), mimeType);
}

DdeResult WxPlatform::DdeRequest(const std::string&, const std::string&, const std::string&, int,
                                 int& error) {
  // No program on this desktop answers DDE: the caller falls back to starting the browser.
  error = kDdeNoConversationEstablished;
  return DdeResult::NoConversation;
}

std::string WxPlatform::ModuleFileName() const {
  return FromWx(wxStandardPaths::Get().GetExecutablePath());
}

bool WxPlatform::FileExists(const std::string& path) const {
  return GetFileKind(path.c_str()) == FileKind::Regular;
}

void WxPlatform::PaintWindows() { PaintPending(); }

std::int64_t WxPlatform::Milliseconds() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}


bool WxPlatform::IsUnattended() const { return Env("KELVANE_NONINTERACTIVE") != nullptr; }

int WxPlatform::ShowMessageBox(const std::string& text, const std::string& caption,
                               MessageIcon icon, MessageButtons buttons) {
  long style = 0;
  const char* kind = "plain";  // the gallery's name of the box
  switch (buttons) {
    case MessageButtons::Ok: style = wxOK; break;
    case MessageButtons::OkCancel: style = wxOK | wxCANCEL; break;
    case MessageButtons::YesNo: style = wxYES_NO; break;
    case MessageButtons::YesNoCancel: style = wxYES_NO | wxCANCEL; break;
    case MessageButtons::YesNoDefaultNo: style = wxYES_NO | wxNO_DEFAULT; break;
    case MessageButtons::YesNoCancelDefaultNo: style = wxYES_NO | wxCANCEL | wxNO_DEFAULT; break;
  }
  switch (icon) {
    case MessageIcon::None: break;
    case MessageIcon::Warning: style |= wxICON_EXCLAMATION; kind = "warning"; break;
    case MessageIcon::Error: style |= wxICON_ERROR; kind = "error"; break;
    case MessageIcon::Information: style |= wxICON_INFORMATION; kind = "information"; break;
    case MessageIcon::Question: style |= wxICON_QUESTION; kind = "question"; break;
  }
  if (IsUnattended()) {
    // The bytes a terminal acts on are escaped, as the console program writes them.
    const std::string line =
        "[" + InterfaceTextToUtf8(caption, codePage_) + "] " +
        InterfaceTextToUtf8(ReplaceBoxLineBreaks(text), codePage_);
    TextString showable;
    MakeShowableMessage(line.c_str(), showable);
    std::fprintf(stderr, "%s\n", showable.GetText());
    if (GalleryWanted()) {
      WxMessageBox box(nullptr, UiText(text, codePage_), UiText(caption, codePage_), style);
      box.WrapMessageToScreen();
      // A later box of the same kind is pictured beside the first, not over it.
      std::string name = std::string("message-") + kind;
      for (int n = 2; GetFileKind(GalleryPath(name, ".png").c_str()) != FileKind::Missing; ++n)
        name = std::string("message-") + kind + "-" + std::to_string(n);
      AddMessageBoxToGallery(box, name);
    }
    if (buttons == MessageButtons::YesNoDefaultNo ||
        buttons == MessageButtons::YesNoCancelDefaultNo)
      return kAnswerNo;
    return buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel ? kAnswerYes
                                                                                       : kAnswerOk;
  }
  WxMessageBox box(OwnerOfBox(), UiText(text, codePage_), UiText(caption, codePage_), style);
  box.WrapMessageToScreen();
  // For the tests that answer the box as a user does: its report, written again whenever the
  // window system gives it another size, tells what the box showed of its text.
  if (const char* report = Env("KELVANE_BOX_REPORT")) {
    const std::string path = report;
    box.Bind(wxEVT_SIZE, [&box, path](wxSizeEvent& event) {
      event.Skip();
      box.CallAfter([&box, path] { box.WriteReport(path); });
    });
    box.CallAfter([&box, path] { box.WriteReport(path); });
  }
  switch (box.ShowModal()) {
    case wxID_YES: return kAnswerYes;
    case wxID_NO: return kAnswerNo;
    case wxID_CANCEL: return kAnswerCancel;
    default: return kAnswerOk;
  }
}

// A filter in the form "Description|patterns|...|" as the file chooser takes it; "*.*"
// means every file here.
static wxString ChooserFilter(const std::string& filter, int codePage) {
  std::string text = filter;
  while (!text.empty() && text.back() == '|')
    text.pop_back();
  for (std::size_t at = text.find("|*.*"); at != std::string::npos; at = text.find("|*.*", at + 1)) {
    const std::size_t end = at + 4;
    if (end == text.size() || text[end] == '|' || text[end] == ';')
      text.replace(at, 4, "|*");
  }
  return UiText(text, codePage);
}

// The folder of programs on this desktop, where a chooser of programs starts by default.
static constexpr const char* kProgramFolder = "/usr/bin";

static int IsProgramForFilter(const ToolkitFilterInfo* info, void*) {
  return info != nullptr && IsProgramFile(info->filename) ? 1 : 0;
}

// The chooser's first filter becomes one that lists programs (files that may be run and have
// no extension), under the first filter's name; its patterns cannot say that. The toolkit's
// chooser is reached through its functions, looked up in the libraries the framework loaded;
// where they are missing the first filter stays as its patterns make it.
static void MakeFirstFilterPrograms(wxFileDialog& chooser) {
  struct List {
    void* data;
    List* next;
  };
  using NewFilter = void* (*)();
  using GetName = const char* (*)(void*);
  using SetName = void (*)(void*, const char*);
  using AddCustom = void (*)(void*, int, int (*)(const ToolkitFilterInfo*, void*), void*, void*);
  using ListFilters = List* (*)(void*);
  using FilterCall = void (*)(void*, void*);
  using Object = void* (*)(void*);
  using FreeList = void (*)(List*);
  auto newFilter = reinterpret_cast<NewFilter>(dlsym(RTLD_DEFAULT, "gtk_file_filter_new"));
  auto getName = reinterpret_cast<GetName>(dlsym(RTLD_DEFAULT, "gtk_file_filter_get_name"));
  auto setName = reinterpret_cast<SetName>(dlsym(RTLD_DEFAULT, "gtk_file_filter_set_name"));
  auto addCustom = reinterpret_cast<AddCustom>(dlsym(RTLD_DEFAULT, "gtk_file_filter_add_custom"));
  auto listFilters =
      reinterpret_cast<ListFilters>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_list_filters"));
  auto removeFilter =
      reinterpret_cast<FilterCall>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_remove_filter"));
  auto addFilter =
      reinterpret_cast<FilterCall>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_add_filter"));
  auto setFilter =
      reinterpret_cast<FilterCall>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_set_filter"));
  auto ref = reinterpret_cast<Object>(dlsym(RTLD_DEFAULT, "g_object_ref"));
  auto unref = reinterpret_cast<Object>(dlsym(RTLD_DEFAULT, "g_object_unref"));
  auto freeList = reinterpret_cast<FreeList>(dlsym(RTLD_DEFAULT, "g_slist_free"));
  void* widget = chooser.GetHandle();
  if (!newFilter || !getName || !setName || !addCustom || !listFilters || !removeFilter ||
      !addFilter || !setFilter || !ref || !unref || !freeList || widget == nullptr)
    return;
  List* filters = listFilters(widget);
  if (filters == nullptr)
    return;
  constexpr int kByFileName = 1;
  void* programs = newFilter();
  const char* name = getName(filters->data);
  setName(programs, name != nullptr ? name : "");
  addCustom(programs, kByFileName, IsProgramForFilter, nullptr, nullptr);
  // The toolkit appends filters: the others are taken off and put back after it.
  std::vector<void*> others;
  for (List* item = filters->next; item != nullptr; item = item->next)
    others.push_back(ref(item->data));
  for (List* item = filters; item != nullptr; item = item->next)
    removeFilter(widget, item->data);
  freeList(filters);
  addFilter(widget, programs);
  for (void* other : others) {
    addFilter(widget, other);
    (void)unref(other);
  }
  setFilter(widget, programs);
}

bool WxPlatform::ChooseFiles(const FileChooserRequest& request, std::vector<std::string>& paths) {
  long style = request.save ? wxFD_SAVE : wxFD_OPEN;
  if (request.multiple)
    style |= wxFD_MULTIPLE;
  if (request.mustExist)
    style |= wxFD_FILE_MUST_EXIST;
  wxFileName proposed(ToWx(request.proposedName));
  wxString folder = request.folder.empty() ? proposed.GetPath() : ToWx(request.folder);
  if (request.programs && folder.empty())
    folder = kProgramFolder;
  const int fallbackTitle = request.save       ? kMsgChooserSaveFile
                            : request.multiple ? kMsgChooserOpenFiles
                                               : kMsgChooserOpenFile;
  wxFileDialog chooser(OwnerOfBox(), UiText(ChooserTitle(request.title, fallbackTitle), codePage_),
                       folder, proposed.GetFullName(), ChooserFilter(request.filter, codePage_),
                       style);
  if (request.programs)
    MakeFirstFilterPrograms(chooser);
  PictureChooserIfAsked(chooser, "files");
  paths.clear();
  if (chooser.ShowModal() != wxID_OK)
    return false;
  wxArrayString chosen;
  if (request.multiple)
    chooser.GetPaths(chosen);
  else
    chosen.Add(chooser.GetPath());
  for (const wxString& path : chosen)
    paths.push_back(FromWx(path));
  return !paths.empty();
}

std::string WxPlatform::ExpandEnvironment(const std::string& text) const {
  // %NAME% as registered command lines write it, then $NAME and ${NAME}.
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t end = text[i] == '%' ? text.find('%', i + 1) : std::string::npos;
    const char* value = end != std::string::npos
                            ? std::getenv(text.substr(i + 1, end - i - 1).c_str())
                            : nullptr;
    if (value == nullptr) {
      out.push_back(text[i++]);
      continue;
    }
    out += value;
    i = end + 1;
  }
  return FromWx(wxExpandEnvVars(ToWx(out)));
}
