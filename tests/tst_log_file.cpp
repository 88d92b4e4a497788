// The calculation log's text and its files: bytes, encoding, names and failures.
#include "base/atomic_file.h"
#include "base/in_out_error.h"
#include "log/calculation_log.h"
#include "log/log_file.h"

#include <QDir>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "file_size_limit.h"
#include <algorithm>

#include <csignal>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
// Tests the calculation log's text and the functions that write it to disk: line endings,
// Windows-1251 bytes, file names made from dates, replacement of an existing file, error codes
// carried by EInOutError, and removal of leftover temporary files and folders. init makes a fresh
// temporary directory current, so relative paths such as data/history.txt land inside it, and
// cleanup returns to the previous directory before that one is deleted. The helpers read and write
// raw bytes and turn a thrown EInOutError into its code. Several tests fork children, either to
// get a process number that no longer runs or to save without root rights.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A missing file reads as a marker string, so a comparison fails showing that text rather than
    // an empty array that might match.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // QVERIFY here leaves only this helper, so the calling test goes on after a failed open.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

int errorOf(const std::function<void()> &save)
{
    // Returns 0 when the call finishes normally and the error code of a thrown EInOutError
    // otherwise; other exceptions pass through.
    try {
        save();
    } catch (const EInOutError &e) {
        return e.errorCode();
    }
    return 0;
}
} // namespace

class TestLogFile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void logTextEndsEveryLine();
    void fileBytesOfHeaderAndSaveLine();
    void unmappableCharactersBecomeQuestionMarks();
    void replacesAnExistingFile();
    void failures_data();
    void failures();
    void failedWriteKeepsTheEarlierFile();
    void datedNamesStayInTheFolder_data();
    void datedNamesStayInTheFolder();
    void staleTemporariesAreRemoved();
    void readOnlyFolderRewritesInPlace_data();
    void readOnlyFolderRewritesInPlace();
    void staleExportFoldersAreRemoved();

private:
    // Held by pointer so each test gets a new directory and cleanup can delete it after leaving
    // it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previousDir;
};

void TestLogFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_previousDir = QDir::currentPath();
    QDir::setCurrent(m_dir->path());
}

void TestLogFile::cleanup()
{
    // The directory is left before it is deleted.
    QDir::setCurrent(m_previousDir);
    m_dir.reset();
}

void TestLogFile::logTextEndsEveryLine()
{
    CalculationLog log;
    QStringList seen;
    log.setView([&](const QString &line) { seen << line; });
    log.append(u"Выбрано:  Полы"_s);
    // The text starts with the header line, and every line, header included, ends in CR LF; the
    // view receives only the appended line, without header or line ending.
    QCOMPARE(log.text(), CalculationLog::headerLine() + u"\r\nВыбрано:  Полы\r\n"_s);
    QCOMPARE(seen, QStringList { u"Выбрано:  Полы"_s });
}

void TestLogFile::fileBytesOfHeaderAndSaveLine()
{
    CalculationLog log;
    log.append(u"Сохранение по запросу.История расчетов сохранена. Дата  время сохранения: "_s);
    QDir().mkdir(u"data"_s);
    writeLogFile(datedLogPath(QString()), logFileBytes(log.text()));
    // An empty date gives the name data/.txt.
    QCOMPARE(datedLogPath(QString()), u"data/.txt"_s);
    // Windows-1251: "В" is C2, "е" E5 and so on; no byte-order mark, CR LF after every line
    // and one more at the end.
    const QByteArray expected
        = QByteArray("\xC2\xE5\xE4\xE5\xF2\xFC\xF1\xFF \xE8\xF1\xF2\xEE\xF0\xE8\xFF "
                     "\xF0\xE0\xF1\xF7\xE5\xF2\xEE\xE2 \xEF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xFB "
                     "\"\xCA\xEB\xE0\xE4\xEE\xEC\xE5\xF0 2\"\r\n"
                     "\xD1\xEE\xF5\xF0\xE0\xED\xE5\xED\xE8\xE5 \xEF\xEE \xE7\xE0\xEF\xF0\xEE\xF1"
                     "\xF3.\xC8\xF1\xF2\xEE\xF0\xE8\xFF \xF0\xE0\xF1\xF7\xE5\xF2\xEE\xE2 "
                     "\xF1\xEE\xF5\xF0\xE0\xED\xE5\xED\xE0. \xC4\xE0\xF2\xE0  \xE2\xF0\xE5\xEC"
                     "\xFF \xF1\xEE\xF5\xF0\xE0\xED\xE5\xED\xE8\xFF: \r\n\r\n");
    QCOMPARE(readFile(u"data/.txt"_s), expected);
}

void TestLogFile::unmappableCharactersBecomeQuestionMarks()
{
    QCOMPARE(toWindows1251(u"Ёё №€"_s), QByteArray("\xa8\xb8\x20\xb9\x88"));
    // Each character outside the code page becomes one '?', the emoji too although it takes two
    // UTF-16 units; an empty string gives an empty array.
    QCOMPARE(toWindows1251(u"a中b😀c"_s), QByteArray("a?b?c"));
    QCOMPARE(toWindows1251(QString()), QByteArray());
}

void TestLogFile::replacesAnExistingFile()
{
    QDir().mkdir(u"data"_s);
    writeFile(u"data/history.txt"_s, QByteArray(5000, 'x'));
    writeLogFile(closingLogPath(), "short\r\n\r\n");
    // The 5000-byte file is replaced whole, so no trailing old bytes remain, and the listing shows
    // no temporary left beside it.
    QCOMPARE(readFile(u"data/history.txt"_s), QByteArray("short\r\n\r\n"));
    QCOMPARE(QDir(u"data"_s).entryList(QDir::Files), QStringList { u"history.txt"_s });
}

void TestLogFile::failures_data()
{
    // Real failures that stop root too.
    QTest::addColumn<QString>("setup");
    // setup says what to create first: nothing when empty, a folder when it ends in a slash,
    // otherwise a plain file of that name.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    QTest::newRow("no data folder") << QString() << u"data/history.txt"_s << u"Invalid filename"_s;
    QTest::newRow("slashes in the path")
        << u"data/"_s << u"data/12/11/26.txt"_s << u"Invalid filename"_s;
    QTest::newRow("data is a plain file")
        << u"data"_s << u"data/history.txt"_s << u"Invalid filename"_s;
    QTest::newRow("a folder stands in the file's place")
        << u"data/history.txt/"_s << u"data/history.txt"_s << u"I/O error %1"_s.arg(EISDIR);
}

void TestLogFile::failures()
{
    QFETCH(QString, setup);
    QFETCH(QString, path);
    QFETCH(QString, message);
    if (setup.endsWith(u'/'))
        QVERIFY(QDir().mkpath(setup));
    else if (!setup.isEmpty())
        writeFile(setup, "plain");
    try {
        writeLogFile(path, "text\r\n\r\n");
        QFAIL("the save went through");
    } catch (const EInOutError &e) {
        QCOMPARE(e.message(), message);
    }
    // When data exists, no target or hidden temporary may be left in it after the failed save.
    if (QFileInfo(u"data"_s).isDir()) // nothing is left behind
        QCOMPARE(QDir(u"data"_s).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestLogFile::failedWriteKeepsTheEarlierFile()
{
    QDir().mkdir(u"data"_s);
    const QByteArray earlier("the last good history\r\n\r\n");
    writeFile(u"data/history.txt"_s, earlier);

    int code = 0;
    // With a 64-byte file-size limit, writing 10000 bytes fails with EFBIG partway; the earlier
    // file must read back unchanged and no temporary may remain.
    withFileSizeLimit(64,
        [&] { code = errorOf([] { writeLogFile(closingLogPath(), QByteArray(10000, 'y')); }); });

    QCOMPARE(code, EFBIG);
    // An error built from a code alone formats as I/O error followed by the number.
    QCOMPARE(EInOutError(code).message(), u"I/O error %1"_s.arg(EFBIG));
    QCOMPARE(readFile(u"data/history.txt"_s), earlier);
    QCOMPARE(
        QDir(u"data"_s).entryList(QDir::Files | QDir::Hidden), QStringList { u"history.txt"_s });
}

void TestLogFile::datedNamesStayInTheFolder_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("path");
    QTest::newRow("Russian") << u"11.12.2026"_s << u"data/11.12.2026.txt"_s;
    // Slashes, backslashes and colons in a date become hyphens, so the name stays a single file
    // inside data.
    QTest::newRow("en_US") << u"12/11/26"_s << u"data/12-11-26.txt"_s;
    QTest::newRow("ISO") << u"2026-12-11"_s << u"data/2026-12-11.txt"_s;
    QTest::newRow("backslash and colon") << u"11\\12:26"_s << u"data/11-12-26.txt"_s;
    QTest::newRow("first second") << QString() << u"data/.txt"_s;
}

void TestLogFile::datedNamesStayInTheFolder()
{
    QFETCH(QString, date);
    QFETCH(QString, path);
    QCOMPARE(datedLogPath(date), path);
    QDir().mkdir(u"data"_s);
    writeLogFile(datedLogPath(date), "text\r\n\r\n");
    QCOMPARE(readFile(path), QByteArray("text\r\n\r\n"));
}

void TestLogFile::staleTemporariesAreRemoved()
{
    QDir().mkdir(u"data"_s);
    // A process that has ended: its number names nobody now.
    const pid_t child = fork();
    // The child exits at once; once waitpid reaps it, its number belongs to no running process.
    if (child == 0)
        _exit(0);
    QVERIFY(child > 0);
    waitpid(child, nullptr, 0);
    // Leftover names are the target name, .tmp-, a process number and -0; only the one for
    // history.txt whose process has ended is expected to go.
    const QString dead = u"data/history.txt.tmp-%1-0"_s.arg(child);
    const QString ours = u"data/history.txt.tmp-%1-0"_s.arg(getpid()); // the old fixed name
    const QString living = u"data/history.txt.tmp-1-0"_s; // pid 1 lives
    const QString other = u"data/11.12.2026.txt.tmp-%1-0"_s.arg(child); // another file's
    for (const QString &leftover : { dead, ours, living, other })
        writeFile(leftover, QByteArray(2000, 'z'));
    // Saving history.txt also sweeps its stale temporaries.
    writeLogFile(closingLogPath(), "text\r\n\r\n");
    QCOMPARE(readFile(u"data/history.txt"_s), QByteArray("text\r\n\r\n"));
    QVERIFY(!QFile::exists(dead));
    QVERIFY(QFile::exists(ours)); // a live process's file is never touched
    QVERIFY(QFile::exists(living));
    QVERIFY(QFile::exists(other));
}

void TestLogFile::readOnlyFolderRewritesInPlace_data()
{
    // The file before, the bytes saved, the file-size limit of the save (0: none), the error
    // code, and the file after.
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("error");
    QTest::addColumn<QByteArray>("after");
    const QByteArray longer(10000, 'y');
    QTest::newRow("a shorter text is cut to its length") << QByteArray(
        5000, 'x') << QByteArray("new\r\n\r\n") << 0 << 0 << QByteArray("new\r\n\r\n");
    QTest::newRow("a longer text") << QByteArray("old\r\n") << longer << 0 << 0 << longer;
    // The disk fills half-way through: the old bytes are put back, never an empty file.
    QTest::newRow("a write error keeps the old bytes")
        << QByteArray(100, 'x') << longer << 5000 << EFBIG << QByteArray(100, 'x');
}

void TestLogFile::readOnlyFolderRewritesInPlace()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, saved);
    QFETCH(int, limit);
    QFETCH(int, error);
    QFETCH(QByteArray, after);
    // data/ may not be written, data/history.txt may. Root ignores permissions, so the save
    // runs in a child that has given them up.
    QVERIFY(QFile::setPermissions(m_dir->path(),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
            | QFile::ExeOther));
    QDir().mkdir(u"data"_s);
    writeFile(u"data/history.txt"_s, before);
    // When run as root, the child switches to a fixed other uid, and the file is handed to that
    // uid so it stays writable while the folder does not.
    const uid_t user = getuid() == 0 ? 65534 : getuid();
    if (getuid() == 0)
        QCOMPARE(chown("data/history.txt", user, static_cast<gid_t>(-1)), 0);
    // 0555 forbids creating files in data, so the save must rewrite history.txt itself.
    QCOMPARE(chmod("data", 0555), 0);
    const pid_t child = fork();
    if (child == 0) {
        // Exit codes 103 and 104 mark setup failures and cannot clash with save codes, which are
        // capped at 100.
        if (getuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0))
            _exit(103);
        if (access("data", W_OK) == 0)
            _exit(104); // the folder would be writable: no fallback to see
        int code = 0;
        const auto save = [&] { code = errorOf([&] { writeLogFile(closingLogPath(), saved); }); };
        if (limit > 0)
            withFileSizeLimit(static_cast<rlim_t>(limit), save);
        else
            save();
        // The exit status holds one byte, so the code is capped at 100; EFBIG fits and passes
        // unchanged.
        _exit(std::min(code, 100));
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The folder is made writable again before the checks, so the temporary directory can still be
    // removed if one fails.
    chmod("data", 0755);
    // The child's code is 0 on success, EFBIG for the limited row, or 103 or 104 if its setup
    // failed.
    QCOMPARE(WEXITSTATUS(status), error);
    QCOMPARE(readFile(u"data/history.txt"_s), after);
    QCOMPARE(
        QDir(u"data"_s).entryList(QDir::Files | QDir::Hidden), QStringList { u"history.txt"_s });
}

void TestLogFile::staleExportFoldersAreRemoved()
{
    // The temporary folder is ours for this test.
    const QByteArray previous = qgetenv("TMPDIR");
    // TMPDIR points into the test directory, so both the template and the sweep work there.
    qputenv("TMPDIR", QFile::encodeName(m_dir->path()));
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    QVERIFY(child > 0);
    waitpid(child, nullptr, 0);
    const QString dead = u"Kladomer-export-%1-a1b2c3"_s.arg(child);
    const QString living = u"Kladomer-export-1-a1b2c3"_s; // pid 1 lives
    const QString ours = u"Kladomer-export-%1-a1b2c3"_s.arg(getpid());
    const QString other = u"Other-export-%1-a1b2c3"_s.arg(child);
    // Each folder holds a file and a nested file, so removal must go through subfolders.
    for (const QString &folder : { dead, living, ours, other }) {
        QVERIFY(QDir().mkpath(folder + u"/inner"_s));
        writeFile(folder + u"/statement.xlsx"_s, "PK");
        writeFile(folder + u"/inner/part"_s, "part");
    }
    // The template is the temporary folder, the prefix, this process's number and a hyphen, the
    // pattern from which the sweep reads process numbers.
    QVERIFY(temporaryFolderTemplate(u"Kladomer-export"_s)
                .startsWith(m_dir->path() + u"/Kladomer-export-%1-"_s.arg(getpid())));
    // Only folders with this prefix whose process has ended are removed; the living, own and
    // other-prefixed folders keep their contents.
    removeStaleTemporaryFolders(u"Kladomer-export"_s);
    // TMPDIR is restored before the checks, and unset again if it was unset.
    if (previous.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", previous);
    QVERIFY(!QFileInfo::exists(dead));
    QVERIFY(QFileInfo::exists(living + u"/statement.xlsx"_s));
    QVERIFY(QFileInfo::exists(ours + u"/statement.xlsx"_s));
    QVERIFY(QFileInfo::exists(other + u"/inner/part"_s));
}

QTEST_GUILESS_MAIN(TestLogFile)
#include "tst_log_file.moc"
