// What the Qt panels share: a frame over the host window's page area with a title row (the
// panel's title, its own widgets, a close button), the shared panel style, Esc and the close
// button reported as the panel's close, and showing or hiding with the keyboard handed over; and,
// for the panels that list rows (library, bookmarks), the list with its columns, its dimmed rows
// and its status line.
#pragma once

#include <QFrame>
#include <QHeaderView>

#include <initializer_list>
#include <string>
#include <vector>

#include "QtPanelStyle.h"
#include "platform/PlatformPanel.h"

class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

class TQtPanelFrame : public QFrame {
 protected:
  // Name is the frame's object name (the style sheet finds the frame by it).
  TQtPanelFrame(QWidget* Owner, const QString& Name, const QString& Title);

  // The panel's own answers: the close button and Esc (in the panel or a watched widget) report
  // CloseRequested; TakeKeyboard puts the keyboard where the panel wants it when it shows.
  virtual void CloseRequested() = 0;
  virtual void TakeKeyboard() = 0;
  // Style-sheet rules of the panel's own, after the shared ones, and what the panel does once
  // styled.
  virtual QString OwnRules(const TPanelColours& Colours) const { return {}; }
  virtual void Restyled() {}
  // A key pressed in a watched widget, other than Esc; true when the panel used it.
  virtual bool KeyPressed(QObject* Watched, const QKeyEvent& Key) { return false; }

  // The column the panel is laid out in, its title row made: the title, Wide (taking the room
  // left; without it, the title does), Beside, the close button. The panel adds the rest.
  QVBoxLayout* LayOut(QWidget* Wide, std::initializer_list<QWidget*> Beside, int Spacing = 8);
  // Keys pressed in these widgets come to KeyPressed.
  void WatchKeys(std::initializer_list<QWidget*> Widgets);

  void Place(const TRect& Area);
  void Restyle(const TPlatformPanelStyle& Style);
  void ShowPanel(bool Visible);

  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

  TPlatformPanelStyle FStyle;
  QLabel* FTitle = nullptr;
  QPushButton* FClose = nullptr;
};

// A panel in Qt for the platform's panel interface TInterface.
template <class TInterface>
class TQtPanel : public TQtPanelFrame, public TInterface {
 public:
  // TPlatformPanel
  void SetBounds(const TRect& Area) override { Place(Area); }
  void SetStyle(const TPlatformPanelStyle& Style) override { Restyle(Style); }
  void SetVisible(bool Visible) override { ShowPanel(Visible); }
  bool Visible() const override { return isVisible(); }

 protected:
  using TQtPanelFrame::TQtPanelFrame;
};

// A panel listing rows of TRow (its Cells, and Missing: the row is dimmed and in italics) in a
// tree list under column titles, with a status line. Enter (in the list or a watched field)
// activates the selected row, Delete in the list removes it.
template <class TInterface, class TRow>
class TQtRowsPanel : public TQtPanel<TInterface> {
 public:
  // TPlatformRowsPanel
  void SetColumns(const std::vector<std::string>& Titles) override;
  void SetRows(const std::vector<TRow>& Rows, int Current) override;
  int CurrentRow() const override;
  void SetStatus(const std::string& Text) override;

  // The parts, for tests.
  QTreeWidget* List() const { return FList; }

 protected:
  TQtRowsPanel(QWidget* Owner, const QString& Name, const QString& Title);

  // How column Column of Count is sized.
  virtual QHeaderView::ResizeMode ResizeMode(int Column, int Count) const = 0;
  // The texts of a row's item, and what it shows beyond its texts and dimming (an icon).
  virtual void FillItem(QTreeWidgetItem& Item, const TRow& Row) const = 0;
  virtual void DecorateItem(QTreeWidgetItem& Item, const TRow& Row) const {}
  virtual void UpdateButtons() = 0;
  virtual void ActivateRow(int Row) = 0;
  virtual void RemoveRow(int Row) = 0;

  bool KeyPressed(QObject* Watched, const QKeyEvent& Key) override;
  void Restyled() override;
  void TakeKeyboard() override;
  void ApplyRowColours();

  std::vector<TRow> FRows;  // as last given
  QTreeWidget* FList = nullptr;
  QLabel* FStatus = nullptr;
};
