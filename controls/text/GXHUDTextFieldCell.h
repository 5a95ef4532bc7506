// The text cell of every HUD label and text box. A label (not editable, or without a
// background) draws only its text; a text box draws a rounded box that turns dark with white
// text while it is being edited. Text colours come from a GXControlColor filled from the
// font and text-box tables by the colour type: 1 the default colours, 2 and 3 the dimmer
// ones, with no box around a label. GXTextField draws through one of these.
#pragma once

#include "controls/appearance/GXControlColor.h"

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

class GXHUDTextFieldCell {
public:
    enum VerticalAlignment { AlignTop = 0, AlignCenter = 1, AlignBottom = 2, AlignOffset = 3 };

    GXHUDTextFieldCell();
    virtual ~GXHUDTextFieldCell();
    GXHUDTextFieldCell(const GXHUDTextFieldCell&) = delete;
    GXHUDTextFieldCell& operator=(const GXHUDTextFieldCell&) = delete;

    // Fills the colour slots for colour type `type` and makes the normal colour the text
    // colour.
    void updateColor(unsigned type);

    unsigned colorType() const { return m_colorType; }
    // A different type recomputes the colours; the same type does nothing.
    void setColorType(unsigned type);
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable);
    // The background flag; every setting recomputes the colours.
    bool backgroundFlag() const { return m_background; }
    void setDrawsBackground(bool draws);
    // The cell itself never asks for a background of the platform's.
    bool drawsBackground() const { return false; }
    // A text box is editable with a background; anything else is a label.
    bool isTextBox() const { return m_editable && m_background; }

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool mouseEntered() const { return m_mouseEntered; }
    void setMouseEntered(bool entered) { m_mouseEntered = entered; }
    int verticalAlignment() const { return m_verticalAlignment; }
    void setVerticalAlignment(int alignment) { m_verticalAlignment = alignment; }
    double topOffset() const { return m_topOffset; }
    void setTopOffset(double offset) { m_topOffset = offset; }
    const GXControlColor& fontColor() const { return m_fontColor; }
    GXControlColor& fontColor() { return m_fontColor; }
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color) { m_textColor = color; }
    // With a bound text colour the cell leaves the text colour alone.
    bool hasTextColorBinding() const { return m_textColorBinding; }
    void setHasTextColorBinding(bool bound) { m_textColorBinding = bound; }

    // Drawing: background and border (the text is the field's). `editing`: the field has the
    // keyboard focus in the active window.
    virtual void drawWithFrame(QPainter& painter, const QRectF& frame, bool editing);
    virtual void drawBackgroundWithPath(QPainter& painter, const QPainterPath& path, bool editing);
    virtual void drawBorderWithPath(QPainter& painter, const QPainterPath& path, bool editing);
    // The top margin of the text for a frame, the text's size and the editing state.
    double verticalAlignmentMargin(const QRectF& frame, const QSizeF& stringSize, bool editing) const;
    // The colour of the text in the current states.
    QColor drawingTextColor(bool editing) const;
    // The outline path of the box for a frame.
    static QPainterPath outlinePath(const QRectF& frame);

    QColor selectionBackgroundColor() const;
    QColor insertionPointColor() const;

    // The placeholder is kept only for a cell shown by a text field.
    void setPlaceholderString(const QString& placeholder, bool shownByTextField);
    QString placeholderString() const { return m_placeholder; }

private:
    GXControlColor m_fontColor;
    QColor m_textColor;
    unsigned m_colorType = 0;
    int m_verticalAlignment = AlignCenter;
    double m_topOffset = 0;
    bool m_editable = true;
    bool m_background = true;
    bool m_enabled = true;
    bool m_mouseEntered = false;
    bool m_textColorBinding = false;
    QString m_placeholder;
};

// The dimmer colours, with no box around a label.
class GXHUDColorType1TextFieldCell : public GXHUDTextFieldCell {
public:
    GXHUDColorType1TextFieldCell() { setColorType(2); }
};

class GXHUDColorType2TextFieldCell : public GXHUDTextFieldCell {
public:
    GXHUDColorType2TextFieldCell() { setColorType(3); }
};
