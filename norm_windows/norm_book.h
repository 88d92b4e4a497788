// The program's norm sets: the built-in one, the firm's own as saved in its file, and which of
// them new calculations take. The firm's file is read once, on first need; a damaged one is moved
// aside untouched, the built-in set is taken, and the reason is told once.
#pragma once

#include "calc/firm_work.h"
#include "calc/norms.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>

class NormBook : public QObject {
    Q_OBJECT
public:
    // The firm's set is kept at `path`; the choice of set in the program's settings.
    explicit NormBook(QString path, QObject *parent = nullptr);

    const QString &path() const { return m_path; }
    // The set new calculations take.
    const NormSet &current();
    NormSet::Kind chosen();
    // Takes the set for new calculations from now on, and keeps the choice for the next start.
    void choose(NormSet::Kind kind);
    // The firm's set as saved: a copy of the built-in one while there is no file.
    const NormSet &firm();
    // Writes the firm's set to its file and takes it; throws AppError when it cannot be written.
    void saveFirm(const NormSet &set);

    // The firm's own works, as saved in their file beside the set's.
    const std::vector<FirmWork> &works();
    QString worksPath() const;
    // Writes the works to their file and takes them; throws AppError when it cannot be written.
    void saveWorks(std::vector<FirmWork> works);

    // Why the firm's file could not be taken, once: empty when it was, or when told already.
    QString takeLoadProblem();
    // Asked before the window shows changes left unsaved when the program was stopped (their
    // copy's time given): QMessageBox::Yes, No or Cancel. Unset: the window asks with a box.
    std::function<int(const QDateTime &)> askToRestoreChanges;
    // The moment a damaged file's name is stamped with.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

signals:
    // The set new calculations take is another one now (chosen, or the firm's saved anew).
    void currentChanged();
    // The firm's works are others now.
    void worksChanged();

private:
    void load();
    void loadWorks();

    QString m_path;
    bool m_loaded = false;
    NormSet m_firm;
    std::vector<FirmWork> m_works;
    NormSet::Kind m_chosen = NormSet::BuiltIn;
    QString m_loadProblem;
};
