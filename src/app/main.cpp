// The program entry: reads the command line, starts the desktop platform, makes the one main
// window and runs the event loop until it closes.
//
// With --snapshot the window is never shown: Qt runs on its offscreen plug-in (no display
// needed), the reader starts and opens the book as usual, the whole window is painted into the
// back buffer and written as a PNG, and the program ends without writing settings or history.
// With --dump-lines the book is laid out the same way and its lines are printed instead; the
// settings and the history are then not even read.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "AppPaths.h"
#include "BookPreload.h"
#include "CommandLine.h"
#include "MainForm.h"
#include "TavPngIO.h"
#include "TavVersion.h"
#include "platform/qt/QtPlatform.h"

int main(int argc, char** argv) {
  const TCommandLine options = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!options.Error.empty()) {
    std::fprintf(stderr, "tavinel: %s\n%s", options.Error.c_str(), CommandLineUsage().c_str());
    return 2;
  }
  if (options.Help) {
    std::fputs(CommandLineUsage().c_str(), stdout);
    return 0;
  }
  if (options.Version) {
    std::printf("tavinel %s\n", TAVINEL_VERSION);
    return 0;
  }

  const bool snapshot = !options.SnapshotFile.empty() || options.DumpLines;
  if (snapshot) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  InitAppDir(argv[0]);

  try {
    // The book is read from now on, beside the desktop's start-up and the window's making.
    std::unique_ptr<TBookPreload> preload;
    if (!options.Books.empty())
      preload =
          std::make_unique<TBookPreload>(options.Books.front(), TMainForm::DefaultParagraphMode);
    std::unique_ptr<TPlatform> platform = CreateQtPlatform(argc, argv);
    if (options.DumpLines) {
      TMainForm form(*platform, options, std::move(preload));
      if (!form.LayOutHeadless()) return 1;
      const std::string lines = form.DumpLines();
      std::fwrite(lines.data(), 1, lines.size(), stdout);
      return std::fflush(stdout) == 0 ? form.ExitCode() : 1;
    }
    if (snapshot) {
      TMainForm form(*platform, options, std::move(preload));
      if (!form.RenderSnapshot()) return 1;
      WritePng(options.SnapshotFile, form.Buffer());
      return form.ExitCode();
    }
    TMainForm form(*platform, options, std::move(preload));
    form.Show();
    const int code = platform->Run();
    return form.ExitCode() != 0 ? form.ExitCode() : code;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tavinel: %s\n", e.what());
    return 1;
  }
}
