// The questions every window asks the same way: about unsaved changes, and where a file is to be
// read from or written to.
#pragma once

#include <QFileDialog>
#include <QString>

class QWidget;

// A question about unsaved changes with «Да», «Нет» and «Отмена» (Escape): QMessageBox::Yes, No
// or Cancel.
int askYesNoCancel(
    QWidget *parent, const QString &title, const QString &question, const QString &explanation);

// Qt's own file dialog, whose texts can be given in Russian: the path chosen, or empty. A save
// proposes `proposed` (relative to the working folder); an open starts in its folder.
QString askForFilePath(QWidget *parent, const QString &title, const QString &filter,
    const QString &proposed, QFileDialog::AcceptMode mode);
