/*
 * Ties the checked state of one or two disclosure controls to a target view, a title colour and a
 * delegate. Clicks, setExpand() and a press on the title first change the checked state, then go
 * through expandAction(), which reads it back into m_expand and updates the rest. closeExpand()
 * does its own updates outside that path, which is why it stays silent. awakeFromNib() belongs
 * after setTargetView(), because without a target it leaves the platform control without a parent.
 */
#include "controls/hud/GXExpander.h"

#include "controls/appearance/GXFontColors.h"
#include "controls/appearance/GXPartsImage.h"
#include "controls/hud/GXHUDButton.h"

#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

GXExpander::GXExpander(QWidget* parent)
    : QWidget(parent)
    , m_disclosure(new QToolButton)
{
    setMouseTracking(true);
    m_disclosure->setGeometry(0, 0, 24, 24);
    m_disclosure->setCheckable(true);
    m_disclosure->setAutoRaise(true);
    // Reached by Tab and turned by Space, as a person without a pointer opens the group.
    m_disclosure->setFocusPolicy(Qt::TabFocus);
    m_disclosure->setStyleSheet(QStringLiteral("QToolButton { border: none; color: rgb(200,200,200); }"));
    // setChecked() does not emit clicked, so state changes made from code do not run
    // expandAction() a second time.
    connect(m_disclosure, &QToolButton::clicked, this, [this] { expandAction(m_disclosure); });
    setExpand(true);
}

GXExpander::~GXExpander()
{
    // Once the control has a parent, Qt deletes it with that parent; until then it belongs to this
    // object alone.
    if (!m_disclosure->parent())
        delete m_disclosure;
}

void GXExpander::awakeFromNib()
{
    if (m_targetView) {
        // setParent() hides a widget, so show() has to follow it.
        m_disclosure->setParent(this);
        m_disclosure->show();
        // The target goes directly under the header when nothing else lays the two out.
        QWidget* holder = m_targetView->parentWidget();
        // A header at y 100 that is 24 high puts its target at y 124. Inside a GXExpandView the
        // column's own layout sets the position.
        if (holder && holder == parentWidget() && !holder->inherits("GXExpandView"))
            m_targetView->setGeometry(m_targetView->x(), y() + height(), width(), m_targetView->height());
    }
    setExpand(true);
}

void GXExpander::setTitleText(QLabel* title)
{
    m_titleText = title;
    // The accessible name is copied once, so a later change of the label's text needs another
    // call. A null title leaves the names as they were.
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(m_disclosure), static_cast<QAbstractButton*>(m_imageDisclosure)}) {
        if (title && button)
            button->setAccessibleName(title->text());
    }
    applyTitleColor(m_expand);
}

void GXExpander::applyTitleColor(bool highlighted)
{
    if (!m_titleText)
        return;
    QPalette pal = m_titleText->palette();
    pal.setColor(QPalette::WindowText, highlighted ? GXFontColors::selectColor() : GXFontColors::normalColor());
    m_titleText->setPalette(pal);
}

void GXExpander::setExpand(bool expand)
{
    m_expand = expand;
    m_disclosure->setChecked(expand);
    // Both controls get the state, since expandAction() may read either of them.
    if (m_imageDisclosure)
        m_imageDisclosure->setChecked(expand);
    expandAction(m_disclosure);
}

void GXExpander::expandAction(QObject*)
{
    // The image button decides while the platform control is hidden; otherwise the platform
    // control does. The other one is brought into line, so a later switch between them keeps the
    // state.
    if (m_imageDisclosure && m_disclosure->isHidden()) {
        m_expand = m_imageDisclosure->isChecked();
        m_disclosure->setChecked(m_expand);
        m_imageDisclosure->setPartsImage(m_expand ? m_expandPartsImage : m_foldPartsImage);
    } else {
        m_expand = m_disclosure->isChecked();
        if (m_imageDisclosure)
            m_imageDisclosure->setChecked(m_expand);
    }
    m_disclosure->setArrowType(m_expand ? Qt::DownArrow : Qt::RightArrow);
    applyTitleColor(m_expand);
    if (m_targetView)
        m_targetView->setVisible(m_expand);
    if (m_delegate)
        m_delegate->expanderDidExpand(this);
}

void GXExpander::closeExpand()
{
    m_disclosure->setChecked(false);
    m_disclosure->setArrowType(Qt::RightArrow);
    if (m_imageDisclosure) {
        m_imageDisclosure->setChecked(false);
        m_imageDisclosure->setPartsImage(m_foldPartsImage);
    }
    if (m_targetView)
        m_targetView->hide();
    if (m_titleText) {
        applyTitleColor(false);
        if (m_imageDisclosure)
            m_imageDisclosure->updateMouseEntered(false);
    }
    m_expand = false;
}

void GXExpander::setVisible(bool visible)
{
    // Folding first hides the target along with its header, and the header comes back folded when
    // it is shown again. As closeExpand() is silent, the delegate hears of the change once, from
    // the call below.
    if (!visible && m_expand)
        closeExpand();
    // Only an explicit hide or show counts, not the header appearing with its window.
    const bool wasHidden = isHidden();
    QWidget::setVisible(visible);
    if (m_delegate && wasHidden != isHidden())
        m_delegate->expanderDidExpand(this);
}

void GXExpander::setDisclosurePartsImage(std::shared_ptr<GXPartsImage> expandImage, std::shared_ptr<GXPartsImage> foldImage)
{
    // Centres the image on the header's height: an image 20 high in a header 30 high gives y 5.
    const double h = expandImage ? expandImage->normalResource().size().height() : 0;
    setDisclosurePartsImage(expandImage, foldImage, QPointF(0, (height() - h) / 2));
}

void GXExpander::setDisclosurePartsImage(std::shared_ptr<GXPartsImage> expandImage, std::shared_ptr<GXPartsImage> foldImage,
                                         const QPointF& offset)
{
    m_expandPartsImage = std::move(expandImage);
    m_foldPartsImage = std::move(foldImage);
    if (m_expandPartsImage && m_foldPartsImage) {
        if (!m_imageDisclosure) {
            m_imageDisclosure = new GXHUDButton(this);
            m_imageDisclosure->setButtonType(GXHUDButtonCell::MomentaryPushIn);
            // setButtonType() has just made the button non-checkable, as this type does not flip
            // on a click, so setCheckable() has to come after it.
            m_imageDisclosure->setCheckable(true);
            m_imageDisclosure->setBordered(false);
            m_imageDisclosure->cell()->setImagePosition(GXHUDButtonCell::ImageOnly);
            m_imageDisclosure->setFocusPolicy(Qt::TabFocus);
            if (m_titleText)
                m_imageDisclosure->setAccessibleName(m_titleText->text());
            connect(m_imageDisclosure, &QAbstractButton::clicked, this, [this] { expandAction(m_imageDisclosure); });
        }
        // Takes over the current state, so a change of images neither expands nor folds.
        m_imageDisclosure->setChecked(m_disclosure->isChecked());
        const ResourceImage& normal = m_expandPartsImage->normalResource();
        m_imageDisclosure->setGeometry(QRectF(offset, normal.deviceIndependentSize()).toRect());
        m_imageDisclosure->setImage(normal);
        m_imageDisclosure->setPartsImage(m_imageDisclosure->isChecked() ? m_expandPartsImage : m_foldPartsImage);
        m_disclosure->hide();
        m_imageDisclosure->show();
    } else {
        if (m_imageDisclosure)
            m_imageDisclosure->hide();
        // show() on a control without a parent would open it as a window of its own.
        if (m_disclosure->parent())
            m_disclosure->show();
    }
}

void GXExpander::setExpanderColor(bool on)
{
    // An expanded title keeps its highlight wherever the pointer goes.
    if (m_expand)
        return;
    applyTitleColor(on);
    if (m_imageDisclosure)
        m_imageDisclosure->updateMouseEntered(on);
    update();
}

bool GXExpander::pressTargetsHeader(const QPointF& point) const
{
    // geometry() is in the coordinates of a widget's parent, so the title has to be a direct child
    // of the header for this test to match.
    return (m_imageDisclosure && m_imageDisclosure->isVisible() && m_imageDisclosure->geometry().contains(point.toPoint()))
        || (m_titleText && m_titleText->geometry().contains(point.toPoint()));
}

void GXExpander::enterEvent(QEnterEvent*)
{
    setExpanderColor(true);
}

void GXExpander::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton) {
        // A drag disarms the press.
        m_canExpandFromTextField = false;
        return;
    }
    setExpanderColor(pressTargetsHeader(event->position()));
}

void GXExpander::leaveEvent(QEvent*)
{
    setExpanderColor(false);
}

void GXExpander::mousePressEvent(QMouseEvent* event)
{
    // A press on the title expands but never folds; folding is left to the disclosure controls.
    if (m_expand || event->button() != Qt::LeftButton)
        return;
    if (pressTargetsHeader(event->position()))
        m_canExpandFromTextField = true;
}

void GXExpander::mouseReleaseEvent(QMouseEvent*)
{
    if (!m_canExpandFromTextField)
        return;
    // expandAction() reads the checked state and ignores its argument, so the control in use has
    // to be checked first.
    if (m_imageDisclosure && m_imageDisclosure->isVisible())
        m_imageDisclosure->setChecked(true);
    else
        m_disclosure->setChecked(true);
    expandAction(this);
    m_canExpandFromTextField = false;
}
