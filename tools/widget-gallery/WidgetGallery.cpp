// The widget gallery: every HUD widget of the control library in its states, on the dark
// window background. With --shot <file> it saves a picture of the window and quits.
#include "controls/appearance/GXBasicWindowColors.h"
#include "controls/appearance/GXColorMaker.h"
#include "controls/appearance/GXColorType0FontColors.h"
#include "common/ui/InterfaceFont.h"
#include "controls/appearance/GXPartsImage.h"
#include "controls/hud/GXAreaView.h"
#include "controls/hud/GXArrowScrollView.h"
#include "controls/hud/GXColorMatrix.h"
#include "controls/hud/GXColorWell.h"
#include "controls/hud/GXCountLabelCell.h"
#include "controls/hud/GXEditPanelView.h"
#include "controls/hud/GXExpandView.h"
#include "controls/hud/GXExpander.h"
#include "controls/hud/GXHUDButton.h"
#include "controls/hud/GXHUDComboBox.h"
#include "controls/hud/GXHUDFooterButton.h"
#include "controls/hud/GXHUDPanel.h"
#include "controls/hud/GXHUDPopUpButton.h"
#include "controls/hud/GXHUDPrintButtonCell.h"
#include "controls/hud/GXHUDRadioMatrix.h"
#include "controls/hud/GXHUDScrollView.h"
#include "controls/hud/GXHUDScroller.h"
#include "controls/hud/GXHUDSlider.h"
#include "controls/hud/GXHUDView.h"
#include "controls/hud/GXShadowTextFieldCell.h"
#include "controls/hud/GXSlider.h"
#include "controls/hud/GXSplitView.h"
#include "controls/text/GXComplementTextField.h"
#include "controls/text/GXFileNameTextField.h"
#include "controls/text/GXNumberField.h"
#include "controls/text/GXRangeField.h"
#include "controls/text/GXTextField.h"
#include "common/util/GXNumberFormatter.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Makes the small, dim label that names a sample. Like the other helpers here it returns a widget
// without a parent; the layout it is added to gives it one, and with that an owner.
QLabel* caption(const QString& text)
{
    auto* label = new QLabel(text);
    label->setFont(interfaceFont(10));
    // The palette is copied, changed in one role and set back, so the other colours stay as they
    // were. WindowText is the role a QLabel draws its text with.
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, GXBasicWindowColors::lineSeparatorColor());
    label->setPalette(pal);
    return label;
}

// The section title: larger than a caption, bold, and in the normal text colour instead of the
// line colour.
QLabel* heading(const QString& text)
{
    auto* label = new QLabel(text);
    QFont font = interfaceFont(12);
    font.setBold(true);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, GXColorType0FontColors::normalColor());
    label->setPalette(pal);
    return label;
}

// Every push button gets the same 84 by 22 size whatever its title, so the enabled, disabled and
// one-side-rounded samples can be compared directly.
GXHUDButton* pushButton(const QString& title, bool enabled = true)
{
    auto* button = new GXHUDButton;
    button->setText(title);
    button->setEnabled(enabled);
    button->setFixedSize(84, 22);
    return button;
}

GXHUDButton* toggleButton(const QString& title)
{
    auto* button = new GXHUDButton;
    // The on/off kind marks the cell a toggle; as a push button it then shows the hold state.
    button->setButtonType(GXHUDButtonCell::PushOnPushOff);
    // Swapping this call with the one above would leave the button in the on/off kind, and the
    // hold look would not be shown.
    button->setButtonType(GXHUDButtonCell::MomentaryPushIn);
    button->setCheckable(true);
    button->setChecked(true);
    button->setPartsImage(GXPartsImage::libraryPartsImage(QStringLiteral("ActionButton_Print")));
    button->setText(title);
    button->setFixedSize(96, 28);
    return button;
}

// Builds both check boxes and radio buttons; the type decides which. The defaults give an enabled
// check box, so a caller names only what differs.
GXHUDButton* checkBox(const QString& title, bool on, bool enabled = true, int type = GXHUDButtonCell::Switch)
{
    auto* box = new GXHUDButton;
    box->setButtonType(type);
    box->setBordered(false);
    box->setText(title);
    box->setChecked(on);
    box->setEnabled(enabled);
    // Qt lets just one auto-exclusive button be on among those with the same parent. Turning that
    // off, after the type is set, keeps each sample in its own state, whatever its neighbours in
    // the grid do.
    box->setAutoExclusive(false);
    box->setFixedHeight(18);
    return box;
}

// Serves for labels as well as boxes: with editable and background both false the field looks like
// plain text. Type 2 is used for the dim label. Only the height is fixed, so the grid column sets
// the width.
GXTextField* textBox(const QString& text, bool editable = true, bool background = true, unsigned type = 1)
{
    auto* field = new GXTextField;
    field->setEditable(editable);
    field->setDrawsBackground(background);
    field->cell()->setColorType(type);
    field->setText(text);
    field->setFixedHeight(21);
    return field;
}

// A large painted document for the scroll views.
class Chart : public QWidget {
public:
    Chart(QSize size, QWidget* parent = nullptr)
        : QWidget(parent)
    {
        // A scroll view's document keeps its own size, and no layout sets it here. This size
        // decides how far the view can scroll.
        resize(size);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), GXColorMaker::grey(36));
        p.setPen(GXColorMaker::grey(70));
        for (int x = 0; x < width(); x += 40)
            p.drawLine(x, 0, x, height());
        for (int y = 0; y < height(); y += 40)
            p.drawLine(0, y, width(), y);
        p.setFont(interfaceFont(10));
        p.setPen(GXColorMaker::grey(150));
        for (int y = 0; y < height(); y += 80)
            for (int x = 0; x < width(); x += 120)
                p.drawText(x + 6, y + 16, QStringLiteral("%1,%2").arg(x / 120).arg(y / 80));
    }
};

// A row of coloured tiles, like thumbnails, for the arrow scroll view.
class Strip : public QWidget {
public:
    explicit Strip(QWidget* parent = nullptr)
        : QWidget(parent)
    {
        // Must stay wide enough for the tiles drawn below: the last one starts at 10 + 11 * 74 =
        // 824 and ends at 888, inside the 900.
        resize(900, 90);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), GXBasicWindowColors::areaBackgroundColor1());
        for (int i = 0; i < 12; ++i) {
            // A step of 74 with tiles 64 wide leaves a gap of 10. Ten pixels above and below the
            // 70 high tile fill the strip's height of 90.
            const QRect tile(10 + i * 74, 10, 64, 70);
            p.fillRect(tile, QColor::fromHsv((i * 30) % 360, 120, 170));
            p.setPen(GXColorMaker::grey(80));
            // With a one pixel pen drawRect covers one pixel more than the rectangle's width and
            // height, so the rectangle is shrunk to keep the outline on the tile.
            p.drawRect(tile.adjusted(0, 0, -1, -1));
        }
    }
};

// Paints the two label cells.
class CellShow : public QWidget {
public:
    // The label cells are not widgets and cannot be put in a layout, so this widget holds them and
    // draws them itself. One count is short and one long, to show the badge with both.
    CellShow()
    {
        m_count.setStringValue(QStringLiteral("7"));
        m_count2.setStringValue(QStringLiteral("128"));
        m_glow.setStringValue(QStringLiteral("12 items"));
        m_glow.setTextColor(Qt::white);
        setFixedSize(200, 40);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        m_count.drawWithFrame(p, QRectF(0, 2, 40, 16));
        m_count2.drawWithFrame(p, QRectF(0, 22, 40, 16));
        // This cell is drawn through an image, not straight onto the widget. The image's height
        // depends on the text, so it is centred on y = 20, the middle of the 40 pixel widget: a
        // height of 24 gives y = 8.
        const QImage glow = m_glow.imageOfCell();
        // The grey patch goes down before the image, or it would cover it. It gives the white text
        // and its shadow something to stand out from.
        p.fillRect(QRect(60, 0, 130, 40), GXColorMaker::grey(120));
        p.drawImage(QPointF(70, 20 - glow.height() / 2.0), glow);
    }

private:
    GXCountLabelCell m_count;
    GXCountLabelCell m_count2;
    GXShadowTextFieldCell m_glow;
};

// Lays the button samples out in four columns, one kind to a row. Each section function returns a
// parentless box whose layout owns the samples; main puts the box in the window's grid, which
// takes it over.
QWidget* buttonsSection()
{
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    grid->addWidget(heading(QStringLiteral("Buttons")), 0, 0, 1, 4);
    grid->addWidget(pushButton(QStringLiteral("Import")), 1, 0);
    grid->addWidget(pushButton(QStringLiteral("Disabled"), false), 1, 1);
    auto* left = pushButton(QStringLiteral("Left"));
    // Which side is round is a property of the cell, not of the button widget, so it is set
    // through cell().
    left->cell()->setRoundSide(GXHUDButtonCell::RoundLeft);
    auto* right = pushButton(QStringLiteral("Right"));
    right->cell()->setRoundSide(GXHUDButtonCell::RoundRight);
    grid->addWidget(left, 1, 2);
    grid->addWidget(right, 1, 3);
    grid->addWidget(toggleButton(QStringLiteral("      Held")), 2, 0);
    // The cell is handed over with the constructor and then belongs to the button. The two print
    // looks differ by cell class alone; the widget class is the same.
    auto* print1 = new GXHUDButton(std::make_unique<GXHUDPrintButtonCell>());
    print1->setText(QStringLiteral("      Print"));
    print1->setFixedSize(96, 28);
    auto* print2 = new GXHUDButton(std::make_unique<GXHUDType2PrintButtonCell>());
    print2->setText(QStringLiteral("      Order"));
    print2->setFixedSize(96, 28);
    auto* print3 = new GXHUDButton(std::make_unique<GXHUDPrintButtonCell>());
    print3->setText(QStringLiteral("      Print"));
    print3->setFixedSize(96, 28);
    print3->setEnabled(false);
    grid->addWidget(print1, 2, 1);
    grid->addWidget(print2, 2, 2);
    grid->addWidget(print3, 2, 3);
    grid->addWidget(checkBox(QStringLiteral("Checked"), true), 3, 0);
    grid->addWidget(checkBox(QStringLiteral("Unchecked"), false), 3, 1);
    grid->addWidget(checkBox(QStringLiteral("Disabled"), true, false), 3, 2);
    grid->addWidget(checkBox(QStringLiteral("Radio off"), false, false, GXHUDButtonCell::Radio), 3, 3);
    auto* matrix = new GXHUDRadioMatrix(1, 3);
    matrix->setCellSize(QSizeF(96, 18));
    const char* const titles[] = {"Fit", "Fill", "Original"};
    // The loop bound, the three titles and the three columns of the matrix have to agree. Cells
    // are addressed by row and column, so selecting (0, 1) afterwards turns on "Fill".
    for (int c = 0; c < 3; ++c)
        matrix->cellAtRow(0, c)->setTitle(QLatin1String(titles[c]));
    matrix->selectCellAtRow(0, 1);
    grid->addWidget(matrix, 4, 0, 1, 4);
    auto* footer = new QWidget;
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    for (const char* t : {"Photos", "Faces", "Places"}) {
        auto* tab = new GXHUDFooterButton;
        tab->setText(QLatin1String(t));
        tab->setFixedSize(70, 22);
        // Exclusive buttons form a group through their common parent. Giving the tabs a footer
        // widget of their own keeps that group apart from the other buttons of the section.
        tab->setAutoExclusive(true);
        row->addWidget(tab);
        // Picks out "Photos" by its first two letters, since "Places" also starts with P.
        // Comparing the pointers with == would compare addresses, not text. The tab is checked
        // after it has joined its group in the row.
        if (t[0] == 'P' && t[1] == 'h')
            tab->setChecked(true);
    }
    // The stretch takes up the spare width, so the tabs stay together on the left.
    row->addStretch();
    grid->addWidget(caption(QStringLiteral("Footer tabs")), 5, 0);
    grid->addWidget(footer, 5, 1, 1, 3);
    return box;
}

// Puts an enabled control next to a disabled one of its kind, so the two looks can be compared.
// Fixed sizes keep the grid from stretching them.
QWidget* popUpSection()
{
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    grid->addWidget(heading(QStringLiteral("Pop-up, combo box, sliders")), 0, 0, 1, 3);
    auto* popup = new GXHUDPopUpButton;
    popup->addItems({QStringLiteral("A4 (210 x 297 mm)"), QStringLiteral("Letter"), QStringLiteral("L size")});
    popup->setFixedSize(150, 20);
    auto* popupOff = new GXHUDPopUpButton;
    popupOff->addItem(QStringLiteral("Disabled"));
    popupOff->setEnabled(false);
    popupOff->setFixedSize(110, 20);
    grid->addWidget(popup, 1, 0);
    grid->addWidget(popupOff, 1, 1);
    auto* combo = new GXHUDComboBox;
    combo->addItems({QStringLiteral("Holiday 2024"), QStringLiteral("Family")});
    combo->setFixedSize(150, 24);
    auto* mini = new GXHUDComboBox;
    // The control size picks the smaller look of the cell; the fixed size below has to be reduced
    // separately to go with it.
    mini->setControlSize(GXHUDComboBoxCell::Mini);
    mini->addItem(QStringLiteral("Mini"));
    mini->setFixedSize(90, 20);
    auto* comboOff = new GXHUDComboBox;
    comboOff->addItem(QStringLiteral("Disabled"));
    comboOff->setEnabled(false);
    comboOff->setFixedSize(110, 24);
    grid->addWidget(combo, 2, 0);
    grid->addWidget(mini, 2, 1);
    grid->addWidget(comboOff, 2, 2);
    auto* zoom = new GXHUDSlider;
    zoom->setRange(0, 100);
    zoom->setValue(35);
    zoom->setFixedSize(150, 20);
    auto* zoomOff = new GXHUDSlider;
    // Range before value: a Qt slider limits a value to its current range, and 80 needs the upper
    // end of 100 to be set or confirmed first.
    zoomOff->setRange(0, 100);
    zoomOff->setValue(80);
    zoomOff->setEnabled(false);
    zoomOff->setFixedSize(110, 20);
    auto* plain = new GXSlider;
    plain->setRange(0, 10);
    plain->setValue(4);
    plain->setFixedWidth(110);
    grid->addWidget(zoom, 3, 0);
    grid->addWidget(zoomOff, 3, 1);
    grid->addWidget(plain, 3, 2);
    auto* framed = new GXHUDView;
    framed->setFixedSize(150, 40);
    // The frame is drawn by the view itself, so the margins keep the caption clear of its edge.
    auto* inner = new QVBoxLayout(framed);
    inner->setContentsMargins(10, 6, 10, 6);
    inner->addWidget(caption(QStringLiteral("GXHUDView frame")));
    grid->addWidget(framed, 4, 0);
    // A scroller on its own, with no document behind it. Range, page step and value are therefore
    // given by hand, where a scroll view would work them out.
    auto* scroller = new GXHUDScroller(Qt::Horizontal);
    scroller->setRange(0, 100);
    scroller->setPageStep(30);
    scroller->setValue(40);
    scroller->setFixedSize(180, 14);
    grid->addWidget(scroller, 4, 1, 1, 2);
    return box;
}

// Rows go from plain labels and boxes to the special fields, each of those with a caption on its
// left.
QWidget* textSection()
{
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    grid->addWidget(heading(QStringLiteral("Text fields")), 0, 0, 1, 4);
    grid->addWidget(textBox(QStringLiteral("Label"), false, false), 1, 0);
    grid->addWidget(textBox(QStringLiteral("Dim label"), false, false, 2), 1, 1);
    grid->addWidget(textBox(QStringLiteral("Text box")), 1, 2);
    auto* off = textBox(QStringLiteral("Disabled box"));
    // Disabled after creation, because textBox() has no parameter for it.
    off->setEnabled(false);
    grid->addWidget(off, 1, 3);
    grid->addWidget(caption(QStringLiteral("File name")), 2, 0);
    auto* fileName = new GXFileNameTextField;
    fileName->setText(QStringLiteral("IMG_0001.JPG"));
    fileName->setFixedHeight(21);
    grid->addWidget(fileName, 2, 1);
    grid->addWidget(caption(QStringLiteral("Completion")), 2, 2);
    auto* complement = new GXComplementTextField;
    complement->setPlaceholderText(QStringLiteral("Person name"));
    complement->setFixedHeight(21);
    // A plain filled square stands in for a face. The fill is needed, as a new QImage starts with
    // undefined pixels.
    QImage face(20, 20, QImage::Format_ARGB32);
    face.fill(QColor(200, 150, 120));
    complement->setComplementItems({std::make_shared<GXComplementItem>(QStringLiteral("Ann"), face)});
    grid->addWidget(complement, 2, 3);
    grid->addWidget(caption(QStringLiteral("Copies (1-99)")), 3, 0);
    auto* number = new GXNumberField;
    // The field is given a bare pointer and goes on using it after this function has returned.
    // Being static, the formatter lives until the program ends; an ordinary local would leave the
    // pointer dangling.
    static GXNumberFormatter formatter;
    number->setFormatter(&formatter);
    number->setMinValue(1);
    number->setMaxValue(99);
    // The text is set after the formatter and both limits, and 2 lies within 1 to 99.
    number->setText(QStringLiteral("2"));
    number->setFixedSize(60, 21);
    grid->addWidget(number, 3, 1);
    grid->addWidget(caption(QStringLiteral("Pages")), 3, 2);
    auto* range = new GXRangeField;
    range->setText(QStringLiteral("2-5"));
    range->setFixedHeight(21);
    grid->addWidget(range, 3, 3);
    return box;
}

QWidget* scrollSection()
{
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    grid->addWidget(heading(QStringLiteral("Scroll views")), 0, 0, 1, 2);
    auto* scroll = new GXHUDScrollView;
    // The document is larger than the 260 by 170 view in both directions, so there is something to
    // scroll each way.
    scroll->setDocumentView(new Chart(QSize(900, 700)));
    scroll->setFixedSize(260, 170);
    // Comes after the document and the size, which together limit how far the view can move. The
    // point lies on a mark of the chart, so "1,2" shows near the top left corner: 120 / 120 and
    // 160 / 80.
    scroll->scrollPoint(QPointF(120, 160));
    // One scroller shows its hover look (large knob, track, arrows).
    scroll->setUsesAnimation(false);
    grid->addWidget(scroll, 1, 0);
    // Keeps the default animation setting, unlike the view beside it, so the two scroller
    // behaviours can be compared.
    auto* fading = new GXHUDScrollView;
    fading->setDocumentView(new Chart(QSize(600, 900)));
    fading->setFixedSize(150, 170);
    grid->addWidget(fading, 1, 1);
    auto* arrows = new GXArrowScrollView;
    arrows->setDocumentView(new Strip);
    arrows->setFixedSize(420, 110);
    arrows->setNeedsScroller(false);
    // The strip is 900 wide in a view of 420, so up to about 480 can be scrolled. 200 lies between
    // the ends, with tiles hidden on both sides.
    arrows->scrollPoint(QPointF(200, 0));
    // Lays out the view's parts again once the scroller setting and the position are final.
    arrows->tile();
    grid->addWidget(caption(QStringLiteral("Arrow scroll view")), 2, 0, 1, 2);
    grid->addWidget(arrows, 3, 0, 1, 2);
    return box;
}

QWidget* paneSection()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(heading(QStringLiteral("Split view, areas, expanders")));
    auto* split = new GXSplitView(Qt::Horizontal);
    split->setDefaultDividerThickness();
    auto* a = new GXAreaView;
    auto* b = new GXColorType2AreaView;
    auto* al = new QVBoxLayout(a);
    al->addWidget(caption(QStringLiteral("Area type 2")));
    auto* bl = new QVBoxLayout(b);
    bl->addWidget(caption(QStringLiteral("Area type 3")));
    split->addWidget(a);
    split->addWidget(b);
    split->setFixedSize(300, 70);
    // The sizes are given in the order the panes were added, so both must be in the splitter
    // first. Together they make up the fixed width of 300.
    split->setSizes({130, 170});
    column->addWidget(split);

    auto* expandView = new GXExpandView;
    expandView->setFixedWidth(300);
    expandView->setMinimumHeight(150);
    const char* const names[] = {"Paper", "Layout", "Quality"};
    // Each pass builds one expander and the area it opens, both children of the expand view. The
    // passes differ on purpose: the first has its box checked, the second another area colour, the
    // third its own arrow pictures.
    for (int i = 0; i < 3; ++i) {
        auto* expander = new GXExpander(expandView);
        expander->setGeometry(0, 0, 300, 22);
        auto* title = new QLabel(QLatin1String(names[i]), expander);
        title->setFont(interfaceFont(11));
        // The third title starts 4 pixels further right, because that expander gets a different
        // arrow picture below.
        title->setGeometry(i == 2 ? 30 : 26, 3, 200, 16);
        expander->setTitleText(title);
        auto* target = new GXAreaView(expandView);
        target->setColorType(i == 1 ? 3 : 2);
        target->setGeometry(0, 0, 300, 34);
        auto* tl = new QHBoxLayout(target);
        tl->setContentsMargins(26, 4, 8, 4);
        tl->addWidget(checkBox(QStringLiteral("Borderless"), i == 0));
        expander->setTargetView(target);
        expander->setDelegate(expandView);
        // Nothing is loaded from an interface file here, so the wake-up step is called by hand. It
        // comes after title, target and delegate are set, so that it finds them in place.
        expander->awakeFromNib();
        // Replaces the arrow pictures for this expander only, after its wake-up step. The down
        // arrow is passed first, the right arrow second, then the offset.
        if (i == 2)
            expander->setDisclosurePartsImage(GXPartsImage::libraryPartsImage(QStringLiteral("ArrowListBox_DownArrowButton")),
                                              GXPartsImage::libraryPartsImage(QStringLiteral("ArrowListBox_RightArrowButton")),
                                              QPointF(2, 1));
    }
    // The container's turn comes when all three expanders exist and have been woken.
    expandView->awakeFromNib();
    // Closes the second expander, so the picture shows open and closed ones together. The index
    // relies on the list holding at least two entries by now.
    expandView->expanders().at(1)->setExpand(false);
    column->addWidget(expandView);
    return box;
}

QWidget* colourSection()
{
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    grid->addWidget(heading(QStringLiteral("Colour wells, edit panel, badges")), 0, 0, 1, 4);
    auto* well = new GXColorWell;
    well->setColor(QColor(229, 0, 18));
    auto* linked = new GXColorWell;
    linked->setColor(QColor(0, 159, 232));
    // Shows the look of a well that is tied to the colour panel, without opening a panel.
    linked->colorWellCell()->setBColorPanelActive(true);
    auto* dev = new GXColorWell;
    // The cell is exchanged before the colour is set, so the colour goes to the new cell and not
    // to the one being replaced.
    dev->setColorWellCell(std::make_unique<GXDevRGBColorWellCell>());
    // Given as ink shares: 10% cyan and 60% magenta with no black come out as about 90% red, 40%
    // green and full blue.
    dev->setColor(QColor::fromCmykF(0.1f, 0.6f, 0.0f, 0.0f));
    auto* off = new GXColorWell;
    // An alpha of 128 out of 255 is about half transparent, so this well shows the see-through
    // case and the disabled one at once.
    off->setColor(QColor(255, 225, 0, 128));
    off->setEnabled(false);
    for (GXColorWell* w : {well, linked, dev, off})
        w->setFixedSize(44, 23);
    grid->addWidget(well, 1, 0);
    grid->addWidget(linked, 1, 1);
    grid->addWidget(dev, 1, 2);
    grid->addWidget(off, 1, 3);
    auto* matrix = new GXColorMatrix(2, 9);
    // Fills the 2 by 9 cells first; the lookup by tag and the size hint that follow work on the
    // filled matrix.
    matrix->initCellsColorPatternA();
    matrix->selectCell(matrix->cellWithTag(7));
    matrix->setFixedSize(matrix->sizeHint());
    grid->addWidget(matrix, 2, 0, 1, 4);
    auto* panel = new GXEditPanelView;
    panel->setFixedSize(230, 56);
    auto* pl = new QHBoxLayout(panel);
    // The margins fit the content: 40 pixels of CellShow plus 8 above and below make the panel's
    // height of 56, and 200 plus 10 on each side stays within the width of 230.
    pl->setContentsMargins(10, 8, 10, 8);
    pl->addWidget(new CellShow);
    grid->addWidget(panel, 3, 0, 1, 4);
    return box;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QString shot;
    const QStringList args = app.arguments();
    // Other arguments are ignored. If --shot is the last word, with no file after it, shot stays
    // empty and the gallery simply stays open.
    if (const qsizetype i = args.indexOf(QStringLiteral("--shot")); i >= 0 && i + 1 < args.size())
        shot = args.at(i + 1);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Lumeno widget gallery"));
    QPalette pal = window.palette();
    // Child widgets inherit the window's palette, so text without a colour of its own is readable
    // on the dark background. caption() and heading() set their own.
    pal.setColor(QPalette::Window, GXBasicWindowColors::baseColor());
    pal.setColor(QPalette::WindowText, GXColorType0FontColors::normalColor());
    window.setPalette(pal);
    window.setAutoFillBackground(true);
    auto* grid = new QGridLayout(&window);
    grid->setContentsMargins(16, 14, 16, 14);
    grid->setHorizontalSpacing(28);
    grid->setVerticalSpacing(16);
    // The alignment keeps each section at its natural size in the corner of its grid cell; without
    // it the section would be stretched to fill the cell.
    grid->addWidget(buttonsSection(), 0, 0, Qt::AlignTop | Qt::AlignLeft);
    grid->addWidget(popUpSection(), 0, 1, Qt::AlignTop | Qt::AlignLeft);
    grid->addWidget(textSection(), 1, 0, Qt::AlignTop | Qt::AlignLeft);
    grid->addWidget(colourSection(), 1, 1, Qt::AlignTop | Qt::AlignLeft);
    grid->addWidget(scrollSection(), 2, 0, Qt::AlignTop | Qt::AlignLeft);
    grid->addWidget(paneSection(), 2, 1, Qt::AlignTop | Qt::AlignLeft);
    window.resize(1000, 760);
    window.move(0, 0);
    window.show();

    // A window of its own, not a child of the gallery. At x = 1030 it opens 30 pixels to the right
    // of a 1000 wide window placed at 0.
    auto* hudPanel = new GXHUDPanel(nullptr, Qt::FramelessWindowHint);
    hudPanel->setWindowTitle(QStringLiteral("HUD panel"));
    auto* hl = new QVBoxLayout(hudPanel);
    hl->addWidget(caption(QStringLiteral("Translucent HUD panel")));
    hl->addWidget(pushButton(QStringLiteral("OK")));
    hudPanel->setGeometry(1030, 40, 200, 90);
    hudPanel->show();

    if (!shot.isEmpty()) {
        // The delay lets the window be laid out and painted first; the timer fires inside exec().
        // Only the gallery window is grabbed, so the separate HUD panel is not in the picture. The
        // window is captured by reference, which holds because it lives until main returns.
        QTimer::singleShot(600, &app, [&window, shot] {
            window.grab().save(shot);
            QApplication::quit();
        });
    }
    return app.exec();
}
