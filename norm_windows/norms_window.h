// «Нормы расхода»: every work, its choices and each figure the calculations take, with what it
// is given for, where it comes from and its status. Read-only: the built-in set.
#pragma once

#include <QDialog>

class NormSet;
class QLabel;
class QStandardItemModel;
class QTreeView;

class NormsWindow : public QDialog {
    Q_OBJECT
public:
    enum Column { Name, Figure, Unit, Measure, Source, Status };

    explicit NormsWindow(const NormSet &norms, QWidget *parent = nullptr);

    QTreeView *normsTree = nullptr;
    QLabel *setLabel = nullptr; // which set it shows

private:
    QStandardItemModel *m_model = nullptr;
};

// Shows the window of the built-in set over `owner`, one per owner: a second call brings the
// same window forward.
void showNormsWindow(QWidget *owner);
