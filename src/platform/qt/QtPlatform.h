// The Qt 6 Widgets implementation of the platform layer.
//
// Create exactly one, before any other Qt object, on the thread that will run the event loop.
// Before it starts Qt it prefers the X11 platform plug-in when QT_QPA_PLATFORM is unset (window
// shapes, placement and minimizing work there, also under XWayland) and switches Qt's own
// high-DPI scaling off, because the reader draws every pixel itself at 1:1. It loads Qt's Korean
// translation and a Korean font for Qt's own dialogs.
#pragma once

#include <memory>

#include "platform/Platform.h"

std::unique_ptr<TPlatform> CreateQtPlatform(int& argc, char** argv);
