// The questions every window asks.
#include "dialogs/questions.h"

#include <QLabel>

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

// Shows a modal question box with the standard Yes, No and Cancel buttons relabelled in Russian.
// Because the buttons are standard ones, exec() returns the clicked button's QMessageBox value.
// Escape gives Cancel, and Enter gives Yes. The result is meant for mayCloseAfter.
int askYesNoCancel(
    QWidget *parent, const QString &title, const QString &question, const QString &explanation)
{
    QMessageBox box(QMessageBox::Question, title, question,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    box.setInformativeText(explanation);
    box.button(QMessageBox::Yes)->setText(u"&Да"_s);
    box.button(QMessageBox::No)->setText(u"&Нет"_s);
    box.button(QMessageBox::Cancel)->setText(u"Отмена"_s);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec();
}

// Any answer other than Yes or No, Cancel included, keeps the window open. For Yes the result is
// whatever save returns, so a failed save also keeps it open.
bool mayCloseAfter(int answer, const std::function<bool()> &save)
{
    switch (answer) {
    case QMessageBox::Yes:
        return save();
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

QString askForFilePath(QWidget *parent, const QString &title, const QString &filter,
    const QString &proposed, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, title);
    // Qt's own dialog is required so that the setLabelText calls below take effect.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(
        mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(filter);
    // The suffix of the proposed name is added to a typed name that lacks one. For example, with
    // "ведомость.xlsx" proposed, typing "итог" yields "итог.xlsx".
    dialog.setDefaultSuffix(QFileInfo(proposed).suffix());
    dialog.setLabelText(QFileDialog::LookIn, u"Папка:"_s);
    dialog.setLabelText(QFileDialog::FileName, u"Имя файла:"_s);
    dialog.setLabelText(QFileDialog::FileType, u"Тип файла:"_s);
    dialog.setLabelText(
        QFileDialog::Accept, mode == QFileDialog::AcceptSave ? u"&Сохранить"_s : u"&Открыть"_s);
    dialog.setLabelText(QFileDialog::Reject, u"Отмена"_s);
    // A folder proposed where it exists, a file name proposed only for saving.
    const QFileInfo where(QDir::current().absoluteFilePath(proposed));
    // A folder that does not exist is not set, so the dialog keeps its own starting folder.
    if (where.dir().exists())
        dialog.setDirectory(where.dir());
    if (mode == QFileDialog::AcceptSave)
        dialog.selectFile(where.absoluteFilePath());
    // Rejection, or acceptance with nothing selected, gives an empty path.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QLabel *makeErrorLabel(const QString &objectName)
{
    // The label has no parent; whoever puts it into a layout or widget becomes its owner.
    auto *label = new QLabel;
    label->setObjectName(objectName);
    label->setWordWrap(true);
    label->setStyleSheet(u"color: #b00000"_s);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}
