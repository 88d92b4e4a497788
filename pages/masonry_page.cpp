// The brick masonry page: read the seven fields, compute, show, log.
#include "pages/masonry_page.h"

#include "calc/masonry.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The stored function backs the choice() override, so the section tree's selection, not a button
// group, supplies the request's choice; that is why bindRequest gets nullptr for choices.
MasonryPage::MasonryPage(
    CalculationLog &log, std::function<int()> selectedThickness, QWidget *parent)
    : CalculatorPage(kMasonryCalculator, log, parent)
    , m_selectedThickness(std::move(selectedThickness))
{
    const auto input = [](int i) { return fieldCaption(kMasonryCalculator, i); };
    const auto result = [](int i) { return QString::fromUtf16(kMasonryResultCaptions[i]); };
    PageBuilder build(this);
    const PageBuilder::Group conditions = build.group(u"Условия расчета"_s,
        {
            { PageRow::Heading, u"Стена"_s },
            { PageRow::Input, input(0), "Edit1" },
            { PageRow::Input, input(1), "Edit2" },
            { PageRow::ReadOnlyInput, input(6), "Edit3", nullptr, kMasonryFields[6].initial },
            { PageRow::Heading, u"Оконные проемы:"_s },
            { PageRow::Input, input(2), "Edit4" },
            { PageRow::Input, input(3), "Edit5" },
            { PageRow::Heading, u"Дверные проемы"_s },
            { PageRow::Input, input(4), "Edit6" },
            { PageRow::Input, input(5), "Edit7" },
        });
    conditions.grid->setVerticalSpacing(3);
    const PageBuilder::Group results = build.group(u"Итоги расчета"_s,
        {
            { PageRow::Result, result(0), "Label23", "Label22" },
            { PageRow::Result, result(1), "Label17", "Label13" },
            { PageRow::Result, result(2), "Label18", "Label14" },
            { PageRow::Result, result(3), "Label19", "Label15" },
        });
    results.grid->setColumnStretch(1, 1);
    build.finish({ conditions.box, results.box }, BitBtn8, "BitBtn8", &MasonryPage::BitBtn8Click,
        BitBtn9, "BitBtn9", &MasonryPage::BitBtn9Click);

    Edit1 = build.get<InputField>("Edit1");
    Edit2 = build.get<InputField>("Edit2");
    Edit3 = build.get<QLineEdit>("Edit3");
    Edit4 = build.get<InputField>("Edit4");
    Edit5 = build.get<InputField>("Edit5");
    Edit6 = build.get<InputField>("Edit6");
    Edit7 = build.get<InputField>("Edit7");
    Label23 = build.get<QLabel>("Label23");
    Label17 = build.get<QLabel>("Label17");
    Label18 = build.get<QLabel>("Label18");
    Label19 = build.get<QLabel>("Label19");
    // Edit3 is passed last because the request's texts follow the calculator's field order, where
    // the thickness is field 6, not the on-screen order.
    bindRequest(
        { Edit1, Edit2, Edit4, Edit5, Edit6, Edit7, Edit3 }, nullptr, BitBtn9, build.results());
}

void MasonryPage::BitBtn9Click()
{
    calculate();
}

void MasonryPage::BitBtn8Click()
{
    // Only the six editable fields are reset to "0"; Edit3 keeps the thickness text the tree
    // wrote.
    for (QLineEdit *edit : { Edit1, Edit2, Edit4, Edit5, Edit6, Edit7 })
        edit->setText(u"0"_s);
    hideResults(resultRows());
    forget();
}
