// The grass sowing page: the site's area times the chosen work's consumption per m2.
#include "pages/sowing_page.h"

#include "calc/sowing.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// PageBuilder creates every widget under the designer name given in its row, and the typed
// pointers are fetched back by those names once the page is finished.
SowingPage::SowingPage(CalculationLog &log, QWidget *parent)
    : CalculatorPage(kSowingCalculator, log, parent)
{
    // The eight rows below take captions 0 to 7 in order, while their label names (Label54 to
    // Label59, then Label45, Label47) do not run consecutively.
    const auto result = [](int i) { return QString::fromUtf16(kSowingResultCaptions[i]); };
    PageBuilder build(this);
    const PageBuilder::Group sizes = build.group(u"Размеры площадки"_s,
        {
            { PageRow::Input, fieldCaption(kSowingCalculator, 0), "Edit11" },
            { PageRow::Input, fieldCaption(kSowingCalculator, 1), "Edit12" },
        });
    // radios yields both the group box, which goes into the page's layout, and its button group,
    // which is handed to bindRequest as the page's choice.
    const RadioGroup kinds = build.radios(QString::fromUtf16(kSowingCalculator.choiceTitle),
        choiceItems(kSowingCalculator), "RadioGroup2");
    RadioGroup2 = kinds.box;
    works = kinds.buttons;
    const PageBuilder::Group materials = build.group(u"Материалы"_s,
        {
            { PageRow::Result, result(0), "Label54" },
            { PageRow::Result, result(1), "Label55" },
            { PageRow::Result, result(2), "Label56" },
            { PageRow::Result, result(3), "Label57" },
            { PageRow::Result, result(4), "Label58" },
            { PageRow::Result, result(5), "Label59" },
            { PageRow::Result, result(6), "Label45" },
            { PageRow::Result, result(7), "Label47" },
        });
    materials.grid->setColumnStretch(1, 1);
    materials.box->setToolTip(wrappedToolTip(
        u"Расход на 1 м2 участка. Посев вручную: семена 20 кг на 1000 м2 (государственная "
        u"норма).\nПосев механизмами и гидропосев: типовые производственные показатели."_s));
    // finish receives the boxes in the order given and, for each button, its member, its designer
    // name and the routine to run: BitBtn3 for Clear, BitBtn4 for Calculate.
    build.finish({ sizes.box, RadioGroup2, materials.box }, BitBtn3, "BitBtn3",
        &SowingPage::BitBtn3Click, BitBtn4, "BitBtn4", &SowingPage::BitBtn4Click);

    // Each name here has to match the one given in the rows above exactly, or the lookup finds a
    // different widget or none.
    Edit11 = build.get<InputField>("Edit11");
    Edit12 = build.get<InputField>("Edit12");
    Label54 = build.get<QLabel>("Label54");
    Label55 = build.get<QLabel>("Label55");
    Label56 = build.get<QLabel>("Label56");
    Label57 = build.get<QLabel>("Label57");
    Label58 = build.get<QLabel>("Label58");
    Label59 = build.get<QLabel>("Label59");
    Label45 = build.get<QLabel>("Label45");
    Label47 = build.get<QLabel>("Label47");
    // This runs last because it needs the pointers fetched above; calculate() and forget() work
    // from the fields, the choice and the result rows bound here.
    bindRequest({ Edit11, Edit12 }, works, BitBtn4, build.results());
}

void SowingPage::BitBtn4Click()
{
    calculate();
}

void SowingPage::BitBtn3Click()
{
    // Clear hides the result rows but leaves the typed sizes and the chosen work in place.
    hideResults(resultRows());
    forget();
}
