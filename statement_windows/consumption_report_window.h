// «Отчет о расходе по нормам»: the job's report of material consumption against norms, kept up
// to date with the statement. The actual consumption is typed in the totals (kept in the job,
// one undo step each, a text that is no number not below zero refused with a word); the report
// is exported to a workbook or PDF and printed.
#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QTableView;
class QTableWidget;
class StatementModel;

class ConsumptionReportWindow : public QDialog {
    Q_OBJECT
public:
    ConsumptionReportWindow(
        StatementModel *model, std::function<QString()> date, QWidget *parent = nullptr);

    enum class Format { Excel, Pdf };
    // Writes the report to the path atomically; throws AppError on failure.
    void exportTo(Format format, const QString &path);
    void exportWithDialog(Format format);
    void print();
    // Shows the report as the statement has it now; the totals only unless `positions`.
    void refresh(bool positions = true);

    QTableView *positionsTable; // a row per position and material
    QTableWidget *totalsTable;
    QLabel *errorLabel;
    QPushButton *excelButton, *pdfButton, *printButton;

private:
    void takeTyped(int row, int column);

    StatementModel *m_model;
    std::function<QString()> m_date;
    std::vector<int> m_materials; // of the totals' rows
    bool m_filling = false;
};
