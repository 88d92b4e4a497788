// The window of the norm table.
#include "norm_windows/norms_window.h"

#include "calc/calculator.h"
#include "calc/materials.h"
#include "calc/norms.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include <map>

using namespace Qt::StringLiterals;

namespace {
QStandardItem *cell(const QString &text)
{
    auto *item = new QStandardItem(text);
    item->setEditable(false);
    return item;
}
} // namespace

NormsWindow::NormsWindow(const NormSet &norms, QWidget *parent)
    : QDialog(parent)
    , m_model(new QStandardItemModel(this))
{
    setObjectName(u"normsWindow"_s);
    setWindowTitle(u"Нормы расхода"_s);
    setLabel = new QLabel(u"Набор норм: встроенный"_s);
    setLabel->setObjectName(u"setLabel"_s);
    m_model->setHorizontalHeaderLabels({ u"Работа, материал"_s, u"Норма"_s, u"Ед. изм."_s,
        u"На единицу работ"_s, u"Источник"_s, u"Статус"_s });
    // Work by work in the registry's order, choice by choice, figure by figure.
    for (const Calculator *calculator : calculators()) {
        QStandardItem *work = cell(QString::fromUtf16(calculator->work));
        std::map<int, QStandardItem *> choices;
        for (const NormRecord &r : norms.records()) {
            if (r.calculator != std::string_view(calculator->id))
                continue;
            QStandardItem *&choice = choices[r.choice];
            if (!choice) {
                choice = cell(r.choice < 0
                        ? u"Все виды работ"_s
                        : QString::fromUtf16(calculator->choices[std::size_t(r.choice)].item));
                work->appendRow(choice);
            }
            QStandardItem *source = cell(r.source);
            source->setToolTip(source->text()); // a long title is cut in its column
            choice->appendRow({ cell(normName(r.key)), cell(r.figure), cell(normUnit(r.key)),
                cell(r.measure), source, cell(normStatusText(r.status)) });
        }
        m_model->appendRow(work);
    }
    normsTree = new QTreeView;
    normsTree->setObjectName(u"normsTree"_s);
    normsTree->setAccessibleName(u"Нормы расхода"_s);
    normsTree->setModel(m_model);
    normsTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    normsTree->setAlternatingRowColors(true);
    normsTree->expandAll();
    for (int c = Name; c < Source; ++c)
        normsTree->resizeColumnToContents(c);
    normsTree->header()->setStretchLastSection(false);
    normsTree->header()->setSectionResizeMode(Source, QHeaderView::Stretch);
    normsTree->setCurrentIndex(m_model->index(0, 0));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->button(QDialogButtonBox::Close)->setText(u"Закрыть"_s);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(setLabel);
    layout->addWidget(normsTree);
    layout->addWidget(buttons);
    resize(1000, 560);
}

void showNormsWindow(QWidget *owner)
{
    auto *window = owner->findChild<NormsWindow *>(QString(), Qt::FindDirectChildrenOnly);
    if (!window) {
        window = new NormsWindow(NormSet::builtIn(), owner);
        window->setWindowFlag(Qt::Window);
    }
    window->show();
    window->raise();
    window->activateWindow();
    window->normsTree->setFocus();
}
