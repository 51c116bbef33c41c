// The reader's file-open dialog: the desktop's dialog offering text documents first.
// One lives as long as the main window; it remembers the last file chosen in it.
#pragma once

#include <memory>
#include <string>

#include "platform/Platform.h"

class TOpenTovaDialog {
 public:
  static inline const std::string Filter =
      "텍스트 문서(*.txt, *.cap)|*.txt;*.cap|모든 파일(*.*)|*.*";

  explicit TOpenTovaDialog(TPlatform& Platform) : FDialog(Platform.CreateOpenDialog()) {
    FDialog->SetFilter(Filter);
  }

  // True when the reader confirmed a file; FileName() then holds it.
  bool Execute() { return FDialog->Execute(); }
  // The file last chosen in this run; empty until one is.
  std::string FileName() const { return FDialog->FileName(); }
  void SetInitialDir(const std::string& Dir) { FDialog->SetInitialDir(Dir); }

 private:
  std::unique_ptr<TPlatformOpenDialog> FDialog;
};
