#pragma once
// The one Qt platform of a panel test program (headless: offscreen, as tav_add_test sets), made
// at first use and destroyed when the tests end, before Qt's own static objects go.

#include <gtest/gtest.h>

#include <memory>

#include "platform/qt/QtPlatform.h"

class TQtEnvironment : public ::testing::Environment {
 public:
  static TPlatform& Get() {
    if (!FPlatform) {
      static int argc = 1;
      static char name[] = "platform_panel";
      static char* argv[] = {name, nullptr};
      FPlatform = CreateQtPlatform(argc, argv);
    }
    return *FPlatform;
  }
  void TearDown() override { FPlatform.reset(); }

 private:
  static inline std::unique_ptr<TPlatform> FPlatform;
};
inline const auto* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(new TQtEnvironment);
