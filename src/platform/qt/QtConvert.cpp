/*
 * Stateless conversions between Qt's types and the core's, used by the Qt window and panels: texts
 * as UTF-8, file paths through Qt's local file-name encoding, rectangles, regions, colours,
 * cursors, keys, modifiers, mouse events, file-dialog filters and settings integers. Each function
 * stands alone, and none keeps state between calls.
 */
#include "QtConvert.h"

#include <QFile>
#include <QStringList>

QString ToQString(const std::string& Utf8) {
  return QString::fromUtf8(Utf8.data(), static_cast<qsizetype>(Utf8.size()));
}

std::string FromQString(const QString& Text) {
  const QByteArray b = Text.toUtf8();
  return std::string(b.constData(), static_cast<size_t>(b.size()));
}

QString PathToQString(const std::string& Path) {
  return QFile::decodeName(QByteArray(Path.data(), static_cast<qsizetype>(Path.size())));
}

std::string PathFromQString(const QString& Path) {
  const QByteArray b = QFile::encodeName(Path);
  return std::string(b.constData(), static_cast<size_t>(b.size()));
}

// QRect is built from origin plus width and height, so Qt's inclusive right and bottom edges need
// no adjustment here.
QRect ToQRect(const TRect& r) {
  return QRect(r.Left, r.Top, r.Width(), r.Height());
}

TRect FromQRect(const QRect& r) {
  return TRect::FromBounds(r.x(), r.y(), r.width(), r.height());
}

// Each rectangle is united into the QRegion; a region with no rectangles gives an empty QRegion,
// which SetRegion never passes here.
QRegion ToQRegion(const TRegion& Region) {
  QRegion q;
  for (const TRect& r : Region.Rects()) q += ToQRect(r);
  return q;
}

// The core's 0x00BBGGRR keeps red in the low byte: 0x00336699 becomes red 0x99, green 0x66, blue
// 0x33.
QColor ToQColor(TColor c) {
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Only the three channels come back; the colour's alpha is dropped, leaving the top byte 0.
TColor FromQColor(const QColor& c) {
  return static_cast<TColor>(c.red()) | (static_cast<TColor>(c.green()) << 8) |
         (static_cast<TColor>(c.blue()) << 16);
}

Qt::CursorShape ToQtCursor(TCursorShape c) {
  switch (c) {
    case TCursorShape::crDefault:
      return Qt::ArrowCursor;
    case TCursorShape::crSizeWE:
      return Qt::SizeHorCursor;
    case TCursorShape::crSizeNS:
      return Qt::SizeVerCursor;
    case TCursorShape::crSizeNWSE:
      return Qt::SizeFDiagCursor;
    case TCursorShape::crSizeNESW:
      return Qt::SizeBDiagCursor;
  }
  // Reached only by a value outside the enumerators.
  return Qt::ArrowCursor;
}

int KeyFromQt(int k) {
  using namespace TKeyCode;
  switch (k) {
    case Qt::Key_Backspace:
      return vkBack;
    case Qt::Key_Tab:
      return vkTab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return vkReturn;
    case Qt::Key_Escape:
      return vkEscape;
    case Qt::Key_Space:
      return vkSpace;
    case Qt::Key_PageUp:
      return vkPrior;
    case Qt::Key_PageDown:
      return vkNext;
    case Qt::Key_End:
      return vkEnd;
    case Qt::Key_Home:
      return vkHome;
    case Qt::Key_Left:
      return vkLeft;
    case Qt::Key_Up:
      return vkUp;
    case Qt::Key_Right:
      return vkRight;
    case Qt::Key_Down:
      return vkDown;
    case Qt::Key_Delete:
      return vkDelete;
    // Key_Plus and Key_Equal come from the same physical key, shifted or not, so both give the one
    // code.
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      return vkOemPlus;
    case Qt::Key_Minus:
      return vkOemMinus;
    default:
      break;
  }
  // Qt numbers F1 to F12 consecutively, as the classic codes do: F5 gives vkF1 + 4 = 116.
  if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return vkF1 + (k - Qt::Key_F1);
  // Qt's codes for digits and letters are their upper-case ASCII values, which are also the
  // classic virtual-key codes.
  if ((k >= Qt::Key_0 && k <= Qt::Key_9) || (k >= Qt::Key_A && k <= Qt::Key_Z))
    return k;  // same codes
  return 0;
}

// ssDouble is never set here; key events pass Qt::NoButton so that only modifiers appear.
TShiftState ShiftFromQt(Qt::KeyboardModifiers m, Qt::MouseButtons b) {
  TShiftState s = 0;
  if (m & Qt::ShiftModifier) s |= ssShift;
  if (m & Qt::AltModifier) s |= ssAlt;
  if (m & Qt::ControlModifier) s |= ssCtrl;
  if (b & Qt::LeftButton) s |= ssLeft;
  if (b & Qt::RightButton) s |= ssRight;
  if (b & Qt::MiddleButton) s |= ssMiddle;
  return s;
}

bool ButtonFromQt(Qt::MouseButton b, TMouseButton& r) {
  switch (b) {
    case Qt::LeftButton:
      r = TMouseButton::mbLeft;
      return true;
    case Qt::RightButton:
      r = TMouseButton::mbRight;
      return true;
    case Qt::MiddleButton:
      r = TMouseButton::mbMiddle;
      return true;
    default:
      return false;
  }
}

TPlatformMouseEvent MouseEventFromQt(const QMouseEvent& e) {
  TPlatformMouseEvent r;
  // Moves carry Qt::NoButton and extra buttons are unknown; both fall back to mbLeft, as
  // TPlatformMouseEvent documents for moves.
  if (!ButtonFromQt(e.button(), r.Button)) r.Button = TMouseButton::mbLeft;
  r.Shift = ShiftFromQt(e.modifiers(), e.buttons());
  // Device pixels equal logical ones here (scaling is switched off); round, never truncate.
  const QPoint p = e.position().toPoint();
  const QPoint g = e.globalPosition().toPoint();
  r.X = p.x();
  r.Y = p.y();
  r.ScreenX = g.x();
  r.ScreenY = g.y();
  r.Time = e.timestamp();
  return r;
}

// Parts are read in description/pattern pairs, and a trailing unpaired part is dropped. Example:
// "Text(*.txt, *.log)|*.txt;*.log" gives "Text (*.txt *.log)".
QString QtFilterFromClassic(const std::string& Filter) {
  const QStringList parts = ToQString(Filter).split(QLatin1Char('|'));
  QStringList out;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString name = parts[i].trimmed();
    // The classic description often repeats its patterns in brackets, with commas; Qt would read
    // those as the patterns, so they go and the real ones are appended in Qt's form.
    const qsizetype open = name.lastIndexOf(QLatin1Char('('));
    // open > 0 keeps a description that begins with "(" whole instead of emptying it.
    if (open > 0 && name.endsWith(QLatin1Char(')'))) name = name.left(open).trimmed();
    QStringList patterns;
    for (QString p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      p = p.trimmed();
      if (p == QLatin1String("*.*"))
        p = QStringLiteral("*");  // "*.*" would hide names without a dot
      patterns << p;
    }
    out << name + QLatin1String(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return out.join(QLatin1String(";;"));
}

bool ParseSettingsInteger(const QString& Text, std::int32_t& Value) {
  // QString::toInt checks the 32-bit range and rejects trailing characters; QVariant::toInt does
  // not.
  bool ok = false;
  // Base 10 only, so "0x10" fails; on failure Value is left untouched.
  const int v = Text.toInt(&ok, 10);
  if (!ok) return false;
  Value = v;
  return true;
}
