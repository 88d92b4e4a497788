// Independent readers of the files the statement writes: a program run with its output, and
// LibreOffice Calc opening a CSV under Russian settings the way a user's spreadsheet does.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QUrl>

// Runs a reader program; its standard output, or "<failed>" and what it said.
inline QString runReader(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("<failed> ") + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A file of a test's own making, written whole.
inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

#ifdef KLADOMER_SOFFICE
// Opens the CSV in LibreOffice Calc headless (";" between fields, UTF-8, Russian settings,
// formulas evaluated as Calc does by default) and saves what it read as an .xlsx in `folder`;
// returns the workbook's path, or an empty text when Calc failed. Calc's profile lives in the
// folder, so parallel runs do not meet.
inline QString openCsvInCalc(const QString &csv, const QString &folder)
{
    const QString profile = QUrl::fromLocalFile(folder + QStringLiteral("/profile")).toString();
    const QString out = runReader(QStringLiteral(KLADOMER_SOFFICE),
        { QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
            QStringLiteral("--convert-to"), QStringLiteral("xlsx"),
            QStringLiteral("--infilter=CSV:59,34,76,1,,1049"), QStringLiteral("--outdir"), folder,
            csv });
    const QString xlsx
        = folder + u'/' + QFileInfo(csv).completeBaseName() + QStringLiteral(".xlsx");
    return out.startsWith(QStringLiteral("<failed>")) || !QFile::exists(xlsx) ? QString() : xlsx;
}
#endif
