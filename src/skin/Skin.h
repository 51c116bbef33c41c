// The skin controls: the window is one back buffer that windowless controls draw into.
//
// Design note. One windowed control, the surface (TOrbDIBFormSkin for the main window), covers the
// window's client area and owns the 32-bit buffer the desktop shows. The skin controls have no
// window: they are children of the surface, kept in creation order (a later one paints over an
// earlier one), and the surface hands them the mouse (TOrbWindowedControl) and has them draw
// themselves into its buffer during its paint (TOrbDIBSurface). A control's invalidation clears its
// "drawn" flag and the surface's "buffer ready" flag and asks the window to repaint its rectangle;
// the next paint redraws exactly the controls in that rectangle and the background around them.
//
// Ownership: the surface does not own its children (the window that creates them does; a child
// removes itself from its parent when destroyed), and nothing owns the skin image holder
// (TOrbDIBCapsule), which must outlive all of them. The skin never talks to a toolkit: the window,
// cursor, capture, menus and settings are the platform layer's (platform/Platform.h).
// Everything runs on the user-interface thread; there are no timers.
#pragma once

#include "OrbBaseControl.h"
#include "OrbControl.h"
#include "OrbDIBButton.h"
#include "OrbDIBControl.h"
#include "OrbDIBFormSkin.h"
#include "OrbDIBPaintBox.h"
#include "OrbDIBPaintControl.h"
#include "OrbDIBStretchControl.h"
#include "OrbDIBSurface.h"
#include "OrbFormHost.h"
#include "OrbWindowedControl.h"
