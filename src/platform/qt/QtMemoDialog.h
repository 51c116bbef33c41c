// The memo editor: a dialog with a field of several lines for a bookmark's or a highlight's memo.
// The text is plain (never read as markup); Korean comes in through the input method as in any
// Qt field. Ctrl+Enter confirms as the OK button does; Enter makes a new line.
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;

class TQtMemoDialog : public QDialog {
 public:
  TQtMemoDialog(QWidget* Owner, const QString& Caption, const QString& Prompt, const QString& Text);
  QString Text() const;
  QPlainTextEdit* Editor() const { return FEditor; }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  QLabel* FPrompt = nullptr;
  QPlainTextEdit* FEditor = nullptr;
};
