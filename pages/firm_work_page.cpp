// The firm's work page: the page kit's rows made from the definition.
#include "pages/firm_work_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>

using namespace Qt::StringLiterals;

FirmWorkPage::FirmWorkPage(const FirmWork &definition, CalculationLog &log, QWidget *parent)
    : CalculatorPage(firmCalculator(definition), log, parent)
{
    const FirmWork &w = work();
    PageBuilder build(this);
    // The designer-style names are made here and copied by the widgets.
    std::vector<QByteArray> names;
    // The names vector owns the bytes behind each returned pointer. Input fields are
    // firmWorkField1 to N; results are firmWorkResult0 for the volume, then 1 to M for the
    // resources.
    const auto name = [&names](const char *stem, std::size_t n) {
        names.push_back(stem + QByteArray::number(qulonglong(n)));
        return names.back().constData();
    };
    // Reserving room avoids reallocation for up to 64 names while their pointers are handed to the
    // builder.
    names.reserve(64);
    std::vector<PageRow> inputs;
    const QStringList captions = w.fieldCaptions();
    for (qsizetype i = 0; i < captions.size(); ++i)
        inputs.push_back(
            { PageRow::Input, captions[i], name("firmWorkField", std::size_t(i) + 1) });
    const PageBuilder::Group sizes = build.group(u"Объем работ"_s, inputs);
    std::vector<PageRow> results { { PageRow::Result, u"Объем работ, "_s + w.workUnit.trimmed(),
        name("firmWorkResult", 0) } };
    for (std::size_t i = 0; i < w.resources.size(); ++i) {
        const Material *m = resourceMaterial(w.resources[i]);
        // If resourceMaterial finds a known material, the caption is its name and unit. Otherwise
        // it is the resource's newMaterial text.
        const QString caption = m
            ? QString::fromUtf16(m->name) + u", "_s + QString::fromUtf16(m->unit)
            : w.resources[i].newMaterial;
        results.push_back({ PageRow::Result, caption, name("firmWorkResult", i + 1) });
    }
    const PageBuilder::Group materials = build.group(u"Материалы"_s, results);
    // Column 1 takes all the extra width, and the captions wrap, so long material names do not
    // widen the page.
    materials.grid->setColumnStretch(1, 1);
    for (const ResultRow &row : build.results())
        row.caption->setWordWrap(true);

    auto *title = boldLabel(w.name, this);
    title->setWordWrap(true);
    title->setObjectName(u"firmWorkTitle"_s);
    auto *measure = new QLabel(u"Нормы на %1"_s.arg(w.measureText()), this);
    measure->setObjectName(u"firmWorkMeasure"_s);
    QStringList tip;
    // The tooltip has one line per resource: the material, its figure, unit and measure, then its
    // source and status.
    for (const FirmResource &r : w.resources) {
        const Material *m = resourceMaterial(r);
        tip << u"%1: %2 %3 на %4 (%5, %6)"_s.arg(m ? QString::fromUtf16(m->name) : r.newMaterial,
            r.figure, r.unit, w.measureText(), r.source, normStatusText(r.status));
    }
    materials.box->setToolTip(wrappedToolTip(tip.join(u'\n')));
    // A work of many resources scrolls its materials rather than leave the page.
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(materials.box);
    scroll->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // The page shows its widgets in this order: title, measure, sizes, then the scrolled
    // materials. The clear and calculate buttons are created under the names given and connected
    // to the two handlers below.
    build.finish({ title, measure, sizes.box, scroll }, clearButton, "firmWorkClear",
        &FirmWorkPage::clearClick, calculateButtonOfPage, "firmWorkCalculate",
        &FirmWorkPage::calculateClick);

    std::vector<QLineEdit *> fields;
    // The input fields are fetched back under the same names the builder gave them, one for each
    // caption.
    for (qsizetype i = 0; i < captions.size(); ++i)
        fields.push_back(build.get<QLineEdit>(name("firmWorkField", std::size_t(i) + 1)));
    bindRequest(fields, nullptr, calculateButtonOfPage, build.results());
}

void FirmWorkPage::calculateClick()
{
    calculate();
}

void FirmWorkPage::clearClick()
{
    hideResults(resultRows());
    forget();
}
