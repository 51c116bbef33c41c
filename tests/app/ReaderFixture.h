// A reader on the fake platform, with its own folder for History.dat, for the tests of the main
// window. The resource container and the font list are the build's own (build/bin).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "AppPaths.h"
#include "MainForm.h"
#include "OrbDIBPaintControl.h"
#include "ScopedEnv.h"
#include "TovaFont.h"
#include "TovaText.h"
#include "platform/FakePlatform.h"

class ReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tav_reader_XXXXXX";
    Dir = mkdtemp(tmpl);
    // The reader looks for Tavinel.dat in its own folder, which here is the test's folder.
    std::filesystem::create_symlink(std::string(TAV_BIN_DIR) + "/Tavinel.dat",
                                    Dir + "/Tavinel.dat");
    DirGuard.emplace(Dir + "/");
    // The library goes into the test's folder too, not into the user's.
    DataHome.emplace("XDG_DATA_HOME", Dir + "/data");
  }
  void TearDown() override {
    Form.reset();
    DirGuard.reset();
    DataHome.reset();
    std::filesystem::remove_all(Dir);
  }

  // Starts the reader as the desktop would: made, then shown (which opens a book given in
  // Options). The window is W x H in the normal state.
  void Start(TCommandLine Options = {}, int W = 1280, int H = 800) {
    if (!Options.Width) {
      Options.Width = W;
      Options.Height = H;
    }
    Form = std::make_unique<TMainForm>(Platform, Options);
    Form->Show();
  }
  // Starts the reader with the sample book.
  void StartWithSample(TCommandLine Options = {}, int W = 1280, int H = 800) {
    Options.Books = {Sample()};
    Start(Options, W, H);
  }
  // The sample book by its canonical path, the name the reader keeps a book by.
  static std::string Sample() {
    return std::filesystem::canonical(std::string(TAV_SOURCE_DIR) + "/data/sample.txt").string();
  }

  // Gives the page area an exact size, independent of where the frame puts it.
  void SetSheet(int W, int H) {
    Form->dibBookSheet->SetBounds(Form->dibBookSheet->Left(), Form->dibBookSheet->Top(), W, H);
  }

  std::string WriteFile(const std::string& Name, const std::string& Bytes) {
    const std::string path = Dir + "/" + Name;
    std::ofstream(path, std::ios::binary) << Bytes;
    return path;
  }
  std::string ReadFile(const std::string& Path) {
    std::ifstream in(Path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Message boxes shown so far, as the fake logged them.
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const std::string& call : Platform.Calls)
      if (call.rfind("MessageBox ", 0) == 0) out.push_back(call.substr(11));
    return out;
  }

  TFakeWindow& Win() { return *Platform.Window(); }
  TTovaFont& Font() { return *Form->TextFont(); }

  // A click at X, Y of the window through the desktop's input, a second after the last one, so
  // never part of a double click.
  void ClickAt(int X, int Y, TMouseButton Button = TMouseButton::mbLeft) {
    Time += 1000;
    Win().Press(X, Y, Time, Button);
    Win().Release(X, Y, Time + 10, Button);
  }
  // A click in the middle of a control.
  void ClickOn(const TOrbBaseControl* C, TMouseButton Button = TMouseButton::mbLeft) {
    ClickAt(C->Left() + C->Width() / 2, C->Top() + C->Height() / 2, Button);
  }
  // Goes to page Page as the reader would, by turning to it: the place read is then that page,
  // not an anchor held from an earlier relayout.
  void TurnTo(int32_t Page) {
    Form->GoToPage(Page - Form->PageMode());
    Form->NextPage();
    ASSERT_EQ(Form->CurrentPage(), Page);
  }

  TFakePlatform Platform;
  std::unique_ptr<TMainForm> Form;
  std::string Dir;
  std::optional<TAppDirGuard> DirGuard;  // AppDir is the test's folder while the test runs
  std::optional<TScopedEnv> DataHome;
  std::uint64_t Time = 0;  // of the last click, in ms
};
