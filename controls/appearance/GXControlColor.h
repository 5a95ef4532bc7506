// One text colour per state of one widget, filled by its owner (the HUD text cell fills one
// from the font tables). An unset colour is an invalid QColor: there are no defaults.
#pragma once

#include <QColor>

class GXControlColor {
public:
    GXControlColor() = default;

    QColor grayout() const { return m_grayout; }
    void setGrayout(const QColor& color) { m_grayout = color; }
    QColor normal() const { return m_normal; }
    void setNormal(const QColor& color) { m_normal = color; }
    QColor click() const { return m_click; }
    void setClick(const QColor& color) { m_click = color; }
    QColor mouseOver() const { return m_mouseOver; }
    void setMouseOver(const QColor& color) { m_mouseOver = color; }
    QColor select() const { return m_select; }
    void setSelect(const QColor& color) { m_select = color; }
    QColor edit() const { return m_edit; }
    void setEdit(const QColor& color) { m_edit = color; }

private:
    QColor m_grayout;
    QColor m_normal;
    QColor m_click;
    QColor m_mouseOver;
    QColor m_select;
    QColor m_edit;
};
