// Jobs in the real window: the «Файл» menu, saving and opening a job, a refused file changing
// nothing, numbers that today's computation changes offered once, and the recovery copies — kept
// while a job is changed, offered at the next start when their program is gone.
#include "app/clock.h"
#include "app/main_window.h"
#include "app/recovery_dialog.h"
#include "app/shutdown_guard.h"
#include "files/job_file.h"
#include "files/job_lock.h"
#include "files/recovery.h"
#include "log/log_file.h"
#include "readers.h"
#include "statement_job.h"
#include "statement_windows/statement_model.h"
#include "statement_windows/statement_window.h"
#include "test_support.h"
#include "window_fixture.h"

#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSysInfo>
#include <QTreeWidget>
#include <QUndoStack>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

class TestJobs : public QObject, protected WindowFixture {
    Q_OBJECT
private slots:
    void init();
    void cleanup()
    {
        stopWindow();
        Clock::setSource({});
    }

    void fileMenuAsDesktopsHaveIt();
    void saveAndOpenThroughTheWindow();
    void refusedFileChangesNothing_data();
    void refusedFileChangesNothing();
    void changedNumbersOfferedOnce();
    void recoveryCopyFollowsTheChanges();
    void orphanedCopyOffered_data();
    void orphanedCopyOffered();
    void stopWhileTheQuestionIsOpen();
    void stopSavesTheHistoryBeforeAnyBox();
    void killedAfterAChangeRestoredExactly();
    void twoProgramsKeepTheirOwnCopies();
    void twoProgramsOneLock();
    void lockOfAGoneProcessTakenOver();
    void saveOverAFileChangedElsewhereAsks_data();
    void saveOverAFileChangedElsewhereAsks();
    void saveWhoseLockIsNoLongerOursAsks();
    void saveToAFolderThatWentAwayKeepsTheJob();
    void jobWithoutALockToldOnce();
    void brokenLockTakenOverByTheUsersWord();
    void recoveryFailureToldOnceAndShown();
    void specialFileRefusedAtOnce();
    void twoWindowsOpenOneJobAtOnce();

private:
    StatementModel *model() { return m_window->statement(); }
    StatementWindow *window() { return m_window->statementWindow(); }
    // The job of every calculator, as the statement holds it after adding.
    void fillWithTheJob();

    int m_questions = 0;
    int m_recomputeQuestions = 0;
    bool m_recompute = false;
};

void TestJobs::init()
{
    Clock::setSource([] { return QDateTime(QDate(2026, 12, 11), QTime(14, 5, 9)); });
    startWindow();
    m_window->Timer1Timer();
    QDir().mkdir(u"data"_s);
    m_questions = m_recomputeQuestions = 0;
    window()->askToSaveChanges = [this] {
        ++m_questions;
        return int(QMessageBox::No);
    };
    window()->askToRecompute = [this](int) {
        ++m_recomputeQuestions;
        return m_recompute;
    };
}

void TestJobs::fillWithTheJob()
{
    const Statement job = statementJob();
    for (int i = 0; i < job.size(); ++i)
        model()->addPosition(job.at(i).calculation);
}

void TestJobs::fileMenuAsDesktopsHaveIt()
{
    QMenu *file = window()->fileMenu;
    QStringList items;
    for (QAction *a : file->actions())
        items << (a->isSeparator() ? u"-"_s : a->text() + u' ' + a->shortcut().toString());
    QCOMPARE(items,
        (QStringList { u"&Новая Ctrl+N"_s, u"&Открыть… Ctrl+O"_s, u"&Последние ведомости "_s,
            u"-"_s, u"&Сохранить Ctrl+S"_s, u"Сохранить &как… Ctrl+Shift+S"_s, u"-"_s,
            u"Сохранить в &Excel… "_s, u"Сохранить в &CSV… "_s, u"Сохранить в &PDF… "_s,
            u"&Печать… Ctrl+P"_s, u"-"_s, u"&Закрыть Ctrl+W"_s }));
    QCOMPARE(window()->menuBar->actions().first()->text(), u"&Файл"_s);
    QVERIFY(m_window->OpenJobItem->text().contains(u"Открыть ведомость"_s));
    QCOMPARE(window()->proposedJobPath(), u"data/Ведомость 11.12.2026.kladomer"_s);
}

void TestJobs::saveAndOpenThroughTheWindow()
{
    fillWithTheJob();
    m_window->StatementClick();
    QTRY_COMPARE(QApplication::activeWindow(), window());
    QVERIFY(window()->isWindowModified());
    QCOMPARE(window()->windowTitle(), u"Новая ведомость[*] — Ведомость материалов"_s);
    QString proposed;
    answerFileDialog(this, u"data/Дом.kladomer"_s, &proposed);
    QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(QFile::exists(u"data/Дом.kladomer"_s));
    QCOMPARE(proposed, u"data/Ведомость 11.12.2026.kladomer"_s);
    QVERIFY(!window()->isWindowModified());
    QCOMPARE(window()->windowTitle(), u"Дом.kladomer[*] — Ведомость материалов"_s);
    QCOMPARE(window()->recentJobs(),
        QStringList { QFileInfo(u"data/Дом.kladomer"_s).absoluteFilePath() });

    // A new job, then the saved one opened again: the same positions, bit for bit.
    const QByteArray saved = readFile(u"data/Дом.kladomer"_s);
    window()->newJob();
    QCOMPARE(model()->rowCount(), 0);
    QCOMPARE(m_questions, 0); // nothing was unsaved
    answerFileDialog(this, u"data/Дом.kladomer"_s);
    window()->openJob();
    QCOMPARE(model()->rowCount(), 6);
    QVERIFY(!model()->hasUnsavedChanges());
    QCOMPARE(model()->undoStack()->count(), 0);
    // Saved again unchanged: the same bytes but the time of saving.
    QVERIFY(window()->saveJob());
    const auto withoutTime = [](QByteArray b) {
        const qsizetype at = b.indexOf("\"saved_at\"");
        return b.remove(at, b.indexOf('\n', at) - at);
    };
    QCOMPARE(withoutTime(readFile(u"data/Дом.kladomer"_s)), withoutTime(saved));
    // A change, and a new job asks first.
    model()->duplicatePosition(0);
    QVERIFY(window()->isWindowModified());
    window()->newJob();
    QCOMPARE(m_questions, 1);
}

void TestJobs::refusedFileChangesNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("a workbook") << QByteArray("PK\x03\x04")
                                << u"Не удалось открыть ведомость «x.kladomer»: это не файл "
                                   u"ведомости Кладомера."_s;
    QTest::newRow("a newer version")
        << QByteArray(R"({"format": "kladomer-job", "schema_version": 7, "positions": []})")
        << u"Не удалось открыть ведомость «x.kladomer»: файл записан более новой версией "
           u"программы (формат 7, эта версия читает формат до 5); откройте его в новой версии."_s;
}

void TestJobs::refusedFileChangesNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    fillWithTheJob();
    writeBytes(u"data/x.kladomer"_s, bytes);
    const int undo = model()->undoStack()->count();
    QVERIFY(!runGuarded([this] { window()->openJobFile(u"data/x.kladomer"_s); }));
    QCOMPARE(m_errors->messages, QStringList { message });
    QCOMPARE(model()->rowCount(), 6);
    QCOMPARE(model()->undoStack()->count(), undo);
    QVERIFY(model()->jobPath().isEmpty());
}

void TestJobs::changedNumbersOfferedOnce()
{
    Statement job = statementJob();
    QByteArray bytes = jobFileBytes(job, QDateTime(QDate(2026, 12, 1), QTime(8, 0)));
    const QByteArray bricks("\"text\":\"3540,78\",\"value\":3540.7799999999993");
    bytes.replace(bricks, "\"text\":\"3586,6\",\"value\":3586.6"); // both walls
    writeBytes(u"data/old.kladomer"_s, bytes);
    m_recompute = false;
    window()->openJobFile(u"data/old.kladomer"_s);
    QCOMPARE(m_recomputeQuestions, 1);
    QCOMPARE(model()->changedCount(), 2);
    QCOMPARE(model()->statement().at(0).calculation.results[1].text, u"3586,6"_s);
    QCOMPARE(model()->data(model()->index(0, StatementModel::Number)).toString(), u"1 *"_s);
    QVERIFY(window()->recomputeAction->isEnabled());
    window()->recomputeAction->trigger();
    QCOMPARE(model()->changedCount(), 0);
    QCOMPARE(model()->statement().at(1).calculation.results[1].text, u"3540,78"_s);
    QCOMPARE(model()->data(model()->index(0, StatementModel::Number)).toString(), u"1"_s);
    window()->undoAction->trigger(); // one step brings the file's numbers back
    QCOMPARE(model()->changedCount(), 2);
    QCOMPARE(model()->statement().at(1).calculation.results[1].text, u"3586,6"_s);
    QCOMPARE(readFile(u"data/old.kladomer"_s), bytes); // the file itself untouched
}

void TestJobs::recoveryCopyFollowsTheChanges()
{
    RecoveryCopy &copy = m_window->recoveryCopy();
    QVERIFY(!QFileInfo::exists(recoveryFolder())); // nothing before the first change
    QVERIFY(copy.path().startsWith(m_dir->filePath(u"state/kladomer/recovery-"_s)));
    fillWithTheJob();
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(copy.path()), TForm1::kRecoveryDelay + 3000);
    QCOMPARE(int(readJobFile(readFile(copy.path())).positions.size()), 6);
    // This program's own copy is never offered, not even to another start.
    QVERIFY(orphanedCopies().empty());
    // Saved: the copy goes.
    answerFileDialog(this, u"data/job.kladomer"_s);
    QVERIFY(window()->saveJob());
    QTRY_VERIFY(!QFile::exists(copy.path()));
}

void TestJobs::orphanedCopyOffered_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("Восстановить") << u"restore"_s;
    QTest::newRow("Удалить") << u"delete"_s;
    QTest::newRow("Позже") << u"later"_s;
}

void TestJobs::orphanedCopyOffered()
{
    QFETCH(QString, button);
    // A copy left by a program that is gone: a recovery copy with no lock, of a saved job.
    Statement job = statementJob();
    saveJobFile(u"data/job.kladomer"_s, job, QDateTime(QDate(2026, 12, 10), QTime(17, 0)));
    const QByteArray original = readFile(u"data/job.kladomer"_s);
    job.insert(job.size(), job.at(0)); // changed after its save
    QVERIFY(QDir().mkpath(recoveryFolder()));
    const QString orphan = recoveryFolder() + u"/recovery-999999-ab.kladomer"_s;
    writeBytes(orphan,
        jobFileBytes(job, QDateTime(QDate(2026, 12, 10), QTime(18, 45)),
            QFileInfo(u"data/job.kladomer"_s).absoluteFilePath()));
    QStringList rows;
    m_window->askToRecover = [&](RecoveryDialog &dialog) {
        QTreeWidgetItem *item = dialog.list->topLevelItem(0);
        rows << item->text(0) << item->text(1) << item->text(2);
        if (button == u"delete") {
            QTest::mouseClick(dialog.deleteButton, Qt::LeftButton);
            return dialog.result();
        }
        return int(button == u"restore" ? QDialog::Accepted : QDialog::Rejected);
    };
    m_window->offerRecovery();
    QCOMPARE(rows, (QStringList { u"job.kladomer"_s, u"10.12.2026 18:45"_s, u"7"_s }));
    QCOMPARE(readFile(u"data/job.kladomer"_s), original); // the job's file untouched
    if (button == u"restore") {
        QCOMPARE(model()->rowCount(), 7);
        QVERIFY(model()->hasUnsavedChanges()); // restored, not saved
        QCOMPARE(model()->jobPath(), QFileInfo(u"data/job.kladomer"_s).absoluteFilePath());
        QVERIFY(!QFile::exists(orphan));
        QVERIFY(window()->isVisible());
    } else {
        QCOMPARE(model()->rowCount(), 0);
        QCOMPARE(QFile::exists(orphan), button == u"later");
    }
}

void TestJobs::stopWhileTheQuestionIsOpen()
{
    // SIGTERM arrives while «Сохранить ведомость?» waits for an answer: the copy and the history
    // are saved, the question goes, the program ends, no user's file is written.
    ShutdownGuard guard(*m_window);
    fillWithTheJob();
    bool asked = false;
    QTimer::singleShot(0, this, [&asked] {
        QTRY_VERIFY(qobject_cast<QMessageBox *>(QApplication::activeModalWidget()));
        asked = true;
        ::raise(SIGTERM);
    });
    QVERIFY(!m_window->close()); // the user's close, cut short by the signal
    QVERIFY(asked);
    QTRY_VERIFY(!m_window->isVisible());
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(readFile(u"data/history.txt"_s)
                .contains(toWindows1251(u"Текущая история расчетов сохранена"_s)));
    QCOMPARE(int(readJobFile(readFile(m_window->recoveryCopy().path())).positions.size()), 6);
    QCOMPARE(QDir(u"data"_s).entryList(QDir::Files), QStringList { u"history.txt"_s });
    QVERIFY(m_errors->messages.isEmpty());
}

void TestJobs::stopSavesTheHistoryBeforeAnyBox()
{
    // The job's own file cannot be written (a folder took its name), the state folder cannot
    // be made (a plain file stands in its way) and the fallback beside the history is taken by
    // a folder of the copy's name: the stop saves the history first, and only then tells what
    // it could not save.
    fillWithTheJob();
    answerFileDialog(this, u"data/job.kladomer"_s);
    QVERIFY(window()->saveJob());
    model()->duplicatePosition(0);
    QVERIFY(QFile::remove(u"data/job.kladomer"_s));
    QVERIFY(QDir().mkdir(u"data/job.kladomer"_s));
    writeBytes(m_dir->filePath(u"state"_s), "a file, not a folder");
    QVERIFY(QDir().mkdir(u"data/"_s + QFileInfo(m_window->recoveryCopy().path()).fileName()));
    QStringList seenWithHistory;
    setErrorSink([&seenWithHistory](const QString &text) {
        seenWithHistory << text + (QFile::exists(u"data/history.txt"_s) ? u" +"_s : u" -"_s);
    });
    m_window->closeFromOutside();
    QCOMPARE(seenWithHistory,
        QStringList { u"Не удалось сохранить копию ведомости для восстановления. +"_s });
    QTRY_VERIFY(!m_window->isVisible());
    QVERIFY(QFileInfo(u"data/job.kladomer"_s).isDir());
}

void TestJobs::killedAfterAChangeRestoredExactly()
{
    // The program is killed (SIGKILL) a while after a change; the next start offers the job and
    // restores it bit for bit. The killed program is this test run again as a child process.
    if (qEnvironmentVariableIsSet("KLADOMER_KILLED_CHILD")) {
        fillWithTheJob();
        model()->changeName(2, u"Фундаменты, ось Б"_s);
        QTRY_VERIFY_WITH_TIMEOUT(
            QFile::exists(m_window->recoveryCopy().path()), TForm1::kRecoveryDelay + 5000);
        QTest::qWait(200); // the name's change is in the same copy
        ::raise(SIGKILL);
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"KLADOMER_KILLED_CHILD"_s, u"1"_s);
    env.insert(u"KLADOMER_TEST_STATE_HOME"_s, m_dir->filePath(u"state"_s));
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    child.setProcessEnvironment(env);
    child.start(
        QCoreApplication::applicationFilePath(), { u"killedAfterAChangeRestoredExactly"_s });
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    int offered = 0;
    m_window->askToRecover = [&offered](RecoveryDialog &dialog) {
        offered = dialog.list->topLevelItemCount();
        return int(QDialog::Accepted);
    };
    m_window->offerRecovery();
    QCOMPARE(offered, 1);
    StatementModel expected;
    const Statement job = statementJob();
    for (int i = 0; i < job.size(); ++i)
        expected.addPosition(job.at(i).calculation);
    expected.changeName(2, u"Фундаменты, ось Б"_s);
    // The same positions, names, counts, inputs and stored doubles: the same file bytes.
    QCOMPARE(jobFileBytes(model()->statement(), QDateTime()),
        jobFileBytes(expected.statement(), QDateTime()));
    QVERIFY(model()->hasUnsavedChanges());
}

void TestJobs::twoProgramsKeepTheirOwnCopies()
{
    // A second window in this process stands for a second program: each keeps its own copy,
    // locked, and neither is offered while its program lives.
    TForm1 second;
    fillWithTheJob();
    second.statement()->addPosition(statementJob().at(3).calculation);
    m_window->writeRecoveryNow();
    second.writeRecoveryNow();
    QVERIFY(m_window->recoveryCopy().path() != second.recoveryCopy().path());
    QCOMPARE(int(readJobFile(readFile(m_window->recoveryCopy().path())).positions.size()), 6);
    QCOMPARE(int(readJobFile(readFile(second.recoveryCopy().path())).positions.size()), 1);
    QVERIFY(orphanedCopies().empty());
}

void TestJobs::twoProgramsOneLock()
{
    // The first program has the job open; the second is told who has it and may open a copy,
    // which is a new job of its own.
    fillWithTheJob();
    answerFileDialog(this, u"data/job.kladomer"_s);
    QVERIFY(window()->saveJob());
    const QString lock = JobLock::lockPathOf(QFileInfo(u"data/job.kladomer"_s).absoluteFilePath());
    QVERIFY(QFile::exists(lock));
    QVERIFY(QString::fromUtf8(readFile(lock))
                .contains(QString::number(QCoreApplication::applicationPid())));

    TForm1 second;
    second.show();
    second.StatementClick();
    StatementWindow *other = second.statementWindow();
    QStringList told;
    bool openCopy = false;
    other->askToOpenCopy = [&](const QString &file, const QString &owner) {
        told << file << owner.left(owner.indexOf(u" с "_s));
        return openCopy;
    };
    other->openJobFile(u"data/job.kladomer"_s);
    QCOMPARE(told.size(), 2);
    QCOMPARE(told[0], u"job.kladomer"_s);
    QVERIFY2(told[1].startsWith(u"пользователь "_s), qPrintable(told[1]));
    QCOMPARE(second.statement()->rowCount(), 0); // declined: nothing opened
    openCopy = true;
    other->openJobFile(u"data/job.kladomer"_s);
    QCOMPARE(second.statement()->rowCount(), 6);
    QVERIFY(second.statement()->jobPath().isEmpty()); // a copy: a new job
    QVERIFY(second.statement()->hasUnsavedChanges());
    // Saving the copy over the first program's job is refused.
    answerFileDialog(this, u"data/job.kladomer"_s, nullptr, true);
    QVERIFY(!other->saveJobAs());
    QCOMPARE(m_errors->messages.size(), 1);
    QVERIFY(
        m_errors->messages[0].startsWith(u"Ведомость «job.kladomer» открыта в другой программе"_s));
    // A new job lets the file go.
    window()->newJob();
    QVERIFY(!QFile::exists(lock));
}

void TestJobs::lockOfAGoneProcessTakenOver()
{
    saveJobFile(u"data/job.kladomer"_s, statementJob(), QDateTime::currentDateTime());
    const QString lock = JobLock::lockPathOf(QFileInfo(u"data/job.kladomer"_s).absoluteFilePath());
    const pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    waitpid(gone, nullptr, 0);
    writeBytes(lock,
        (u"someone,"_s + QSysInfo::machineHostName() + u',' + QString::number(gone)
            + u",2026-12-10T08:00:00\n"_s)
            .toUtf8());
    int asked = 0;
    window()->askToOpenCopy = [&asked](const QString &, const QString &) { return ++asked, true; };
    window()->openJobFile(u"data/job.kladomer"_s);
    QCOMPARE(asked, 0);
    QCOMPARE(model()->jobPath(), QFileInfo(u"data/job.kladomer"_s).absoluteFilePath());
    QVERIFY(QString::fromUtf8(readFile(lock))
                .contains(QString::number(QCoreApplication::applicationPid())));
    // A lock from another computer is never taken over.
    window()->newJob();
    writeBytes(lock, "someone,another-host,1,2026-12-10T08:00:00\n");
    window()->openJobFile(u"data/job.kladomer"_s);
    QCOMPARE(asked, 1);
    QVERIFY(model()->jobPath().isEmpty());
}

void TestJobs::saveOverAFileChangedElsewhereAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("ours"); // the job's file holds this program's positions after
    QTest::newRow("Отмена") << int(StatementWindow::Answer::Cancel) << false;
    QTest::newRow("Перезаписать") << int(StatementWindow::Answer::Overwrite) << true;
    QTest::newRow("Сохранить как…") << int(StatementWindow::Answer::SaveAs) << false;
}

void TestJobs::saveOverAFileChangedElsewhereAsks()
{
    QFETCH(int, answer);
    QFETCH(bool, ours);
    fillWithTheJob();
    answerFileDialog(this, u"data/job.kladomer"_s);
    QVERIFY(window()->saveJob());
    model()->duplicatePosition(0);
    // A colleague's program puts its own version in place.
    Statement theirs;
    theirs.insert(0, statementJob().at(3));
    saveJobFile(u"data/job.kladomer"_s, theirs, QDateTime::currentDateTime());
    const QByteArray theirBytes = readFile(u"data/job.kladomer"_s);
    QStringList asked;
    window()->askAboutChangedFile = [&](const QString &file, const QString &what) {
        asked << file << what;
        return StatementWindow::Answer(answer);
    };
    m_window->StatementClick();
    QTRY_COMPARE(QApplication::activeWindow(), window());
    if (answer == int(StatementWindow::Answer::SaveAs))
        answerFileDialog(this, u"data/mine.kladomer"_s);
    QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked[0], u"job.kladomer"_s);
    QVERIFY2(asked[1].contains(u"изменен другой программой"_s), qPrintable(asked[1]));
    QCOMPARE(readFile(u"data/job.kladomer"_s) == theirBytes, !ours);
    if (ours)
        QCOMPARE(int(readJobFile(readFile(u"data/job.kladomer"_s)).positions.size()), 7);
    QCOMPARE(model()->hasUnsavedChanges(), answer == int(StatementWindow::Answer::Cancel));
    if (answer == int(StatementWindow::Answer::SaveAs))
        QCOMPARE(int(readJobFile(readFile(u"data/mine.kladomer"_s)).positions.size()), 7);
    // Closing with «Да» asks the same question.
    if (answer == int(StatementWindow::Answer::Cancel)) {
        m_window->askToSaveStatement = [] { return int(QMessageBox::Yes); };
        QVERIFY(!m_window->close());
        QCOMPARE(asked.size(), 4);
        QCOMPARE(readFile(u"data/job.kladomer"_s), theirBytes);
    }
}

void TestJobs::saveWhoseLockIsNoLongerOursAsks()
{
    // Another computer of the same host name took the lock over: the save asks, naming it.
    fillWithTheJob();
    answerFileDialog(this, u"data/job.kladomer"_s);
    QVERIFY(window()->saveJob());
    model()->duplicatePosition(0);
    const QString lock = JobLock::lockPathOf(QFileInfo(u"data/job.kladomer"_s).absoluteFilePath());
    writeBytes(lock,
        (u"petrov,"_s + QSysInfo::machineHostName() + u',' + QString::number(::getpid())
            + u",2026-12-10T08:00:00+03:00,0123456789abcdef0123,beef,Петр Петров\n"_s)
            .toUtf8());
    const QByteArray before = readFile(u"data/job.kladomer"_s);
    QString told;
    window()->askAboutChangedFile = [&told](const QString &, const QString &what) {
        told = what;
        return StatementWindow::Answer::Cancel;
    };
    QVERIFY(!window()->saveJob());
    QVERIFY2(
        told.contains(u"пользователь petrov (Петр Петров) на компьютере "_s), qPrintable(told));
    QCOMPARE(readFile(u"data/job.kladomer"_s), before);
    QVERIFY(model()->hasUnsavedChanges());
}

void TestJobs::saveToAFolderThatWentAwayKeepsTheJob()
{
    // The share is unmounted: its mount point is an empty local folder. Nothing is written there,
    // the job stays unsaved and its recovery copy stays.
    QVERIFY(QDir().mkdir(u"share"_s));
    fillWithTheJob();
    answerFileDialog(this, u"share/job.kladomer"_s);
    QVERIFY(window()->saveJob());
    model()->duplicatePosition(0);
    m_window->writeRecoveryNow();
    QVERIFY(QDir().rename(u"share"_s, u"share-away"_s));
    QVERIFY(QDir().mkdir(u"share"_s));
    int asked = 0;
    window()->askAboutGoneFolder = [&asked](const QString &) {
        ++asked;
        return StatementWindow::Answer::Cancel;
    };
    QVERIFY(!window()->saveJob());
    QCOMPARE(asked, 1);
    QVERIFY(QDir(u"share"_s).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    QVERIFY(model()->hasUnsavedChanges());
    QVERIFY(window()->isWindowModified());
    QVERIFY(QFile::exists(m_window->recoveryCopy().path()));
}

void TestJobs::jobWithoutALockToldOnce()
{
    // No lock can be made beside the job (a folder stands in its place): the user is told once,
    // the title says so, and a save still checks the file first.
    saveJobFile(u"data/job.kladomer"_s, statementJob(), QDateTime::currentDateTime());
    QVERIFY(
        QDir().mkdir(JobLock::lockPathOf(QFileInfo(u"data/job.kladomer"_s).absoluteFilePath())));
    QStringList warnings;
    window()->warn = [&warnings](const QString &message) { warnings << message; };
    window()->openJobFile(u"data/job.kladomer"_s);
    QCOMPARE(model()->rowCount(), 6);
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings[0].startsWith(u"Ведомость открыта без блокировки: другая программа может "
                                    u"изменить ее одновременно"_s),
        qPrintable(warnings[0]));
    QCOMPARE(window()->windowTitle(), u"job.kladomer (без блокировки)[*] — Ведомость материалов"_s);
    QVERIFY(window()->jobStatusLabel->text().startsWith(u"Ведомость открыта без блокировки"_s));
    model()->duplicatePosition(0);
    QVERIFY(window()->saveJob());
    QCOMPARE(warnings.size(), 1);
    int asked = 0;
    window()->askAboutChangedFile = [&asked](const QString &, const QString &) {
        ++asked;
        return StatementWindow::Answer::Cancel;
    };
    saveJobFile(u"data/job.kladomer"_s, statementJob(), QDateTime::currentDateTime());
    model()->duplicatePosition(0);
    QVERIFY(!window()->saveJob());
    QCOMPARE(asked, 1);
}

void TestJobs::brokenLockTakenOverByTheUsersWord()
{
    saveJobFile(u"data/job.kladomer"_s, statementJob(), QDateTime::currentDateTime());
    const QString lock = JobLock::lockPathOf(QFileInfo(u"data/job.kladomer"_s).absoluteFilePath());
    writeBytes(lock, ""); // cut off by a power loss
    QStringList found;
    int copies = 0;
    window()->askToOpenCopy
        = [&copies](const QString &, const QString &) { return ++copies, true; };
    window()->askAboutBrokenLock = [&found](const QString &file, const QString &what) {
        found << file << what;
        return found.size() == 2 ? StatementWindow::Answer::Cancel
                                 : StatementWindow::Answer::TakeOver;
    };
    window()->openJobFile(u"data/job.kladomer"_s);
    QCOMPARE(found, (QStringList { u"job.kladomer"_s, u"файл блокировки пуст"_s }));
    QCOMPARE(model()->rowCount(), 0); // cancelled: nothing opened
    window()->openJobFile(u"data/job.kladomer"_s);
    QCOMPARE(copies, 0);
    QCOMPARE(model()->rowCount(), 6);
    QCOMPARE(model()->jobPath(), QFileInfo(u"data/job.kladomer"_s).absoluteFilePath());
    QVERIFY(window()->jobLock().stillOurs());
}

void TestJobs::recoveryFailureToldOnceAndShown()
{
    // The state folder cannot be made and there is no data folder: told at the first failure,
    // once, and shown in the window while it lasts; the data folder then takes the copy.
    QVERIFY(QDir(u"data"_s).removeRecursively());
    writeBytes(m_dir->filePath(u"state"_s), "a file in the folder's place");
    m_window->StatementClick();
    fillWithTheJob();
    m_window->jobDocument().keepRecovery(model()->statement());
    QTRY_COMPARE(m_errors->messages.size(), 1);
    QVERIFY2(m_errors->messages[0].startsWith(
                 u"Не удалось сохранить копию ведомости для восстановления"_s),
        qPrintable(m_errors->messages[0]));
    QVERIFY(window()->jobStatusLabel->isVisible());
    model()->duplicatePosition(0);
    m_window->jobDocument().keepRecovery(model()->statement());
    QTest::qWait(300);
    QCOMPARE(m_errors->messages.size(), 1);
    QVERIFY(QDir().mkdir(u"data"_s));
    m_window->jobDocument().keepRecovery(model()->statement());
    QTRY_COMPARE(m_errors->messages.size(), 2);
    QVERIFY2(m_errors->messages[1].contains(u"записывается в папку"_s),
        qPrintable(m_errors->messages[1]));
    QVERIFY(QFile::exists(m_window->recoveryCopy().path()));
    QVERIFY(
        m_window->recoveryCopy().path().startsWith(QDir::current().absoluteFilePath(u"data/"_s)));
    QVERIFY(window()->jobStatusLabel->text().contains(u"записывается в папку"_s));
}

void TestJobs::specialFileRefusedAtOnce()
{
    // A named pipe given as a job (a double-click in the file manager): refused with its name,
    // the window never waits on it.
    QVERIFY(::mkfifo("data/pipe.kladomer", 0644) == 0);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!runGuarded([this] { window()->openJobFile(u"data/pipe.kladomer"_s); }));
    QVERIFY(clock.elapsed() < 5000);
    QCOMPARE(m_errors->messages,
        QStringList { u"Не удалось открыть ведомость «pipe.kladomer»: это не файл, а именованный "
                      u"канал."_s });
    QVERIFY(
        !QFile::exists(JobLock::lockPathOf(QFileInfo(u"data/pipe.kladomer"_s).absoluteFilePath())));
}

void TestJobs::twoWindowsOpenOneJobAtOnce()
{
    // Two programs open one job in the same moment: one has it, the other is told who before
    // anything else and never gets a silent copy.
    saveJobFile(u"data/job.kladomer"_s, statementJob(), QDateTime::currentDateTime());
    TForm1 second;
    StatementWindow *other = second.statementWindow();
    int told = 0;
    const auto decline = [&told](const QString &, const QString &owner) {
        told += owner.startsWith(u"пользователь "_s);
        return false;
    };
    window()->askToOpenCopy = decline;
    other->askToOpenCopy = decline;
    // The second program's lock appears between the first one's look and its take.
    JobLock racer;
    QVERIFY(racer.take(QFileInfo(u"data/job.kladomer"_s).absoluteFilePath()).taken
        == JobLock::Taken::Yes);
    window()->openJobFile(u"data/job.kladomer"_s);
    QCOMPARE(told, 1);
    QCOMPARE(model()->rowCount(), 0);
    QVERIFY(!model()->hasUnsavedChanges());
    racer.release();
    window()->openJobFile(u"data/job.kladomer"_s);
    other->openJobFile(u"data/job.kladomer"_s);
    QCOMPARE(told, 2);
    QCOMPARE(model()->rowCount(), 6);
    QCOMPARE(second.statement()->rowCount(), 0);
}

QTEST_MAIN(TestJobs)
#include "tst_jobs.moc"
