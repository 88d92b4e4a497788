// The questions every window asks the same way: about unsaved changes, and where a file is to be
// read from or written to.
#pragma once

#include <QFileDialog>
#include <QString>

#include <functional>

class QLabel;
class QWidget;

// A question about unsaved changes with «Да», «Нет» and «Отмена» (Escape): QMessageBox::Yes, No
// or Cancel.
int askYesNoCancel(
    QWidget *parent, const QString &title, const QString &question, const QString &explanation);

// Whether a window with unsaved changes may close after the answer to askYesNoCancel: «Да» saves
// (and closes only when that succeeded), «Нет» drops them, «Отмена» keeps it open.
bool mayCloseAfter(int answer, const std::function<bool()> &save);

// Qt's own file dialog, whose texts can be given in Russian: the path chosen, or empty. A save
// proposes `proposed` (relative to the working folder); an open starts in its folder.
QString askForFilePath(QWidget *parent, const QString &title, const QString &filter,
    const QString &proposed, QFileDialog::AcceptMode mode);

// The line under a form that says what was refused: dark red, wrapped, and selectable to copy.
QLabel *makeErrorLabel(const QString &objectName);
