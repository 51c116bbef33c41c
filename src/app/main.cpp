// The program entry: reads the command line, starts the desktop platform, makes the one main
// window and runs the event loop until it closes.
//
// With --snapshot the window is never shown: Qt runs on its offscreen plug-in (no display
// needed), the reader starts and opens the book as usual, the whole window is painted into the
// back buffer and written as a PNG, and the program ends without writing settings or history.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "AppPaths.h"
#include "CommandLine.h"
#include "MainForm.h"
#include "TavPngIO.h"
#include "TavVersion.h"
#include "platform/qt/QtPlatform.h"

int main(int argc, char** argv) {
  const TCommandLine Options = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!Options.Error.empty()) {
    std::fprintf(stderr, "tavinel: %s\n%s", Options.Error.c_str(), CommandLineUsage().c_str());
    return 2;
  }
  if (Options.Help) {
    std::fputs(CommandLineUsage().c_str(), stdout);
    return 0;
  }
  if (Options.Version) {
    std::printf("tavinel %s\n", TAVINEL_VERSION);
    return 0;
  }

  const bool Snapshot = !Options.SnapshotFile.empty();
  if (Snapshot) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  InitAppDir(argv[0]);

  try {
    std::unique_ptr<TPlatform> Platform = CreateQtPlatform(argc, argv);
    if (Snapshot) {
      TMainForm Form(*Platform, Options);
      if (!Form.RenderSnapshot()) return 1;
      WritePng(Options.SnapshotFile, Form.Buffer());
      return Form.ExitCode();
    }
    TMainForm Form(*Platform, Options);
    Form.Show();
    const int Code = Platform->Run();
    return Form.ExitCode() != 0 ? Form.ExitCode() : Code;
  } catch (const std::exception& E) {
    std::fprintf(stderr, "tavinel: %s\n", E.what());
    return 1;
  }
}
