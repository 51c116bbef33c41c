// Every conversion between Qt's types and the core's lives in QtConvert.cpp, so that the rules
// (UTF-8 texts, file-name bytes, 0x00BBGGRR colours, classic key codes, filters) are in one place.
#pragma once

#include <QColor>
#include <QCursor>
#include <QMouseEvent>
#include <QRect>
#include <QRegion>
#include <QString>

#include <string>

#include "platform/PlatformTypes.h"

QString ToQString(const std::string& Utf8);
std::string FromQString(const QString& Text);
// File paths: the desktop's file-name encoding in the core, QString in Qt.
QString PathToQString(const std::string& Path);
std::string PathFromQString(const QString& Path);

QRect ToQRect(const TRect& Rect);
TRect FromQRect(const QRect& Rect);
QRegion ToQRegion(const TRegion& Region);

QColor ToQColor(TColor Color);
TColor FromQColor(const QColor& Color);

Qt::CursorShape ToQtCursor(TCursorShape Cursor);

// 0 for keys the core has no code for.
int KeyFromQt(int QtKey);
TShiftState ShiftFromQt(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons);
// false for buttons the core does not know (back, forward, ...).
bool ButtonFromQt(Qt::MouseButton Button, TMouseButton& Result);
TPlatformMouseEvent MouseEventFromQt(const QMouseEvent& Event);

// "Description(*.a, *.b)|*.a;*.b|All(*.*)|*.*" -> "Description (*.a *.b);;All (*)".
QString QtFilterFromClassic(const std::string& Filter);

// Strict decimal 32-bit integer: no sign-less overflow, no trailing characters, no other bases.
bool ParseSettingsInteger(const QString& Text, std::int32_t& Value);
