/*
 * A modal memo editor. The prompt label sits above a plain-text editor, which opens with the given
 * text and the cursor at its end. OK and Cancel map to accept and reject, and an event filter on
 * the editor adds Ctrl+Enter as a second way to accept. After the dialog closes, the caller reads
 * the result through Text().
 */
#include "QtMemoDialog.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

TQtMemoDialog::TQtMemoDialog(QWidget* Owner, const QString& Caption, const QString& Prompt,
                             const QString& Text)
    : QDialog(Owner) {
  setWindowTitle(Caption);
  FPrompt = new QLabel(Prompt, this);
  FPrompt->setTextFormat(Qt::PlainText);
  FPrompt->setWordWrap(true);
  FEditor = new QPlainTextEdit(this);
  FEditor->setPlainText(Text);
  // Tab leaves the editor rather than inserting a tab character.
  FEditor->setTabChangesFocus(true);
  // The cursor starts at the end, so typing continues an existing memo.
  FEditor->moveCursor(QTextCursor::End);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("확인"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("취소"));
  auto* all = new QVBoxLayout(this);
  all->addWidget(FPrompt);
  all->addWidget(FEditor, 1);
  all->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  FEditor->installEventFilter(this);
  resize(460, 300);
  FEditor->setFocus();
}

QString TQtMemoDialog::Text() const {
  return FEditor->toPlainText();
}

bool TQtMemoDialog::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FEditor && Event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(Event);
    // Return and keypad Enter both count; without Control the key reaches the editor and makes a
    // new line.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        (key->modifiers() & Qt::ControlModifier)) {
      accept();
      return true;
    }
  }
  // Every other event keeps QDialog's handling.
  return QDialog::eventFilter(Watched, Event);
}
