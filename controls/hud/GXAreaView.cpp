/*
 * Fills its rectangle with a background colour chosen by a numeric type. Types 2 and 3 select the
 * two area colours; other values store an invalid colour, with which paintEvent() draws nothing.
 */
#include "controls/hud/GXAreaView.h"

#include "controls/appearance/GXBasicWindowColors.h"

#include <QPainter>

GXAreaView::GXAreaView(QWidget* parent)
    : QWidget(parent)
{
    setColorType(2);
}

void GXAreaView::setColorType(unsigned type)
{
    if (type == m_colorType)
        return;
    m_colorType = type;
    if (type == 2)
        m_backgroundColor = GXBasicWindowColors::areaBackgroundColor1();
    else if (type == 3)
        m_backgroundColor = GXBasicWindowColors::areaBackgroundColor2();
    else
        m_backgroundColor = QColor();
    update();
}

void GXAreaView::paintEvent(QPaintEvent*)
{
    if (!m_needsBackground || !m_backgroundColor.isValid())
        return;
    QPainter painter(this);
    painter.fillRect(rect(), m_backgroundColor);
}
