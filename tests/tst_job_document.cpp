// The job document without a window: a file changed behind its back, its lock in every state it
// can be found in, a folder gone or replaced, recovery copies that cannot be written, files that
// are no files, a file read while another program writes it, and the texts of what failed.
#include "base/file_read.h"
#include "base/iso_time.h"
#include "base/system_error_text.h"
#include "files/job_document.h"
#include "files/job_file.h"
#include "files/price_list_file.h"
#include "readers.h"
#include "statement_job.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <cerrno>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
const QDateTime kSavedAt(QDate(2026, 12, 12), QTime(9, 30, 0), QTimeZone(3 * 3600));

QString lockLineOf(const QString &user, const QString &host, qint64 pid, const QString &machine)
{
    return u"%1,%2,%3,2026-12-10T08:00:00+03:00,%4,feed,\n"_s.arg(user, host).arg(pid).arg(machine);
}

qint64 goneProcess()
{
    const pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    waitpid(gone, nullptr, 0);
    return gone;
}
} // namespace

class TestJobDocument : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void changedBehindItsBack_data();
    void changedBehindItsBack();
    void lockFound_data();
    void lockFound();
    void twoProgramsTakeOneLockAtOnce();
    void lockLostOrTakenBeforeTheSave();
    void folderReplacedBeforeTheSave();
    void recoveryFolderFaults();
    void onlyRegularFilesAreRead_data();
    void onlyRegularFilesAreRead();
    void fileBeingWrittenIsReadAgain();
    void jobOfAnyLayoutReadAlike();
    void copySummarizedFromItsHead_data();
    void copySummarizedFromItsHead();
    void errorTexts_data();
    void errorTexts();
    void savedAtCarriesItsOffset();

private:
    QString job() const { return m_dir->filePath(u"jobs/job.kladomer"_s); }
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previous;
    // A document with the job saved and open.
    std::unique_ptr<JobDocument> openSaved();
};

void TestJobDocument::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_previous = QDir::currentPath();
    QDir::setCurrent(m_dir->path());
    qputenv("XDG_STATE_HOME", QFile::encodeName(m_dir->filePath(u"state"_s)));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir->filePath(u"config"_s)));
    QVERIFY(QDir().mkpath(m_dir->filePath(u"jobs"_s)));
}

void TestJobDocument::cleanup()
{
    QDir::setCurrent(m_previous);
    m_dir.reset();
}

std::unique_ptr<JobDocument> TestJobDocument::openSaved()
{
    saveJobFile(job(), statementJob(), kSavedAt);
    auto document = std::make_unique<JobDocument>();
    FileStamp stamp;
    const OpenedJob opened = openJobFile(job(), &stamp);
    if (document->claim(job()).taken != JobLock::Taken::Yes || !document->adopt(job(), stamp))
        return nullptr;
    return document;
}

void TestJobDocument::changedBehindItsBack_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("check");
    QTest::newRow("replaced by a rename") << u"replaced"_s << int(JobDocument::Check::Changed);
    QTest::newRow("rewritten in place, same size")
        << u"rewritten"_s << int(JobDocument::Check::Changed);
    QTest::newRow("grown") << u"grown"_s << int(JobDocument::Check::Changed);
    QTest::newRow("deleted: simply written again") << u"deleted"_s << int(JobDocument::Check::Fine);
    QTest::newRow("touched without change") << u"touched"_s << int(JobDocument::Check::Fine);
    QTest::newRow("copied back the same") << u"same copy"_s << int(JobDocument::Check::Fine);
    QTest::newRow("untouched") << QString() << int(JobDocument::Check::Fine);
}

void TestJobDocument::changedBehindItsBack()
{
    QFETCH(QString, change);
    QFETCH(int, check);
    std::unique_ptr<JobDocument> document = openSaved();
    QVERIFY(document);
    const QByteArray original = readFile(job());
    QByteArray other = original;
    other.replace("Газон", "Лужок"); // the same number of bytes
    QCOMPARE(other.size(), original.size());
    if (change == u"replaced") {
        writeBytes(job() + u".new"_s, other);
        QVERIFY(::rename(QFile::encodeName(job() + u".new"_s), QFile::encodeName(job())) == 0);
    } else if (change == u"rewritten") {
        QFile f(job());
        QVERIFY(f.open(QIODevice::ReadWrite)); // in place: the same file, the same size
        f.write(other);
        f.close();
    } else if (change == u"grown") {
        writeBytes(job(), original + "\n");
    } else if (change == u"deleted") {
        QVERIFY(QFile::remove(job()));
    } else if (change == u"touched") {
        QFile f(job());
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(
            QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    } else if (change == u"same copy") {
        writeBytes(job() + u".new"_s, original);
        QVERIFY(::rename(QFile::encodeName(job() + u".new"_s), QFile::encodeName(job())) == 0);
    }
    QCOMPARE(int(document->check()), check);
    // A save by the user's word makes the file the job's own again.
    document->save(job(), statementJob());
    QCOMPARE(int(document->check()), int(JobDocument::Check::Fine));
}

void TestJobDocument::lockFound_data()
{
    QTest::addColumn<QByteArray>("lock"); // what stands beside the job; "<folder>": a folder
    QTest::addColumn<int>("taken");
    QTest::addColumn<QString>("told"); // the start of what the user is told
    const QString host = QSysInfo::machineHostName();
    QTest::newRow("none") << QByteArray() << int(JobLock::Taken::Yes) << QString();
    QTest::newRow("empty (cut off by a power loss)")
        << QByteArray("") << int(JobLock::Taken::Broken) << u"файл блокировки пуст"_s;
    QTest::newRow("noise") << QByteArray("\x01\xff garbage\n") << int(JobLock::Taken::Broken)
                           << u"файл блокировки не читается"_s;
    QTest::newRow("a live process here that is no Kladomer") << QByteArray(
        "<sleep>") << int(JobLock::Taken::Broken) << u"блокировка названа процессом"_s;
    QTest::newRow("a dead process of ours")
        << lockLineOf(u"ivanov"_s, host, goneProcess(), machineId()).toUtf8()
        << int(JobLock::Taken::Yes) << QString();
    QTest::newRow("an older version's lock of a dead process here")
        << (u"ivanov,"_s + host + u',' + QString::number(goneProcess())
               + u",2026-12-10T08:00:00\n"_s)
               .toUtf8()
        << int(JobLock::Taken::Yes) << QString();
    QTest::newRow("another host") << lockLineOf(u"ivanov"_s, u"pc-a"_s, 1, u"aaaa"_s).toUtf8()
                                  << int(JobLock::Taken::ByOther) << u"пользователь ivanov"_s;
    QTest::newRow("another computer of the same host name")
        << lockLineOf(u"petrov"_s, host, goneProcess(), u"0123456789abcdef0123"_s).toUtf8()
        << int(JobLock::Taken::ByOther) << u"пользователь petrov на компьютере "_s + host;
    QTest::newRow("a folder in the lock's place")
        << QByteArray("<folder>") << int(JobLock::Taken::Impossible) << QString();
}

void TestJobDocument::lockFound()
{
    QFETCH(QByteArray, lock);
    QFETCH(int, taken);
    QFETCH(QString, told);
    saveJobFile(job(), statementJob(), kSavedAt);
    const QString lockPath = JobLock::lockPathOf(job());
    QProcess sleeper;
    if (lock == "<folder>") {
        QVERIFY(QDir().mkdir(lockPath));
    } else if (lock == "<sleep>") {
        sleeper.start(u"sleep"_s, { u"30"_s });
        QVERIFY(sleeper.waitForStarted());
        writeBytes(lockPath,
            lockLineOf(u"ivanov"_s, QSysInfo::machineHostName(), sleeper.processId(), machineId())
                .toUtf8());
    } else if (!lock.isNull()) {
        writeBytes(lockPath, lock);
    }
    JobLock jobLock;
    const JobLock::Attempt attempt = jobLock.take(job());
    QCOMPARE(int(attempt.taken), taken);
    const QString what = attempt.look.owner && attempt.taken == JobLock::Taken::ByOther
        ? describeOwner(*attempt.look.owner)
        : attempt.look.what;
    QVERIFY2(what.startsWith(told), qPrintable(what));
    if (attempt.taken == JobLock::Taken::Broken) {
        // Taken over by the user's word: the lock is this program's.
        QCOMPARE(int(jobLock.takeOver(job()).taken), int(JobLock::Taken::Yes));
        QVERIFY(jobLock.stillOurs());
    }
    if (attempt.taken == JobLock::Taken::Yes || attempt.taken == JobLock::Taken::Broken) {
        // The lock names the account as the system knows it, whatever the environment says.
        const QByteArray line = readFile(lockPath);
        QVERIFY2(line.startsWith(QByteArray(::getpwuid(::getuid())->pw_name) + ','), line);
        QVERIFY(line.contains(machineId().toUtf8()));
        jobLock.release();
        QVERIFY(!QFileInfo::exists(lockPath));
    }
    if (lock == "<folder>")
        QVERIFY(QFileInfo(lockPath).isDir()); // never removed
    sleeper.kill();
    sleeper.waitForFinished();
}

void TestJobDocument::twoProgramsTakeOneLockAtOnce()
{
    // Two takers at the same moment, many times: one has the lock, the other is told who — never
    // a lock read half-written, never both.
    saveJobFile(job(), statementJob(), kSavedAt);
    for (int round = 0; round < 40; ++round) {
        JobLock first, second;
        JobLock::Attempt a, b;
        std::thread other([&] { b = second.take(job()); });
        a = first.take(job());
        other.join();
        const int yes = (a.taken == JobLock::Taken::Yes) + (b.taken == JobLock::Taken::Yes);
        QCOMPARE(yes, 1);
        const JobLock::Attempt &loser = a.taken == JobLock::Taken::Yes ? b : a;
        QCOMPARE(int(loser.taken), int(JobLock::Taken::ByOther));
        QVERIFY(loser.look.owner);
    }
}

void TestJobDocument::lockLostOrTakenBeforeTheSave()
{
    std::unique_ptr<JobDocument> document = openSaved();
    QVERIFY(document);
    const QString lockPath = JobLock::lockPathOf(job());
    // Taken over by a program of another computer of the same name.
    writeBytes(lockPath,
        lockLineOf(u"petrov"_s, QSysInfo::machineHostName(), ::getpid(), u"0123456789abcdef"_s)
            .toUtf8());
    QCOMPARE(int(document->check()), int(JobDocument::Check::LockTaken));
    // Gone: the folder may be another one now.
    QVERIFY(QFile::remove(lockPath));
    QCOMPARE(int(document->check()), int(JobDocument::Check::FolderGone));
    // Written by the user's word: the lock is this program's again.
    document->save(job(), statementJob());
    QVERIFY(document->lock().stillOurs());
    QCOMPARE(int(document->check()), int(JobDocument::Check::Fine));
}

void TestJobDocument::folderReplacedBeforeTheSave()
{
    std::unique_ptr<JobDocument> document = openSaved();
    QVERIFY(document);
    // The share goes: its mount point is an empty folder of the local disk again.
    const QString folder = m_dir->filePath(u"jobs"_s);
    QVERIFY(QDir().rename(folder, m_dir->filePath(u"share-away"_s)));
    QCOMPARE(int(document->check()), int(JobDocument::Check::FolderGone));
    QVERIFY(QDir().mkdir(folder));
    QCOMPARE(int(document->check()), int(JobDocument::Check::FolderGone));
    // Mounted again: the same folder, the job's own file and lock.
    QVERIFY(QDir().rmdir(folder));
    QVERIFY(QDir().rename(m_dir->filePath(u"share-away"_s), folder));
    QCOMPARE(int(document->check()), int(JobDocument::Check::Fine));
}

void TestJobDocument::recoveryFolderFaults()
{
    JobDocument document;
    QStringList told;
    connect(&document, &JobDocument::recoveryProblemChanged,
        [&told](const QString &problem) { told << problem; });
    const Statement statement = statementJob();
    // The state folder cannot be made and there is no data folder: nowhere to write.
    writeBytes(m_dir->filePath(u"state"_s), "a file in the folder's place");
    QVERIFY_THROWS_EXCEPTION(AppError, document.writeRecoveryNow(statement));
    QCOMPARE(told.size(), 1);
    QVERIFY2(told[0].startsWith(u"Не удалось сохранить копию ведомости для восстановления"_s),
        qPrintable(told[0]));
    QVERIFY_THROWS_EXCEPTION(AppError, document.writeRecoveryNow(statement)); // told once
    QCOMPARE(told.size(), 1);
    // The data folder beside the histories is the fallback, and the user is told where.
    QVERIFY(QDir().mkdir(u"data"_s));
    document.writeRecoveryNow(statement);
    QCOMPARE(told.size(), 2);
    QVERIFY2(
        told[1].contains(QDir::toNativeSeparators(fallbackRecoveryFolder())), qPrintable(told[1]));
    QVERIFY(document.recoveryCopy().inFallback());
    QVERIFY(QFile::exists(document.recoveryCopy().path()));
    // Another start finds it there.
    QCOMPARE(orphanedCopies().size(), std::size_t(0)); // locked while this program lives
    // The state folder works again: the copy goes back and the fallback is cleared.
    const QString fallback = document.recoveryCopy().path();
    QVERIFY(QFile::remove(m_dir->filePath(u"state"_s)));
    document.writeRecoveryNow(statement);
    QCOMPARE(told.last(), QString());
    QVERIFY(!QFile::exists(fallback));
    QVERIFY(document.recoveryCopy().path().startsWith(recoveryFolder()));
}

void TestJobDocument::onlyRegularFilesAreRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a named pipe") << u"fifo"_s << u"это не файл, а именованный канал"_s;
    QTest::newRow("a link to /dev/zero") << u"zero"_s << u"это не файл, а устройство"_s;
    QTest::newRow("a socket") << u"socket"_s << u"это не файл, а сокет"_s;
    QTest::newRow("a folder") << u"folder"_s << u"это папка, а не файл"_s;
}

void TestJobDocument::onlyRegularFilesAreRead()
{
    // Each reader refuses at once with the file named: the job, a recovery copy's offer, the
    // user's price list. Nothing waits on a pipe, nothing reads a device without end.
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString path = m_dir->filePath(u"special"_s);
    const QByteArray name = QFile::encodeName(path);
    int socketFd = -1;
    if (kind == u"fifo") {
        QVERIFY(::mkfifo(name.constData(), 0644) == 0);
    } else if (kind == u"zero") {
        QVERIFY(QFile::link(u"/dev/zero"_s, path));
    } else if (kind == u"socket") {
        socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        // A short name: the temporary folder's may not fit a socket's address.
        QDir::setCurrent(m_dir->path());
        std::strncpy(address.sun_path, "special", sizeof address.sun_path - 1);
        QVERIFY(::bind(socketFd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0);
    } else {
        QVERIFY(QDir().mkdir(path));
    }
    QElapsedTimer clock;
    clock.start();
    try {
        openJobFile(path);
        QFAIL("read");
    } catch (const AppError &e) {
        QCOMPARE(e.message(), u"Не удалось открыть ведомость «special»: "_s + reason);
    }
    QVERIFY_THROWS_EXCEPTION(AppError, summarizeJobFile(path));
    if (kind != u"folder") {
        try {
            loadPriceList(path);
            QFAIL("read");
        } catch (const AppError &e) {
            QCOMPARE(e.message(),
                u"Не удалось прочитать прайс-лист «%1»: %2"_s.arg(
                    QDir::toNativeSeparators(path), reason));
        }
    }
    QVERIFY(clock.elapsed() < 5000);
    if (socketFd >= 0)
        ::close(socketFd);
}

void TestJobDocument::fileBeingWrittenIsReadAgain()
{
    // Read while another program replaces it: the first read sees the old, cut-off file, the
    // second a moment later the whole new one.
    const QByteArray whole = jobFileBytes(statementJob(), kSavedAt);
    writeBytes(job(), whole.first(whole.size() / 2));
    bool replaced = false;
    const auto replace = [&](const QByteArray &bytes) {
        return [&, bytes](qint64, qint64) {
            if (!replaced) {
                replaced = true;
                writeBytes(job() + u".new"_s, bytes);
                ::rename(QFile::encodeName(job() + u".new"_s), QFile::encodeName(job()));
            }
            return true;
        };
    };
    FileStamp stamp;
    const OpenedJob opened = openJobFile(job(), &stamp, replace(whole));
    QCOMPARE(int(opened.positions.size()), statementJob().size());
    QCOMPARE(stamp.hash, contentHash(whole));
    // Still damaged the second time: the message says another program may be writing it.
    writeBytes(job(), whole.first(whole.size() / 2));
    replaced = false;
    try {
        openJobFile(job(), nullptr, replace(whole.first(whole.size() / 3)));
        QFAIL("opened");
    } catch (const AppError &e) {
        QVERIFY2(e.message().startsWith(u"Не удалось открыть ведомость «job.kladomer»: файл "
                                        u"поврежден"_s),
            qPrintable(e.message()));
        QVERIFY2(e.message().contains(u"возможно, файл сейчас записывает другая программа"_s),
            qPrintable(e.message()));
    }
    // A damaged file that nobody touches is simply damaged.
    try {
        openJobFile(job());
        QFAIL("opened");
    } catch (const AppError &e) {
        QVERIFY2(!e.message().contains(u"другая программа"_s), qPrintable(e.message()));
    }
}

void TestJobDocument::copySummarizedFromItsHead_data()
{
    // A recovery copy of 3000 positions, cut after its first 100 KB: what its offer shows is
    // read from its head where the copy says how many positions it holds, and only there; any
    // other file is read whole and its positions counted (so a cut one is refused).
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<int>("positions");
    QTest::newRow("a copy of ours, cut") << QByteArray() << QByteArray() << true << 3000;
    QTest::newRow("an older copy without the count")
        << QByteArray(", \"position_count\": 3000") << QByteArray() << false << 3000;
    QTest::newRow("an older copy without the count, cut")
        << QByteArray(", \"position_count\": 3000") << QByteArray() << true << -1;
    QTest::newRow("a count that is no whole number")
        << QByteArray("\"position_count\": 3000") << QByteArray("\"position_count\": 2.5") << false
        << 3000;
    QTest::newRow("a count as text") << QByteArray("\"position_count\": 3000")
                                     << QByteArray("\"position_count\": \"7\"") << false << 3000;
}

void TestJobDocument::copySummarizedFromItsHead()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(bool, cut);
    QFETCH(int, positions);
    QByteArray bytes
        = jobFileBytes(repeatedJob(statementJob(), 3000), kSavedAt, u"/работа/дом.kladomer"_s);
    QVERIFY(bytes.size() > 200'000);
    if (!from.isEmpty()) {
        QVERIFY(bytes.contains(from));
        bytes.replace(from, to);
    }
    if (cut)
        bytes.truncate(100'000);
    const QString path = m_dir->filePath(u"copy.kladomer"_s);
    writeBytes(path, bytes);
    if (positions < 0) {
        QVERIFY_THROWS_EXCEPTION(AppError, summarizeJobFile(path));
        return;
    }
    const JobSummary summary = summarizeJobFile(path);
    QCOMPARE(summary.positions, positions);
    QCOMPARE(summary.recoveryOf, u"/работа/дом.kladomer"_s);
    QCOMPARE(summary.savedAt, kSavedAt);
}

void TestJobDocument::jobOfAnyLayoutReadAlike()
{
    // Read a position at a time or as a whole tree, a job reads the same: our own layout, the
    // same JSON laid out by another writer, and one on a single line.
    const QByteArray ours = jobFileBytes(statementJob(), kSavedAt);
    const QJsonDocument tree = QJsonDocument::fromJson(ours);
    for (const QByteArray &bytes :
        { ours, tree.toJson(QJsonDocument::Indented), tree.toJson(QJsonDocument::Compact) }) {
        int reports = 0;
        const OpenedJob opened = readJobFile(bytes, [&reports](qint64, qint64) {
            ++reports;
            return true;
        });
        QCOMPARE(jobFileBytes(Statement([&] {
            Statement s;
            for (std::size_t i = 0; i < opened.positions.size(); ++i)
                s.insert(int(i), opened.positions[i]);
            return s;
        }()),
                     kSavedAt),
            ours);
        QVERIFY(reports > 0);
    }
    // Stopped by its progress.
    QVERIFY_THROWS_EXCEPTION(
        FileReadCancelled, readJobFile(ours, [](qint64, qint64) { return false; }));
}

void TestJobDocument::errorTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("reading");
    QTest::addColumn<QString>("text");
    const QString network = u"папка в сети недоступна: нет связи с компьютером, где она хранится"_s;
    QTest::newRow("no right to read") << EACCES << true << u"нет прав на чтение"_s;
    QTest::newRow("no right to write") << EACCES << false << u"нет прав на запись"_s;
    QTest::newRow("ENOTCONN") << ENOTCONN << true << network;
    QTest::newRow("ESTALE") << ESTALE << false << network;
    QTest::newRow("EHOSTDOWN") << EHOSTDOWN << true << network;
    QTest::newRow("ETIMEDOUT") << ETIMEDOUT << false << network;
    QTest::newRow("ENOSPC") << ENOSPC << false << u"на диске нет места"_s;
}

void TestJobDocument::errorTexts()
{
    QFETCH(int, code);
    QFETCH(bool, reading);
    QFETCH(QString, text);
    QCOMPARE(reading ? systemReadErrorText(code) : systemErrorText(code), text);
}

void TestJobDocument::savedAtCarriesItsOffset()
{
    const QTimeZone moscow("Europe/Moscow");
    QVERIFY(moscow.isValid());
    const QDateTime local(QDate(2026, 12, 13), QTime(12, 43, 58), moscow);
    QCOMPARE(isoTimeText(local), u"2026-12-13T12:43:58+03:00"_s);
    QCOMPARE(isoTimeText(local.toUTC()), u"2026-12-13T09:43:58Z"_s);
    const QByteArray bytes = jobFileBytes(statementJob(), local);
    QVERIFY(bytes.contains(R"("saved_at": "2026-12-13T12:43:58+03:00")"));
    // Read back, with or without the offset, the same moment.
    QCOMPARE(readJobFile(bytes).savedAt, local);
    QCOMPARE(readJobFile(jobFileBytes(statementJob(), local.toUTC())).savedAt, local);
}

QTEST_GUILESS_MAIN(TestJobDocument)
#include "tst_job_document.moc"
