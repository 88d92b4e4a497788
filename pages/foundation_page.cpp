// The column foundation page: the volume link and the material computation.
#include "pages/foundation_page.h"

#include "calc/foundation.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Underlined font, blue WindowText and a hand cursor make the label look like a link; StrongFocus
// lets Tab reach it, which keyPressEvent needs for keyboard activation and paintEvent needs to
// draw its focus mark.
LinkLabel::LinkLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    setPalette(p);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(text);
}

// The label's text is painted first, and the focus frame is drawn over it only while it has focus;
// initFrom takes the rect, palette and state from the label, so the frame encloses the whole
// widget.
void LinkLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    // The focus mark: the style's dotted frame around the link's text.
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.backgroundColor = palette().color(QPalette::Window);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // Only a left-button release inside the label's rect emits clicked. The release goes to the
    // widget that took the press, so dragging off the link before letting go cancels it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void LinkLabel::keyPressEvent(QKeyEvent *event)
{
    // Return, Enter and Space emit clicked and consume the key; any other key is handed to QLabel.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        emit clicked();
        break;
    default:
        QLabel::keyPressEvent(event);
    }
}

FoundationPage::FoundationPage(CalculationLog &log, QWidget *parent)
    : CalculatorPage(kFoundationCalculator, log, parent)
{
    const auto input = [](int i) { return fieldCaption(kFoundationCalculator, i); };
    const auto result = [](int i) { return QString::fromUtf16(kFoundationResultCaptions[i]); };
    PageBuilder build(this);
    // Groups are built in the order they appear on the page, and the input rows take grid rows 0
    // to 2 of this group.
    const PageBuilder::Group dimensions = build.group(u"Размеры конструкции"_s,
        {
            { PageRow::Input, input(0), "Edit8" },
            { PageRow::Input, input(1), "Edit9" },
            { PageRow::Input, input(2), "Edit10" },
        });
    // The volume line: its value and the link that computes it.
    auto *volumeLine = new QHBoxLayout;
    volumeLine->addWidget(boldLabel(u"Расчет объема, м3 - "_s));
    Label35 = new QLabel(u"0"_s);
    Label35->setAccessibleDescription(u"Расчет объема, м3"_s);
    volumeLine->addWidget(Label35);
    volumeLine->addStretch(1);
    Label36 = new LinkLabel(u"Нажать для расчета"_s);
    volumeLine->addWidget(Label36);
    // The volume line goes in grid row 3, under the three input rows, spanning both columns; it is
    // made by hand, so it is not among build.results().
    dimensions.grid->addLayout(volumeLine, 3, 0, 1, 2);
    NAME_WIDGET(Label35);
    NAME_WIDGET(Label36);

    // No radio button is checked at the start, so choice() gives -1 until the user picks a class.
    const RadioGroup kinds = build.radios(QString::fromUtf16(kFoundationCalculator.choiceTitle),
        choiceItems(kFoundationCalculator), "RadioGroup1");
    RadioGroup1 = kinds.box;
    classes = kinds.buttons;

    const PageBuilder::Group materials = build.group(u"Материалы"_s,
        {
            { PageRow::Result, result(0), "Label30", "Label24" },
            { PageRow::Result, result(1), "Label37", "Label25" },
            { PageRow::Result, result(2), "Label38", "Label26" },
            { PageRow::Result, result(3), "Label39", "Label27" },
            { PageRow::Result, result(4), "Label40", "Label28" },
            { PageRow::Result, result(5), "Label41", "Label29" },
        });
    materials.grid->setColumnStretch(1, 1);
    materials.box->setToolTip(wrappedToolTip(
        u"Бетон: объем фундамента с потерями при укладке 1,5 % (нормы расхода для монолитного "
        u"бетона).\nОпалубка считается по площади боковых граней: щиты - вся площадь; доски, "
        u"гвозди, проволока и смазка - типовые производственные показатели на 1 м2 опалубки."_s));
    // finish creates BitBtn1 and BitBtn2 and writes them back through its reference parameters, so
    // they are valid only after this call.
    build.finish({ dimensions.box, RadioGroup1, materials.box }, BitBtn1, "BitBtn1",
        &FoundationPage::BitBtn1Click, BitBtn2, "BitBtn2", &FoundationPage::BitBtn2Click);

    // The pointers are looked up by the designer names given in the rows above; a name that
    // differs here yields nullptr.
    Edit8 = build.get<InputField>("Edit8");
    Edit9 = build.get<InputField>("Edit9");
    Edit10 = build.get<InputField>("Edit10");
    Label30 = build.get<QLabel>("Label30");
    Label37 = build.get<QLabel>("Label37");
    Label38 = build.get<QLabel>("Label38");
    Label39 = build.get<QLabel>("Label39");
    Label40 = build.get<QLabel>("Label40");
    Label41 = build.get<QLabel>("Label41");
    // The field order must match the calculator's fields, because the request's texts are taken by
    // position. build.results() holds the six material rows in order 0 to 5, and each result's row
    // number indexes them.
    bindRequest({ Edit8, Edit9, Edit10 }, classes, BitBtn2, build.results());
    // The link runs through guarded, like the two buttons.
    connect(Label36, &LinkLabel::clicked, this, guarded([this] { Label36Click(); }));
}

// Reads the three fields and writes only Label35; it does not touch the result rows, the log or
// the shown calculation.
void FoundationPage::Label36Click()
{
    const Extended length = ReadNumber(Edit8->text());
    const Extended width = ReadNumber(Edit9->text());
    const Extended height = ReadNumber(Edit10->text());
    Label35->setText(FormatResult(foundationVolume(length, width, height), 4));
}

void FoundationPage::BitBtn2Click()
{
    // The material computation: nothing on the page or in the log changes before the last
    // check has passed.
    calculate();
}

void FoundationPage::BitBtn1Click()
{
    // Clear hides the material rows and drops the shown calculation; the fields, the chosen class
    // and Label35 keep their values.
    hideResults(resultRows());
    forget();
}
