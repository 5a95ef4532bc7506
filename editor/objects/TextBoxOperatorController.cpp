/*
 * Runs the on-page editing of one text box at a time: an input field laid over the box and a
 * palette of font, style, colour and alignment controls, both children of the canvas's viewport.
 * Typing goes through textDidChange into the box; a palette change is written to the box first,
 * and applyAndRedraw then reloads the field from it. m_box is the box being served and is null
 * between edits, so most handlers test it first. m_loading is up while code fills the controls,
 * which keeps their signals from being written back as edits. Scrolling, zooming and focus changes
 * keep the field in place or end the editing.
 */
#include "editor/objects/TextBoxOperatorController.h"

#include "editor/helper/EditGeometry.h"
#include "editor/main/ResourceSelector.h"
#include "editor/objects/ArcTextView.h"
#include "editor/objects/TextBoxViewController.h"
#include "editor/objects/TextInputView.h"
#include "editor/page/PrintPreview.h"
#include "editor/screen/PageScrollView.h"

#include "controls/appearance/GXBasicColors.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>

#include <cmath>

namespace {

// The controller built last; the destructor clears it only if it still points to the one being
// destroyed.
TextBoxOperatorController* g_shared = nullptr;

// The input box: the box's background (when it is filled) and a frame around the text field.
class InputBoxFrame : public QWidget {
public:
    using QWidget::QWidget;
    QColor background = Qt::transparent;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), background);
        // Inset by half the wide pen, so that the 3 pixel line stays inside the widget; the thin
        // line then runs along its middle.
        const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        p.setPen(QPen(GXBasicColors::grayoutColor(), 3));
        p.drawRect(r);
        p.setPen(QPen(GXBasicColors::selectColor(), 1));
        p.drawRect(r);
    }
};

QToolButton* makeButton(QWidget* parent, const QString& text, const QString& tipKey, bool checkable)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(ResourceSelector::frameworkLocalizedString(tipKey));
    b->setCheckable(checkable);
    b->setAutoRaise(true);
    // Tab reaches it from the text being typed; a click leaves the keys in the text.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

} // namespace

TextBoxOperatorController::TextBoxOperatorController(PageScrollView* canvas)
    : QObject(canvas)
    , m_canvas(canvas)
{
    g_shared = this;
    buildPanel();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) { focusChanged(old, now); });
    // The input box and the palette follow the page while it scrolls.
    for (QScrollBar* bar : { m_canvas->horizontalScrollBar(), m_canvas->verticalScrollBar() })
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            if (m_box)
                updateInputBoxViewPosition();
        });
}

TextBoxOperatorController::~TextBoxOperatorController()
{
    // The widgets may be gone with the canvas already: the box is stored without them.
    if (g_shared == this)
        g_shared = nullptr;
    // m_box is cleared before the call, so that anything it calls back here finds no box being
    // served.
    if (TextBoxViewController* box = m_box) {
        m_box = nullptr;
        box->endTextBoxEditing();
    }
    delete m_panel;
    delete m_inputBox;
}

// The point is in viewport coordinates, the same as both geometries, since the two widgets are
// direct children of the viewport.
bool TextBoxOperatorController::coversViewportPoint(const QPoint& point) const
{
    return (m_inputBox && m_inputBox->isVisible() && m_inputBox->geometry().contains(point))
        || (m_panel && m_panel->isVisible() && m_panel->geometry().contains(point));
}

TextBoxOperatorController* TextBoxOperatorController::shared()
{
    return g_shared;
}

void TextBoxOperatorController::buildPanel()
{
    QWidget* host = m_canvas->viewport();
    m_inputBox = new InputBoxFrame(host);
    m_inputBox->hide();
    m_input = new TextInputView(m_inputBox);
    m_input->setOperatorController(this);
    // Filling the field by code also emits textChanged; without the flag, a half-loaded text would
    // be written into the box.
    connect(m_input, &QTextEdit::textChanged, this, [this] {
        if (!m_loading)
            textDidChange();
    });

    m_panel = new QFrame(host);
    static_cast<QFrame*>(m_panel.data())->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    m_panel->setAutoFillBackground(true);
    m_panel->resize(kPanelWidth, kCollapsedHeight);
    m_panel->hide();

    m_fontName = new QFontComboBox(m_panel);
    m_fontName->setGeometry(4, 4, kPanelWidth - 32, 24);
    m_fontName->setFocusPolicy(Qt::StrongFocus);
    connect(m_fontName, &QFontComboBox::currentFontChanged, this, [this](const QFont& f) {
        if (!m_loading)
            changeFontName(f.family());
    });
    m_showButton = makeButton(m_panel, QStringLiteral("\u25BE"), QStringLiteral("ToolTipPaletteShow"), false);
    // The two arrow buttons share one place, and changePaletteHeight shows one of them at a time.
    m_showButton->setGeometry(kPanelWidth - 26, 4, 22, 24);
    m_hideButton = makeButton(m_panel, QStringLiteral("\u25B4"), QStringLiteral("ToolTipPaletteHide"), false);
    m_hideButton->setGeometry(kPanelWidth - 26, 4, 22, 24);
    m_hideButton->hide();
    connect(m_showButton, &QToolButton::clicked, this, [this] { changePaletteHeight(true); });
    connect(m_hideButton, &QToolButton::clicked, this, [this] { changePaletteHeight(false); });

    int x = 4;
    const int y2 = 32;
    m_sizeDown = makeButton(m_panel, QStringLiteral("\u2212"), QStringLiteral("ToolTipTextSizeDecrease"), false);
    m_sizeDown->setGeometry(x, y2, 20, 24);
    x += 20;
    m_fontSize = new QSpinBox(m_panel);
    m_fontSize->setRange(kMinFontSize, kMaxFontSize);
    m_fontSize->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_fontSize->setGeometry(x, y2, 34, 24);
    m_fontSize->setFocusPolicy(Qt::StrongFocus);
    x += 34;
    m_sizeUp = makeButton(m_panel, QStringLiteral("+"), QStringLiteral("ToolTipTextSizeIncrease"), false);
    m_sizeUp->setGeometry(x, y2, 20, 24);
    x += 24;
    connect(m_sizeDown, &QToolButton::clicked, this, [this] { changeFontSizeDown(); });
    connect(m_sizeUp, &QToolButton::clicked, this, [this] { changeFontSizeUp(); });
    connect(m_fontSize, &QSpinBox::valueChanged, this, [this](int v) {
        if (!m_loading)
            changeFontSize(v);
    });
    m_bold = makeButton(m_panel, QStringLiteral("B"), QStringLiteral("ToolTipTextBold"), true);
    m_italic = makeButton(m_panel, QStringLiteral("I"), QStringLiteral("ToolTipTextItalic"), true);
    m_outline = makeButton(m_panel, QStringLiteral("O"), QStringLiteral("ToolTipTextOutlined"), true);
    m_shadow = makeButton(m_panel, QStringLiteral("S"), QStringLiteral("ToolTipTextShadowed"), true);
    QFont bf = m_bold->font();
    bf.setBold(true);
    m_bold->setFont(bf);
    QFont itf = m_italic->font();
    itf.setItalic(true);
    m_italic->setFont(itf);
    for (QToolButton* b : { m_bold, m_italic, m_outline, m_shadow }) {
        b->setGeometry(x, y2, 24, 24);
        x += 25;
    }
    // toggled also fires on setChecked, and these handlers do not look at m_loading, so code that
    // sets the buttons has to block their signals, as refreshStyleButtons does.
    connect(m_bold, &QToolButton::toggled, this, [this](bool on) { changeBoldMask(on); });
    connect(m_italic, &QToolButton::toggled, this, [this](bool on) { changeItalicMask(on); });
    connect(m_outline, &QToolButton::toggled, this, [this](bool on) { changeOutline(on); });
    connect(m_shadow, &QToolButton::toggled, this, [this](bool on) { changeShadow(on); });

    m_separator = new QFrame(m_panel);
    m_separator->setFrameShape(QFrame::HLine);
    // The separator is hidden while the palette is collapsed, but the colour and alignment buttons
    // below it are not: the panel's height decides whether they can be seen.
    m_separator->setGeometry(4, 58, kPanelWidth - 8, 2);
    m_separator->hide();
    const int y3 = 62;
    m_color = makeButton(m_panel, QString(), QStringLiteral("ToolTipTextColor"), false);
    m_color->setGeometry(4, y3, 36, 24);
    connect(m_color, &QToolButton::clicked, this, [this] {
        if (!m_box)
            return;
        // The dialog runs its own event loop, during which the box may stop being served;
        // changeFontColor tests m_box again for that reason. A cancelled dialog returns an invalid
        // colour and changes nothing.
        const QColor c = QColorDialog::getColor(m_box->fontColor(), m_panel);
        if (c.isValid())
            changeFontColor(c);
        if (m_input)
            m_input->setFocus(Qt::OtherFocusReason);
    });
    for (int i = 0; i < 3; ++i) {
        m_align[i] = makeButton(m_panel, QString(), QString(), true);
        m_align[i]->setGeometry(60 + i * 30, y3, 28, 24);
        // clicked, unlike toggled, is not sent by setChecked, so refreshing the buttons cannot
        // change the box's alignment.
        connect(m_align[i], &QToolButton::clicked, this, [this, i] { changeAlignment(i); });
    }
    // Screen readers read each control by what it does (its tool tip), not by its letter.
    m_fontName->setAccessibleName(tr("Font"));
    m_fontSize->setAccessibleName(tr("Font size"));
    m_input->setAccessibleName(tr("Text of the box"));
    for (QToolButton* b : { m_showButton, m_hideButton, m_sizeDown, m_sizeUp, m_bold, m_italic, m_outline, m_shadow, m_color })
        b->setAccessibleName(b->toolTip());
    m_panel->setAccessibleName(tr("Text palette"));
}

QToolButton* TextBoxOperatorController::alignmentButton(int index) const
{
    return index >= 0 && index < 3 ? m_align[index] : nullptr;
}

// Judged by the family alone: one bold style among its styles is enough, whatever the weight or
// size of the font passed in.
bool TextBoxOperatorController::canConvertToBold(const QFont& font)
{
    const QString family = font.family();
    for (const QString& style : QFontDatabase::styles(family))
        if (QFontDatabase::bold(family, style))
            return true;
    return false;
}

bool TextBoxOperatorController::canConvertToItalic(const QFont& font)
{
    const QString family = font.family();
    for (const QString& style : QFontDatabase::styles(family))
        if (QFontDatabase::italic(family, style))
            return true;
    return false;
}

// ---- Serving a box ------------------------------------------------------------------------------

void TextBoxOperatorController::refreshAlignmentButtons()
{
    // A vertical box uses the three buttons for top, middle and bottom and stores them as its
    // vertical alignment. A circular box counts as horizontal here even if its writing mode is
    // vertical.
    const bool vertical = m_box && !m_box->isCircular() && m_box->isWritingModeTbRl();
    static const char* const hTips[] = { "ToolTipTextAlignLeft", "ToolTipTextAlignCenter", "ToolTipTextAlignRight" };
    static const char* const vTips[] = { "ToolTipTextAlignTop", "ToolTipTextAlignCenter", "ToolTipTextAlignBottom" };
    static const char* const hNames[] = { "L", "C", "R" };
    static const char* const vNames[] = { "T", "M", "B" };
    const quint32 t = m_box ? (vertical ? m_box->valignmentType() : m_box->alignmentType()) : 0;
    // Any value other than 1 or 2 shows as the first button.
    const int on = t == 2 ? 2 : t == 1 ? 1 : 0;
    for (int i = 0; i < 3; ++i) {
        m_align[i]->setText(QString::fromLatin1(vertical ? vNames[i] : hNames[i]));
        m_align[i]->setToolTip(ResourceSelector::frameworkLocalizedString(QLatin1String(vertical ? vTips[i] : hTips[i])));
        // Read by what it does, not by the letter it shows.
        m_align[i]->setAccessibleName(m_align[i]->toolTip());
        m_align[i]->setChecked(i == on);
    }
}

void TextBoxOperatorController::refreshStyleButtons()
{
    // The family comes from the font list, not from the box, so the list must already show the
    // box's font; setTextBoxInfo sets it before calling this.
    const QFont font = m_fontName->currentFont();
    const QSignalBlocker b1(m_bold), b2(m_italic), b3(m_outline), b4(m_shadow);
    m_bold->setEnabled(canConvertToBold(font));
    // A family without a bold style shows the button off and disabled, even if the box is still
    // marked bold.
    m_bold->setChecked(m_bold->isEnabled() && m_box && m_box->isBold());
    m_italic->setEnabled(canConvertToItalic(font));
    m_italic->setChecked(m_italic->isEnabled() && m_box && m_box->isItalic());
    m_outline->setChecked(m_box && m_box->isOutline());
    m_shadow->setChecked(m_box && m_box->isShadow());
}

void TextBoxOperatorController::setTextBoxInfo()
{
    if (!m_box)
        return;
    m_loading = true;
    m_fontName->setCurrentFont(m_box->displayFont(12));
    m_fontSize->setValue(int(m_box->fontSize()));
    QPixmap swatch(24, 14);
    swatch.fill(m_box->fontColor());
    m_color->setIcon(swatch);
    // Lowered here because setStringForInputBox raises and lowers the flag itself; controls that
    // need the guard must be filled before that call.
    m_loading = false;
    refreshAlignmentButtons();
    refreshStyleButtons();
    setStringForInputBox();
    // Must follow the loading, whose alignment change is an undo step of its own. Otherwise the
    // first undo in a newly opened box would take back something the user did not do.
    m_input->document()->clearUndoRedoStacks();
    m_input->setFocus(Qt::OtherFocusReason);
    m_input->selectAll();
}

void TextBoxOperatorController::setEnableHScroller(bool enable)
{
    m_enableHScroller = enable;
    // Without wrapping the text stays on one line, which is what lets textDidChange measure its
    // width and widen the field.
    m_input->setLineWrapMode(enable ? QTextEdit::NoWrap : QTextEdit::WidgetWidth);
    m_input->setWordWrapMode(QTextOption::WrapAnywhere);
}

void TextBoxOperatorController::setStringForInputBox()
{
    if (!m_box)
        return;
    // Runs before the flag is raised, so that a text change it causes still reaches the box
    // through textDidChange before the box's text is read back below.
    m_input->unmarkText();
    m_loading = true;
    // setPlainText resets the cursor, so the selection is kept aside and put back below; otherwise
    // each style change would throw the caret to the start.
    const QTextCursor before = m_input->textCursor();
    const int anchor = before.anchor(), position = before.position();
    const double scale = m_canvas->scale();
    // The field is in screen pixels, so the font grows with the zoom: size 12 at scale 2 is shown
    // at 24. After a change of scale the field must be loaded again, as show does.
    m_input->setFont(m_box->displayFont(m_box->fontSize() * scale));
    QPalette pal = m_input->palette();
    pal.setColor(QPalette::Text, m_box->fontColor());
    m_input->setPalette(pal);
    m_input->setTextColor(m_box->fontColor());
    m_input->setPlainText(m_box->userText());
    // Vertical text takes its alignment from the box's vertical setting, so no paragraph alignment
    // is applied to it.
    if (m_box->isCircular() || !m_box->isWritingModeTbRl()) {
        const Qt::Alignment a = m_box->alignmentType() == 2 ? Qt::AlignRight
            : m_box->alignmentType() == 1                    ? Qt::AlignHCenter
                                                             : Qt::AlignLeft;
        QTextCursor all(m_input->document());
        all.select(QTextCursor::Document);
        QTextBlockFormat format;
        format.setAlignment(a);
        all.mergeBlockFormat(format);
    }
    const int length = int(m_box->userText().size());
    // Restored only if both ends still fit: with a selection from 3 to 8 and a text of 5
    // characters, the cursor stays where setPlainText left it.
    if (anchor <= length && position <= length) {
        QTextCursor c = m_input->textCursor();
        c.setPosition(anchor);
        c.setPosition(position, QTextCursor::KeepAnchor);
        m_input->setTextCursor(c);
    }
    m_loading = false;
    if (auto* frame = static_cast<InputBoxFrame*>(m_inputBox.data())) {
        QColor bg = Qt::transparent;
        if (m_box->isFill()) {
            bg = m_box->bgColor();
            // Opacity multiplies the colour's own alpha: 0.5 of a half-transparent colour leaves
            // 0.25.
            bg.setAlphaF(bg.alphaF() * std::clamp(m_box->opacity(), 0.f, 1.f));
        }
        frame->background = bg;
        frame->update();
    }
    m_input->ensureCursorVisible();
    m_input->viewport()->update();
}

void TextBoxOperatorController::textDidChange()
{
    if (!m_box)
        return;
    m_box->setUserText(m_input->toPlainText());
    if (m_enableHScroller) {
        // An arc's input box grows with its one line and never wraps.
        const int needed = int(std::ceil(m_input->document()->idealWidth())) + 8;
        // The field only grows here: an ideal width of 150.3 asks for 151 + 8 = 159, and the frame
        // takes 4 more for its 2 pixels on each side. updateInputBoxViewPosition brings back the
        // box's own width.
        if (needed > m_input->width()) {
            m_input->resize(needed, m_input->height());
            m_inputBox->resize(needed + 4, m_inputBox->height());
        }
    }
    m_box->redraw();
}

// An empty result means that the text is not typed in vertical columns. The size is in page units,
// with the scale passed beside it.
VerticalTextField TextBoxOperatorController::verticalTextField() const
{
    if (!m_box || m_box->isCircular() || !m_box->isWritingModeTbRl() || !m_box->textView())
        return {};
    return { m_box->textView(), m_box->controlFrame().size(), m_canvas->scale() };
}

QRectF TextBoxOperatorController::inputViewRect() const
{
    if (!m_box)
        return {};
    // A box without a page frame of its own is measured against the page in the preview.
    const QRectF page = m_box->pageFrame().isEmpty() && m_canvas->preview()
        ? QRectF(QPointF(), m_canvas->preview()->size())
        : QRectF(QPointF(), m_box->pageFrame().size());
    QRectF r = m_box->controlFrame();
    // Circular text is typed on a straight line, centred across the page at a quarter of its
    // height: on a page of 400 by 800, a box of 160 by 30 goes to x 120, y 185. Past half a turn
    // the chord shrinks again, so the outer diameter is used as the width.
    if (m_box->isCircular()) {
        float w = float(r.width());
        if (const ArcTextView* arc = m_box->arcTextView(); arc && arc->centralAngle() > 3.141592653589793)
            w = 2 * arc->outsideRadius();
        r = QRectF(page.width() / 2 - w / 2, page.height() * 0.25 - r.height() / 2, w, r.height());
    } else {
        // Vertical text is typed in its own columns, in the box's own shape.
        if (m_box->controlRotation() > 0) {
            // A turned box is edited upright, about the centre it has on the page.
            const QPointF c = GetCenterOfRect(m_box->controlFrame(), m_box->controlRotation());
            r.moveTopLeft(c - QPointF(r.width() / 2, r.height() / 2));
        }
        // Pushes the field back onto the page along one axis: position 180 and length 50 within
        // 200 become position 150. A length over the limit is cut to it and starts at 0.
        const auto fit = [](double& pos, double& len, double limit) {
            if (len > limit) {
                len = limit;
                pos = 0;
                return;
            }
            if (pos < 0)
                pos = 0;
            if (pos + len > limit)
                pos -= pos + len - limit;
        };
        double x = r.x(), y = r.y(), w = r.width(), h = r.height();
        fit(x, w, page.width());
        fit(y, h, page.height());
        r = QRectF(x, y, w, h);
    }
    // Up to here the rectangle is in page units; it is scaled and rounded, then moved by the
    // page's rounded place in the viewport, which changes with scrolling.
    const QRectF scaled = NSRoundRect(NSScaleRect(r, float(m_canvas->scale())));
    return scaled.translated(RoundPoint(m_canvas->pageRectInViewport().topLeft()));
}

void TextBoxOperatorController::updateInputBoxViewPosition()
{
    const QRect r = inputViewRect().toRect();
    // The frame lies 2 pixels outside the text.
    m_inputBox->setGeometry(r.adjusted(-2, -2, 2, 2));
    m_input->setGeometry(2, 2, r.width(), r.height());
    const QRect box = m_inputBox->geometry();
    QWidget* host = m_canvas->viewport();
    // QRect::right() is the last pixel inside, hence the + 1: the palette's right edge lines up
    // with the frame's. The inner max keeps the clamp's bounds in order when the viewport is
    // narrower than the palette.
    int px = box.right() + 1 - m_panel->width();
    int py = box.bottom() + 1 + 2;
    px = std::clamp(px, 0, std::max(0, host->width() - m_panel->width()));
    // Without room below, the palette goes above the box, and no higher than the top of the
    // viewport even if it then covers the box.
    if (py + m_panel->height() > host->height())
        py = std::max(0, box.top() - m_panel->height() - 2);
    m_panel->move(px, py);
}

void TextBoxOperatorController::show()
{
    if (!m_box)
        return;
    // Collapsed first, because the placing that follows depends on the palette's height.
    changePaletteHeight(false);
    updateInputBoxViewPosition();
    m_inputBox->show();
    m_inputBox->raise();
    m_input->show();
    m_panel->show();
    m_panel->raise();
    if (!moveVisibleRect()) {
        // Too large for the visible area: zoom out to 99 % of the scale at which it fits.
        if (const double z = fittingScale(); z > 0) {
            m_canvas->setIsFitting(false);
            m_canvas->setScale(z * 0.99);
            m_canvas->arrangeAtScaleChanging();
            // The new scale changes both the font size and the rectangle, so both are renewed
            // before the second try to bring the box into view.
            setStringForInputBox();
            updateInputBoxViewPosition();
        }
        moveVisibleRect();
    }
    m_input->setFocus(Qt::OtherFocusReason);
    // The press that started the editing hands the focus to the canvas when it ends.
    QTimer::singleShot(0, m_input, [input = m_input] {
        // By the time the timer fires the editing may be over, and a hidden field must not take
        // the focus.
        if (input && input->isVisible())
            input->setFocus(Qt::OtherFocusReason);
    });
}

// Answers false only when no move can help, either because the text area is larger than the
// viewport or the scale is not positive; show then zooms out.
bool TextBoxOperatorController::moveVisibleRect()
{
    const QRect visible = m_canvas->viewport()->rect();
    const QRect box = m_inputBox->geometry();
    if (visible.contains(box))
        return true;
    const QRect shrunk = box.adjusted(2, 2, -2, -2);
    // The 2 pixel frame is left out of the comparison, so a box whose text area just fits is
    // scrolled to rather than zoomed.
    if (visible.width() - shrunk.width() < -0.9 || visible.height() - shrunk.height() < -0.9)
        return false;
    QPointF delta;
    const QRect wanted = box.adjusted(-2, -2, 2, 2);
    if (wanted.left() < visible.left())
        delta.rx() = wanted.left() - visible.left();
    else if (wanted.right() > visible.right())
        delta.rx() = wanted.right() - visible.right();
    if (wanted.top() < visible.top())
        delta.ry() = wanted.top() - visible.top();
    else if (wanted.bottom() > visible.bottom())
        delta.ry() = wanted.bottom() - visible.bottom();
    const double scale = m_canvas->scale();
    if (scale <= 0)
        return false;
    // delta is in viewport pixels and the centre in page units: 30 pixels at scale 2 move the
    // centre by 15.
    m_canvas->setPreviewCenter(m_canvas->visibleCenterInPage() + delta / scale);
    m_canvas->arrangeAtScaleChanging();
    updateInputBoxViewPosition();
    return true;
}

// The scale at which the text area fills the viewport in its tighter direction, or 0 if it already
// fits both ways. A field 800 pixels wide at scale 2 covers 400 page units, so a viewport of 600
// gives 1.5.
double TextBoxOperatorController::fittingScale() const
{
    const QSizeF visible = m_canvas->viewport()->size();
    const QSizeF box = QSizeF(m_inputBox->size()) - QSizeF(4, 4);
    const double s = m_canvas->scale();
    double z = 0;
    if (visible.width() < box.width())
        z = visible.width() / (box.width() / s);
    if (visible.height() < box.height()) {
        const double z2 = visible.height() / (box.height() / s);
        if (z == 0 || z2 < z)
            z = z2;
    }
    return z;
}

void TextBoxOperatorController::hide()
{
    if (!m_input || !m_inputBox || !m_panel)
        return;
    // While m_box is still set, text this settles can still reach the box; after
    // settingTextBoxOperatorForHide, textDidChange would drop it.
    m_input->unmarkText();
    m_inputBox->hide();
    m_panel->hide();
}

void TextBoxOperatorController::settingTextBoxOperatorForHide()
{
    // Lets go of the box without hiding anything; hide does that part.
    m_box = nullptr;
    if (m_input)
        m_input->document()->clearUndoRedoStacks();
}

void TextBoxOperatorController::redrawCanvas()
{
    m_canvas->redrawPage();
    m_canvas->viewport()->update();
}

// ---- Controls ---------------------------------------------------------------------------------

void TextBoxOperatorController::applyAndRedraw()
{
    if (!m_box)
        return;
    setStringForInputBox();
    m_box->redraw();
}

void TextBoxOperatorController::changeFontSize(int size)
{
    if (!m_box)
        return;
    m_box->setFontSize(float(std::clamp(size, kMinFontSize, kMaxFontSize)));
    applyAndRedraw();
}

// At the limit setValue changes nothing and the spin box stays silent, so the direct call makes
// sure the size shown is applied to the box.
void TextBoxOperatorController::changeFontSizeUp()
{
    m_fontSize->setValue(std::clamp(m_fontSize->value() + 1, kMinFontSize, kMaxFontSize));
    changeFontSize(m_fontSize->value());
}

void TextBoxOperatorController::changeFontSizeDown()
{
    m_fontSize->setValue(std::clamp(m_fontSize->value() - 1, kMinFontSize, kMaxFontSize));
    changeFontSize(m_fontSize->value());
}

void TextBoxOperatorController::changeFontName(const QString& family)
{
    if (!m_box)
        return;
    m_box->setFontName(family);
    // The new family may have no bold or italic style, so both are cleared before the buttons are
    // refreshed.
    m_box->setIsBold(false);
    m_box->setIsItalic(false);
    refreshStyleButtons();
    applyAndRedraw();
}

void TextBoxOperatorController::changeFontColor(const QColor& color)
{
    if (!m_box)
        return;
    m_box->setFontColor(color);
    QPixmap swatch(24, 14);
    swatch.fill(color);
    m_color->setIcon(swatch);
    applyAndRedraw();
}

void TextBoxOperatorController::changeAlignment(int index)
{
    if (!m_box || index < 0 || index > 2)
        return;
    // A click on the checked button has already unchecked it, so all three are set again to leave
    // exactly the chosen one on.
    for (int i = 0; i < 3; ++i)
        m_align[i]->setChecked(i == index);
    if (!m_box->isCircular() && m_box->isWritingModeTbRl()) {
        // Top, middle or bottom of the columns, which the input box shows as the box does.
        m_box->setValignmentType(quint32(index));
        // The field's text is not reloaded on this path, so it has to be told to repaint.
        m_input->viewport()->update();
        m_box->redraw();
        return;
    }
    m_box->setAlignmentType(quint32(index));
    applyAndRedraw();
}

// Reached when the user toggles the button; refreshStyleButtons blocks the signal, so showing a
// box's state does not come through here.
void TextBoxOperatorController::changeBoldMask(bool on)
{
    if (!m_box)
        return;
    m_box->setIsBold(on);
    applyAndRedraw();
}

void TextBoxOperatorController::changeItalicMask(bool on)
{
    if (!m_box)
        return;
    m_box->setIsItalic(on);
    applyAndRedraw();
}

void TextBoxOperatorController::changeOutline(bool on)
{
    if (!m_box)
        return;
    m_box->setIsOutline(on);
    applyAndRedraw();
}

void TextBoxOperatorController::changeShadow(bool on)
{
    if (!m_box)
        return;
    m_box->setIsShadow(on);
    applyAndRedraw();
}

void TextBoxOperatorController::changePaletteHeight(bool expand)
{
    // The height is compared as well as the flag, so a panel whose size does not match its state
    // is still corrected.
    if (expand == m_expanded && m_panel->height() == (expand ? kExpandedHeight : kCollapsedHeight))
        return;
    m_expanded = expand;
    m_panel->resize(kPanelWidth, expand ? kExpandedHeight : kCollapsedHeight);
    m_separator->setVisible(expand);
    m_showButton->setVisible(!expand);
    m_hideButton->setVisible(expand);
}

// ---- Focus ------------------------------------------------------------------------------------

void TextBoxOperatorController::focusChanged(QWidget*, QWidget* now)
{
    // The canvas takes the focus at every press; a press beside the box deselects it, which
    // ends the editing there.
    if (!m_box || !now || now == m_canvas || now == m_canvas->viewport())
        return;
    // Popups of the palette (the font list) and the colour dialog keep the box in editing.
    for (QWidget* w = now; w; w = w->parentWidget())
        if (w == m_inputBox || w == m_panel || qobject_cast<QColorDialog*>(w))
            return;
    // Held in a local, so the call does not depend on m_box, which may be cleared while the
    // editing ends.
    TextBoxViewController* box = m_box;
    box->endTextBoxEditing();
}
