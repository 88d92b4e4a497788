// The Excel writer and reader and the print preview live in a module of their own
// (kladomer_export.so), loaded the first time one of them is used: libxlsxwriter (with its zip
// and crypto libraries) and Qt Print Support then cost the start-up nothing.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class PriceList;
class QWidget;
class Statement;
struct ConsumptionReport;
struct PriceImport;

// What the module offers. Errors come back as texts: no exception crosses the module's edge.
struct StatementExports {
    // The workbook's bytes, or an empty array with `error` set.
    QByteArray (*xlsx)(const Statement &statement, const QString &date, QString *error);
    // The print preview dialog over the statement, modal to `parent`.
    void (*preview)(QWidget *parent, const Statement &statement, const QString &date);
    // The price list as a workbook, or an empty array with `error` set.
    QByteArray (*priceListXlsx)(const PriceList &list, QString *error);
    // The price list read from a workbook; false with `error` set when it is none.
    bool (*priceListFromXlsx)(const QByteArray &bytes, PriceImport *result, QString *error);
    // A table of texts (the norm set's) as a workbook, or an empty array with `error` set.
    QByteArray (*normTableXlsx)(const QList<QStringList> &rows, QString *error);
    // The cell texts of a workbook's first sheet; false with `error` set when it is none.
    bool (*rowsFromXlsx)(const QByteArray &bytes, QList<QStringList> *rows, QString *error);
    // The report of consumption against norms as a workbook, or an empty array with `error` set.
    QByteArray (*reportXlsx)(const ConsumptionReport &report, QString *error);
    // The print preview dialog over the report, modal to `parent`.
    void (*reportPreview)(QWidget *parent, const ConsumptionReport &report);
};

// The module's entry point, looked up by name.
extern "C" const StatementExports *kladomerStatementExports();

// Loads the module once (beside the program, in the build tree or where it is installed);
// throws AppError when it cannot be loaded.
const StatementExports &statementExports();
