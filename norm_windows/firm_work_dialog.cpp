// The dialog of one firm's work.
#include "norm_windows/firm_work_dialog.h"

#include "calc/materials.h"
#include "calc/norm_table.h"
#include "dialogs/questions.h"
#include "navigation/section_nodes.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// These statuses, in this order, are the entries of every row's status box.
const NormStatus kStatuses[]
    = { NormStatus::ByNorm, NormStatus::WorkingFigure, NormStatus::ChangedByFirm };

QString cellText(const QTableWidget *table, int row, int column)
{
    // The material and status columns hold combo boxes, so their text is read from the widget.
    // Other cells are read from their item, and a cell without an item reads as empty.
    if (auto *box = qobject_cast<QComboBox *>(table->cellWidget(row, column)))
        return box->currentText();
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QString();
}
} // namespace

QString freeFirmWorkId(const std::vector<FirmWork> &works, const QString &stem)
{
    // Tries stem-1, stem-2 and so on until no work has that id. With ids "w-1" and "w-2" and the
    // stem "w", the result is "w-3". The list is finite, so the loop ends.
    for (int n = 1;; ++n) {
        const QString id = stem + u'-' + QString::number(n);
        if (std::none_of(works.begin(), works.end(), [&](const FirmWork &w) { return w.id == id; }))
            return id;
    }
}

FirmWorkDialog::FirmWorkDialog(const FirmWork &work, std::vector<FirmWork> others, QWidget *parent)
    : QDialog(parent)
    , m_others(std::move(others))
    , m_work(work)
{
    setObjectName(u"firmWorkDialog"_s);
    setWindowTitle(u"Работа предприятия"_s);
    nameEdit = new QLineEdit(work.name);
    nameEdit->setObjectName(u"workNameEdit"_s);
    nameEdit->setPlaceholderText(u"Штукатурка стен цементно-песчаным раствором 20 мм"_s);
    idEdit = new QLineEdit(work.id);
    idEdit->setObjectName(u"workIdEdit"_s);
    idEdit->setToolTip(u"Код хранится в файлах ведомостей: латинские буквы, цифры, «_» и «-»"_s);
    branchBox = new QComboBox;
    branchBox->setObjectName(u"workBranchBox"_s);
    branchBox->setEditable(true);
    // The branch list is the default branch, then the text of each top-level section node, then
    // any other work's branch not yet listed. The box is editable, so a new branch can be typed.
    QStringList branches { QString::fromUtf16(kFirmWorkBranch) };
    for (const SectionNode &n : kSectionNodes)
        if (n.parent < 0 && n.page == Page::Section)
            branches << QString::fromUtf16(n.text);
    for (const FirmWork &w : m_others)
        if (!w.branch.isEmpty() && !branches.contains(w.branch))
            branches << w.branch;
    branchBox->addItems(branches);
    // A work without a branch shows the first entry, which is the default branch.
    branchBox->setCurrentText(work.branch.isEmpty() ? branches.front() : work.branch);
    workUnitEdit = new QLineEdit(work.workUnit);
    workUnitEdit->setObjectName(u"workUnitEdit"_s);
    workUnitEdit->setPlaceholderText(u"м2"_s);
    // A work without a measure starts at "1".
    measureEdit = new QLineEdit(work.measure.isEmpty() ? u"1"_s : work.measure);
    measureEdit->setObjectName(u"workMeasureEdit"_s);
    measureEdit->setMaximumWidth(120);
    workUnitEdit->setMaximumWidth(120);
    auto *measureRow = new QHBoxLayout;
    measureRow->addWidget(new QLabel(u"нормы даны на"_s));
    measureRow->addWidget(measureEdit);
    auto *unitLabel = new QLabel(u"&единиц работ:"_s);
    unitLabel->setBuddy(workUnitEdit);
    measureRow->addWidget(unitLabel);
    measureRow->addWidget(workUnitEdit);
    measureRow->addStretch(1);

    auto *form = new QFormLayout;
    form->addRow(u"&Название:"_s, nameEdit);
    form->addRow(u"&Код:"_s, idEdit);
    form->addRow(u"&Ветвь дерева:"_s, branchBox);
    auto *measureLabel = new QLabel(u"&Измеритель:"_s);
    measureLabel->setBuddy(measureEdit);
    form->addRow(measureLabel, measureRow);

    auto *sizes = new QGroupBox(u"Объем работ вводится как произведение размеров"_s);
    auto *grid = new QGridLayout(sizes);
    grid->addWidget(new QLabel(u"Название размера"_s), 0, 1);
    grid->addWidget(new QLabel(u"Единица"_s), 0, 2);
    // One row per possible dimension. Rows beyond the work's own dimensions start empty.
    for (int d = 0; d < kMaxFirmWorkDimensions; ++d) {
        const bool given = d < int(work.dimensions.size());
        dimensionEdits[d]
            = new QLineEdit(given ? work.dimensions[std::size_t(d)].caption : QString());
        dimensionEdits[d]->setObjectName(u"dimensionEdit%1"_s.arg(d + 1));
        dimensionEdits[d]->setAccessibleName(u"Размер %1: название"_s.arg(d + 1));
        dimensionUnitEdits[d]
            = new QLineEdit(given ? work.dimensions[std::size_t(d)].unit : QString());
        dimensionUnitEdits[d]->setObjectName(u"dimensionUnitEdit%1"_s.arg(d + 1));
        dimensionUnitEdits[d]->setAccessibleName(u"Размер %1: единица"_s.arg(d + 1));
        dimensionUnitEdits[d]->setMaximumWidth(80);
        auto *label = new QLabel(u"Размер &%1"_s.arg(d + 1));
        label->setBuddy(dimensionEdits[d]);
        grid->addWidget(label, d + 1, 0);
        grid->addWidget(dimensionEdits[d], d + 1, 1);
        grid->addWidget(dimensionUnitEdits[d], d + 1, 2);
    }
    // The placeholder appears only on a work with no dimensions, so an existing work's empty rows
    // stay blank.
    if (work.dimensions.empty())
        dimensionEdits[0]->setPlaceholderText(u"Площадь стен"_s);
    openingsSpin = new QSpinBox;
    openingsSpin->setObjectName(u"openingsSpin"_s);
    // The range is set before the value, so the work's openings count is shown within
    // 0..kMaxFirmWorkOpenings.
    openingsSpin->setRange(0, kMaxFirmWorkOpenings);
    openingsSpin->setValue(work.openings);
    auto *openingsLabel = new QLabel(u"Вычесть &проемы (длина × высота), штук:"_s);
    openingsLabel->setBuddy(openingsSpin);
    // The openings row goes below the last dimension row and spans the caption and name columns.
    grid->addWidget(openingsLabel, kMaxFirmWorkDimensions + 1, 0, 1, 2);
    grid->addWidget(openingsSpin, kMaxFirmWorkDimensions + 1, 2);

    resourcesTable = new QTableWidget(0, ColumnCount);
    resourcesTable->setObjectName(u"resourcesTable"_s);
    resourcesTable->setAccessibleName(u"Материалы работы"_s);
    resourcesTable->setHorizontalHeaderLabels(
        { u"Материал"_s, u"Единица"_s, u"Норма на измеритель"_s, u"Источник"_s, u"Статус"_s,
            u"Запас, %"_s, u"Упаковка"_s, u"Знаков"_s });
    QHeaderView *header = resourcesTable->horizontalHeader();
    // The material column takes the spare width. Every other column is fitted to a sample text
    // plus 24 pixels.
    header->setSectionResizeMode(MaterialColumn, QHeaderView::Stretch);
    const QFontMetrics metrics = resourcesTable->fontMetrics();
    const auto fit = [&](int column, const QString &widest) {
        header->resizeSection(column, metrics.horizontalAdvance(widest) + 24);
    };
    fit(UnitColumn, u"Единица"_s);
    fit(FigureColumn, u"Норма на измеритель"_s);
    fit(SourceColumn, u"ГЭСН 15-02-016-03 …"_s);
    // Three blanks are added past the longest status text so it is not cut off in the column.
    fit(StatusColumn, u"изменено предприятием"_s + u"   "_s);
    fit(ReserveColumn, u"Запас, %"_s);
    fit(PackColumn, u"Упаковка"_s);
    fit(DigitsColumn, u"Знаков"_s);
    resourcesTable->setWordWrap(false);
    resourcesTable->setMinimumHeight(150);
    for (const FirmResource &r : work.resources)
        addResourceRow(r);
    auto *addButton = new QPushButton(u"&Добавить материал"_s);
    addButton->setObjectName(u"addResourceButton"_s);
    connect(addButton, &QPushButton::clicked, this, [this] {
        // A new row starts with no source, as kNoSource, and takes the focus in its material cell
        // for typing.
        FirmResource r;
        r.source = QString::fromUtf16(kNoSource);
        addResourceRow(r);
        resourcesTable->setCurrentCell(resourcesTable->rowCount() - 1, MaterialColumn);
        resourcesTable->setFocus();
    });
    auto *removeButton = new QPushButton(u"&Убрать материал"_s);
    removeButton->setObjectName(u"removeResourceButton"_s);
    connect(removeButton, &QPushButton::clicked, this, [this] { removeCurrentResource(); });
    auto *resourceButtons = new QHBoxLayout;
    resourceButtons->addWidget(addButton);
    resourceButtons->addWidget(removeButton);
    resourceButtons->addStretch(1);
    auto *resourcesLabel
        = new QLabel(u"&Материалы: выберите из списка или впишите новый материал с его единицей"_s);
    resourcesLabel->setBuddy(resourcesTable);

    errorLabel = makeErrorLabel(u"workErrorLabel"_s);
    errorLabel->hide();
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(sizes);
    layout->addWidget(resourcesLabel);
    layout->addWidget(resourcesTable, 1);
    layout->addLayout(resourceButtons);
    layout->addWidget(errorLabel);
    layout->addWidget(buttons);
    resize(1060, 600);
}

void FirmWorkDialog::addResourceRow(const FirmResource &r)
{
    const int row = resourcesTable->rowCount();
    resourcesTable->insertRow(row);
    auto *material = new QComboBox;
    material->setEditable(true);
    material->setAccessibleName(u"Материал %1"_s.arg(row + 1));
    // Only materials that are not the firm's own are offered. Each item keeps the material's key
    // as data, which typedWork reads back.
    for (const Material &m : materials())
        if (!isOwnMaterial(m))
            material->addItem(QString::fromUtf16(m.name), QString::fromUtf16(m.key));
    // A row already naming a new material shows that name. Otherwise the stored key is looked up
    // and its table name shown. The index is reset first, so the editable box shows only the text
    // given.
    const Material *known = r.newMaterial.isEmpty() ? findMaterial(r.material) : nullptr;
    material->setCurrentIndex(-1);
    material->setCurrentText(known ? QString::fromUtf16(known->name) : r.newMaterial);
    resourcesTable->setCellWidget(row, MaterialColumn, material);
    resourcesTable->setItem(row, UnitColumn, new QTableWidgetItem(r.unit));
    // A material of the table brings its unit.
    connect(material, &QComboBox::currentTextChanged, this, [this, material](const QString &text) {
        for (int row = 0; row < resourcesTable->rowCount(); ++row)
            if (resourcesTable->cellWidget(row, MaterialColumn) == material)
                for (const Material &m : materials())
                    if (!isOwnMaterial(m) && text == QStringView(m.name))
                        resourcesTable->item(row, UnitColumn)->setText(QString::fromUtf16(m.unit));
    });
    resourcesTable->setItem(row, FigureColumn, new QTableWidgetItem(r.figure));
    resourcesTable->setItem(row, SourceColumn, new QTableWidgetItem(r.source));
    auto *status = new QComboBox;
    status->setAccessibleName(u"Статус нормы %1"_s.arg(row + 1));
    for (const NormStatus s : kStatuses)
        status->addItem(normStatusText(s));
    // The status box is set by its text, so the status must be one of the three listed.
    status->setCurrentText(normStatusText(r.status));
    resourcesTable->setCellWidget(row, StatusColumn, status);
    resourcesTable->setItem(row, ReserveColumn, new QTableWidgetItem(r.reserve));
    resourcesTable->setItem(row, PackColumn,
        new QTableWidgetItem(r.packUnits == 0 ? QString() : QString::number(r.packUnits)));
    resourcesTable->setItem(row, DigitsColumn, new QTableWidgetItem(QString::number(r.digits)));
}

void FirmWorkDialog::removeCurrentResource()
{
    // currentRow is -1 when no row is current, and then nothing is removed.
    const int row = resourcesTable->currentRow();
    if (row >= 0)
        resourcesTable->removeRow(row);
}

FirmWork FirmWorkDialog::typedWork() const
{
    FirmWork w;
    w.id = idEdit->text().trimmed();
    w.name = nameEdit->text().trimmed();
    w.branch = branchBox->currentText().trimmed();
    w.workUnit = workUnitEdit->text().trimmed();
    w.measure = measureEdit->text().trimmed();
    for (int d = 0; d < kMaxFirmWorkDimensions; ++d) {
        const QString caption = dimensionEdits[d]->text().trimmed();
        const QString unit = dimensionUnitEdits[d]->text().trimmed();
        // A dimension is kept when its caption or its unit is filled. Fully empty rows are
        // dropped, so the kept dimensions close up in order.
        if (!caption.isEmpty() || !unit.isEmpty())
            w.dimensions.push_back({ caption, unit });
    }
    w.openings = openingsSpin->value();
    for (int row = 0; row < resourcesTable->rowCount(); ++row) {
        FirmResource r;
        const auto *material
            = qobject_cast<QComboBox *>(resourcesTable->cellWidget(row, MaterialColumn));
        const QString name = material->currentText().trimmed();
        // A name matching an item exactly, case included, stores that material's key. Any other
        // text is stored as a new material.
        const int item = material->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (item >= 0)
            r.material = material->itemData(item).toString();
        else
            r.newMaterial = name;
        r.unit = cellText(resourcesTable, row, UnitColumn).trimmed();
        r.figure = cellText(resourcesTable, row, FigureColumn).trimmed();
        r.source = cellText(resourcesTable, row, SourceColumn).trimmed();
        // An emptied source falls back to kNoSource, as for a new row.
        if (r.source.isEmpty())
            r.source = QString::fromUtf16(kNoSource);
        normStatusOf(cellText(resourcesTable, row, StatusColumn), &r.status);
        r.reserve = cellText(resourcesTable, row, ReserveColumn).trimmed();
        const QString pack = cellText(resourcesTable, row, PackColumn).trimmed();
        const QString digits = cellText(resourcesTable, row, DigitsColumn).trimmed();
        bool ok = true;
        // An empty pack means 0. Text that is no whole number leaves ok false and gives -1.
        r.packUnits = pack.isEmpty() ? 0 : pack.toInt(&ok);
        if (!ok)
            r.packUnits = -1; // refused below as a pack that is no whole number
        // An empty digits cell means 4 digits.
        r.digits = digits.isEmpty() ? 4 : digits.toInt(&ok);
        if (!ok)
            r.digits = 0;
        // A row with neither a material nor a figure is dropped, whatever its other cells hold.
        if (name.isEmpty() && r.figure.isEmpty())
            continue; // a row left empty
        if (name.isEmpty())
            r.material = u"—"_s; // refused as an unknown material
        w.resources.push_back(std::move(r));
    }
    return w;
}

void FirmWorkDialog::accept()
{
    const FirmWork typed = typedWork();
    // The typed work is checked together with the other works. Any refusal keeps the dialog open,
    // with every refusal listed one per line.
    const QStringList refusals = firmWorkRefusals(typed, m_others);
    if (!refusals.isEmpty()) {
        errorLabel->setText(refusals.join(u'\n'));
        errorLabel->show();
        // The focus goes to the first field at fault.
        const QString first = refusals.front();
        // The resources table is the fallback when the first refusal starts with none of the
        // prefixes below.
        QWidget *wrong = resourcesTable;
        if (first.startsWith(u"Название"_s))
            wrong = nameEdit;
        else if (first.startsWith(u"Код"_s))
            wrong = idEdit;
        else if (first.startsWith(u"Единица"_s))
            wrong = workUnitEdit;
        else if (first.startsWith(u"Измеритель"_s))
            wrong = measureEdit;
        else if (first.startsWith(u"Размер"_s) || first.startsWith(u"Не указано"_s)
            || first.startsWith(u"Проем"_s))
            wrong = dimensionEdits[0];
        wrong->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The figures kept as the set keeps them: with a decimal comma.
    m_work = typed;
    // A figure is replaced only when checkNormFigure returns no error, by the form it writes back.
    // Empty text and text it refuses stay as typed.
    const auto normalize = [](QString &text) {
        QString figure;
        if (!text.isEmpty() && checkNormFigure(text, &figure).isEmpty())
            text = figure;
    };
    normalize(m_work.measure);
    for (FirmResource &r : m_work.resources) {
        normalize(r.figure);
        normalize(r.reserve);
    }
    // The dialog closes only here, after m_work holds the checked and normalized work.
    QDialog::accept();
}
