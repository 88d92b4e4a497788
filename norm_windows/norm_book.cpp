// The program's norm sets and the choice between them.
#include "norm_windows/norm_book.h"

#include "base/app_error.h"
#include "files/firm_works_file.h"
#include "files/norm_set_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace {
// The settings are an INI file per user, opened anew on each call.
QSettings settings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, u"kladomer"_s, u"kladomer"_s);
}
const QString kChoiceKey = u"norms/set"_s;
const QString kFirmChoice = u"firm"_s;
} // namespace

NormBook::NormBook(QString path, QObject *parent)
    : QObject(parent)
    , m_path(std::move(path))
{
}

// Every public accessor calls this first, so both files are read on first need and only once. The
// flag is set before reading, so a failed read is not tried again.
void NormBook::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    // Until a file is read, the firm's set is a copy of the built-in records, so firm() always has
    // a set.
    m_firm = NormSet(NormSet::builtIn().records(), NormSet::Firm);
    // Only the exact value «firm» selects the firm's set; a missing or other value gives the
    // built-in one.
    m_chosen
        = settings().value(kChoiceKey).toString() == kFirmChoice ? NormSet::Firm : NormSet::BuiltIn;
    // The works are read even when the set's file does not exist.
    loadWorks();
    // A symlink whose target is gone still counts as a file, so it is reported rather than passed
    // over as absent.
    if (!QFileInfo::exists(m_path) && !QFileInfo(m_path).isSymLink())
        return;
    QString why;
    try {
        NormImport read = loadNormSet(m_path);
        // One refused row rejects the whole set.
        if (read.refusedCount == 0) {
            m_firm = std::move(read.set);
            return;
        }
        // With 13 refused rows, ten are listed, followed by «… и еще строк: 3».
        why = read.refused.mid(0, 10).join(u'\n');
        if (read.refusedCount > 10)
            why += u"\n… и еще строк: %1"_s.arg(read.refusedCount - 10);
    } catch (const AppError &e) {
        why = e.message();
    }
    // Never a set with rows silently left out: the built-in one, and the file kept as it is.
    m_chosen = NormSet::BuiltIn;
    const QString aside = keepDamagedNormSet(m_path, now());
    m_loadProblem += u"Нормы предприятия не приняты, расчеты ведутся по встроенному набору норм.\n"
                     u"Файл «%1»:\n%2\n\n"_s.arg(QDir::toNativeSeparators(m_path), why)
        + (aside.isEmpty()
                ? u"Файл оставлен на месте; при сохранении норм предприятия он будет заменен."_s
                : u"Файл сохранен без изменений под именем «%1»."_s.arg(
                    QDir::toNativeSeparators(aside)));
}

void NormBook::loadWorks()
{
    const QString path = worksPath();
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return;
    QStringList why;
    try {
        FirmWorkImport read = loadFirmWorks(path);
        for (const FirmWork &w : read.works)
            for (const FirmResource &r : w.resources)
                resourceMaterial(r);
        // Unlike the set, works are taken even when some rows were refused.
        m_works = std::move(read.works);
        if (read.refused.isEmpty())
            return;
        why = read.refused.mid(0, 10);
        if (read.refused.size() > 10)
            why << u"… и еще: %1"_s.arg(read.refused.size() - 10);
    } catch (const AppError &e) {
        why << e.message();
    }
    // The works that can be taken are; the file is kept as it was beside them.
    const QString aside = keepDamagedNormSet(path, now());
    QString kept;
    // The works file is rewritten with the works taken only after the original was put aside; if
    // that write fails, its message stands in place of the note.
    if (!aside.isEmpty()) {
        try {
            saveFirmWorks(path, m_works);
            kept = u"Файл сохранен без изменений под именем «%1»."_s.arg(
                QDir::toNativeSeparators(aside));
        } catch (const AppError &e) {
            kept = e.message();
        }
    } else {
        kept = u"Файл оставлен на месте; при сохранении работ он будет заменен."_s;
    }
    m_loadProblem += u"Не все работы предприятия приняты: принято %1.\nФайл «%2»:\n%3\n\n%4\n\n"_s
                         .arg(m_works.size())
                         .arg(QDir::toNativeSeparators(path), why.join(u'\n'), kept);
}

// Returns the list read by load, or the one last passed to saveWorks.
const std::vector<FirmWork> &NormBook::works()
{
    load();
    return m_works;
}

QString NormBook::worksPath() const
{
    // The works file is «works.csv» in the folder of the set's file.
    return QFileInfo(m_path).absolutePath() + u"/works.csv"_s;
}

void NormBook::saveWorks(std::vector<FirmWork> works)
{
    load();
    // The file is written before the list is replaced, so a throw leaves m_works and the listeners
    // untouched.
    saveFirmWorks(worksPath(), works);
    m_works = std::move(works);
    emit worksChanged();
}

const NormSet &NormBook::current()
{
    load();
    return m_chosen == NormSet::Firm ? m_firm : NormSet::builtIn();
}

NormSet::Kind NormBook::chosen()
{
    load();
    return m_chosen;
}

void NormBook::choose(NormSet::Kind kind)
{
    load();
    // Choosing the set already in use writes nothing and emits nothing.
    if (kind == m_chosen)
        return;
    m_chosen = kind;
    QSettings s = settings();
    s.setValue(kChoiceKey, kind == NormSet::Firm ? kFirmChoice : u"built-in"_s);
    emit currentChanged();
}

const NormSet &NormBook::firm()
{
    load();
    return m_firm;
}

void NormBook::saveFirm(const NormSet &set)
{
    load();
    saveNormSet(m_path, set);
    m_firm = set;
    // A new firm's set changes the current set only while the firm's set is the chosen one.
    if (m_chosen == NormSet::Firm)
        emit currentChanged();
}

QString NormBook::takeLoadProblem()
{
    load();
    // The problem is emptied as it is taken, so a second call returns an empty string; trimming
    // drops the blank lines that end each message.
    return std::exchange(m_loadProblem, QString()).trimmed();
}
