#include "wx/WxDesktop.h"

#include <cstdio>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include "wx/WxPlatform.h"

int RunWithWxDesktop(
    int argc, char** argv, SettingsStore& settings,
    const std::function<int(DesktopPlatform& platform, const std::vector<std::string>& args)>&
        body) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i)
    args.emplace_back(argv[i]);
  // A plain application object: the program runs its own road and each modal dialog its
  // own event loop.
  wxApp::SetInstance(new wxApp());
  // The program reads its own arguments; the framework sees only the program's name.
  int frameworkArgc = argc > 0 ? 1 : 0;
  if (!wxEntryStart(frameworkArgc, argv)) {
    std::fprintf(stderr, "kelvane: the window system cannot be started (is a display set?)\n");
    return 2;
  }
  wxInitAllImageHandlers();
  int result = 2;
  if (wxTheApp->CallOnInit()) {
    WxPlatform platform(settings);
    result = body(platform, args);
    wxTheApp->OnExit();
  }
  wxEntryCleanup();
  return result;
}
