#include "controls/hud/GXActionButtonSideButton.h"

#include "controls/appearance/GXPartsImage.h"
#include "controls/hud/GXActionButtonView.h"

GXActionButtonSideButton::GXActionButtonSideButton(int position, QWidget* parent)
    : GXHUDButton(parent)
    , m_Position(position)
    // Each arrow shows the bitmap of its own direction.
    , m_ButtonImage(GXPartsImage::libraryResource(position == Right ? QStringLiteral("ArrowListBox_RightArrowButton_N")
                                                                    : QStringLiteral("ArrowListBox_LeftArrowButton_N")))
{
    setButtonType(GXHUDButtonCell::MomentaryChange);
    setBordered(false);
    // Continuous: one step on the press and more while the arrow is held.
    setAutoRepeat(true);
    setAutoRepeatDelay(400);
    setAutoRepeatInterval(75);
    setFocusPolicy(Qt::NoFocus);
    setImage(m_ButtonImage);
    cell()->setImagePosition(GXHUDButtonCell::ImageOnly);
    connect(this, &QAbstractButton::pressed, this, &GXActionButtonSideButton::buttonDown);
}

GXActionButtonSideButton::~GXActionButtonSideButton() = default;

void GXActionButtonSideButton::buttonDown()
{
    auto* row = qobject_cast<GXActionButtonView*>(parentWidget());
    if (!row)
        return;
    if (m_Position == Left)
        row->leftButtonAction();
    else if (m_Position == Right)
        row->rightButtonAction();
}

void GXActionButtonSideButton::hideEvent(QHideEvent* event)
{
    // The row hides an arrow on the press that brings it to its end; the release then goes
    // elsewhere, and an arrow left held would go on scrolling the row with its repeat.
    if (isDown())
        setDown(false);
    GXHUDButton::hideEvent(event);
}
