// Finding and loading the export module.
#include "export/export_module.h"

#include "base/app_error.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

using namespace Qt::StringLiterals;

const StatementExports &statementExports()
{
    // The table is looked up once; after a successful load, every later call returns the cached
    // pointer. A failed search caches nothing, so the next call searches again.
    static const StatementExports *exports = nullptr;
    if (exports)
        return *exports;
    const QString programDir = QCoreApplication::applicationDirPath();
    const QStringList folders
        = { programDir, programDir + u'/' + QStringLiteral(KLADOMER_INSTALLED_MODULE_DIR),
              QStringLiteral(KLADOMER_BUILD_MODULE_DIR) };
    QString reasons;
    // Folders are tried in this order, and the first file that exposes the entry point wins. A
    // folder without the file is skipped and adds no reason.
    for (const QString &folder : folders) {
        const QString path = folder + u"/kladomer_export.so"_s;
        if (!QFileInfo::exists(path))
            continue;
        // QLibrary does not unload on destruction, so the table stays valid after this object goes
        // out of scope.
        QLibrary module(path);
        using Entry = const StatementExports *(*)();
        if (auto entry = reinterpret_cast<Entry>(module.resolve("kladomerStatementExports"))) {
            exports = entry();
            return *exports;
        }
        // The load errors of files that exist but fail are appended to the thrown message.
        reasons += u' ' + module.errorString();
    }
    throw AppError(u"Не найден модуль экспорта ведомости kladomer_export.so"_s + reasons);
}
