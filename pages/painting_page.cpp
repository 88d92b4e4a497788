// The surface painting page: area and six quantities, computed in full before they are shown.
#include "pages/painting_page.h"

#include "calc/painting.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

PaintingPage::PaintingPage(CalculationLog &log, QWidget *parent)
    : CalculatorPage(kPaintingCalculator, log, parent)
{
    const auto caption = [](int i) { return QString::fromUtf16(kPaintingResultCaptions[i]); };
    PageBuilder build(this);
    const PageBuilder::Group sizes = build.group(u"Размеры окрашиваемой поверхности"_s,
        {
            { PageRow::Input, fieldCaption(kPaintingCalculator, 0), "Edit13" },
            { PageRow::Input, fieldCaption(kPaintingCalculator, 1), "Edit14" },
        });
    // The area row spans the group: its caption is longer than the input captions.
    auto *areaRow = new QGridLayout;
    // The area row is built outside the builder, so it is missing from build.results() and is put
    // first in the rows by hand below.
    Label104 = new QLabel;
    NAME_WIDGET(Label104);
    const ResultRow area = addResultRow(areaRow, 0, caption(0), Label104);
    areaRow->setColumnStretch(1, 1);
    // The area row goes in grid row 2, after the two inputs, and the note goes in row 3; both span
    // the two columns.
    sizes.grid->addLayout(areaRow, 2, 0, 1, 2);
    auto *normNote = new QLabel(u"Нормы расхода материалов даны на 100 м2 поверхности, "
                                u"количества пересчитаны на площадь окраски."_s);
    normNote->setWordWrap(true);
    QFont noteFont = normNote->font();
    noteFont.setItalic(true);
    normNote->setFont(noteFont);
    sizes.grid->addWidget(normNote, 3, 0, 1, 2);

    const RadioGroup works = build.radios(QString::fromUtf16(kPaintingCalculator.choiceTitle),
        choiceItems(kPaintingCalculator), "RadioGroup3");
    RadioGroup3 = works.box;
    coats = works.buttons;
    // The first item starts checked, so a request made before any pick carries choice 0, not -1.
    coats->button(0)->setChecked(true);

    const QString normsTip = wrappedToolTip(u"Нормы расхода на 100 м2 окрашиваемой поверхности "
                                            u"(окраска металла железным суриком)"_s);
    const PageBuilder::Group oiling = build.group(u"Материалы для проолифки"_s,
        {
            { PageRow::Result, caption(1), "Label69" },
            { PageRow::Result, caption(2), "Label70" },
        });
    const PageBuilder::Group painting = build.group(u"Материалы для окраски"_s,
        {
            { PageRow::Result, caption(3), "Label71" },
            { PageRow::Text, u"в том числе:"_s },
            { PageRow::Result, caption(4), "Label72" },
            { PageRow::Result, caption(5), "Label73" },
            { PageRow::Result, caption(6), "Label74" },
        });
    // Both material groups get the same norms tooltip, and their value column takes the spare
    // width.
    for (const PageBuilder::Group &g : { oiling, painting }) {
        g.box->setToolTip(normsTip);
        g.grid->setColumnStretch(1, 1);
    }
    // BitBtn6, the Calculate button, runs BitBtn4Click; BitBtn5, the Clear button, runs
    // BitBtn5Click.
    build.finish({ sizes.box, RadioGroup3, oiling.box, painting.box }, BitBtn5, "BitBtn5",
        &PaintingPage::BitBtn5Click, BitBtn6, "BitBtn6", &PaintingPage::BitBtn4Click);

    Edit13 = build.get<InputField>("Edit13");
    Edit14 = build.get<InputField>("Edit14");
    Label69 = build.get<QLabel>("Label69");
    Label70 = build.get<QLabel>("Label70");
    Label71 = build.get<QLabel>("Label71");
    Label72 = build.get<QLabel>("Label72");
    Label73 = build.get<QLabel>("Label73");
    Label74 = build.get<QLabel>("Label74");
    // A result's row number indexes this vector: 0 is the area, 1 and 2 are the oiling rows, and 3
    // to 6 are the painting rows. The "в том числе" text line adds no result row.
    std::vector<ResultRow> rows { area }; // area, oiling (2), painting (4), top to bottom
    rows.insert(rows.end(), build.results().begin(), build.results().end());
    bindRequest({ Edit13, Edit14 }, coats, BitBtn6, std::move(rows));
}

void PaintingPage::BitBtn4Click()
{
    calculate();
}

void PaintingPage::BitBtn5Click()
{
    // The area value is hidden too, since it is row 0; the two sizes and the chosen work are left
    // as they are.
    hideResults(resultRows());
    forget();
}
