// The drawing and state of one HUD button: outline, state bitmap and title in the colours
// of the colour tables. A cell is not a widget: GXHUDButton draws one, GXHUDRadioMatrix a
// grid of them. The owner copies its enabled, pressed and on states into the cell before
// drawing. Button types are numbered as on the original platform (see ButtonType).
#pragma once

#include "common/image/ResourceImage.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

#include <memory>

class GXPartsImage;
class QPainter;
class QPainterPath;

class GXHUDButtonCell {
public:
    enum ButtonType {
        MomentaryLight = 0,
        PushOnPushOff = 1,
        Toggle = 2,
        Switch = 3, // check box
        Radio = 4,
        MomentaryChange = 5,
        OnOff = 6,
        MomentaryPushIn = 7, // the ordinary push button
    };
    // Which corners of the outline are rounded.
    enum RoundSide { RoundNone = 0, RoundLeft = 1, RoundRight = 2, RoundBoth = 3 };
    enum ImagePosition { NoImage, ImageOnly, ImageLeft, ImageOverlaps };

    GXHUDButtonCell();
    virtual ~GXHUDButtonCell();
    GXHUDButtonCell(const GXHUDButtonCell&) = delete;
    GXHUDButtonCell& operator=(const GXHUDButtonCell&) = delete;

    // The HUD set-up: font colours, round sides, check-box and radio bitmaps, type colours.
    virtual void initSettings();
    // The type last given, as the original platform numbers it.
    int buttonType() const { return m_buttonType; }
    void setButtonType(int type);
    // A type that shows its on state by background and grey level marks the cell a toggle
    // and hands the drawing of that state to the cell.
    void setButtonColor();
    bool isToggle() const { return m_isToggle; }
    // True when the type flips its on state on each click.
    bool flipsStateOnClick() const;

    // Whole-cell drawing: outline, image, title.
    virtual void drawWithFrame(QPainter& painter, const QRectF& frame);
    virtual void drawBezelWithFrame(QPainter& painter, const QRectF& frame);
    // The outline of a HUD control, from the middle of its bottom edge, with corners of
    // radius 2 on the rounded sides.
    static QPainterPath outlinePath(const QRectF& rect, bool roundLeft, bool roundRight);
    virtual QRectF drawTitle(QPainter& painter, const QString& title, const QRectF& frame);
    virtual void drawImage(QPainter& painter, const QImage& image, const QRectF& frame);

    // What the drawing chooses, for the current states.
    QColor outlineColor() const;
    QColor titleColor() const;
    // The bitmap drawn for the current states; `fallback` (the plain image) where no
    // bitmap set applies.
    QImage stateImage(const QImage& fallback = {}) const;
    // The same before it is decoded: its size is read from the file's header.
    ResourceImage stateResource(const ResourceImage& fallback = {}) const;
    QRectF titleRectForBounds(const QRectF& frame) const;
    QRectF imageRectForBounds(const QRectF& frame, const QImage& image) const;

    // States copied in by the owner.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted) { m_highlighted = highlighted; }
    int state() const { return m_state; }
    void setState(int state) { m_state = state ? 1 : 0; }
    bool isBordered() const { return m_bordered; }
    void setBordered(bool bordered) { m_bordered = bordered; }
    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    QFont font() const { return m_font; }
    void setFont(const QFont& font) { m_font = font; }
    QImage image() const { return m_image.image(); }
    const ResourceImage& imageResource() const { return m_image; }
    void setImage(const ResourceImage& image) { m_image = image; }
    ImagePosition imagePosition() const { return m_imagePosition; }
    void setImagePosition(ImagePosition position) { m_imagePosition = position; }
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment; }

    int roundSide() const { return m_roundSide; }
    void setRoundSide(int side) { m_roundSide = side; }
    std::shared_ptr<GXPartsImage> partsImage() const { return m_partsImage; }
    void setPartsImage(std::shared_ptr<GXPartsImage> image) { m_partsImage = std::move(image); }
    std::shared_ptr<GXPartsImage> checkBoxOnImage() const { return m_checkBoxOnImage; }
    std::shared_ptr<GXPartsImage> checkBoxOffImage() const { return m_checkBoxOffImage; }
    std::shared_ptr<GXPartsImage> radioOnImage() const { return m_radioOnImage; }
    std::shared_ptr<GXPartsImage> radioOffImage() const { return m_radioOffImage; }

    double textXMargin() const { return m_textXMargin; }
    void setTextXMargin(double v) { m_textXMargin = v; }
    double textYMargin() const { return m_textYMargin; }
    void setTextYMargin(double v) { m_textYMargin = v; }
    double textWidthMargin() const { return m_textWidthMargin; }
    void setTextWidthMargin(double v) { m_textWidthMargin = v; }
    double textHeightMargin() const { return m_textHeightMargin; }
    void setTextHeightMargin(double v) { m_textHeightMargin = v; }
    double imageXMargin() const { return m_imageXMargin; }
    void setImageXMargin(double v) { m_imageXMargin = v; }
    double imageYMargin() const { return m_imageYMargin; }
    void setImageYMargin(double v) { m_imageYMargin = v; }
    double imageWidthMargin() const { return m_imageWidthMargin; }
    void setImageWidthMargin(double v) { m_imageWidthMargin = v; }
    double imageHeightMargin() const { return m_imageHeightMargin; }
    void setImageHeightMargin(double v) { m_imageHeightMargin = v; }

    bool mouseEntered() const { return m_mouseEntered; }
    void setMouseEntered(bool entered) { m_mouseEntered = entered; }
    bool holdLock() const { return m_holdLock; }
    // Releasing the lock of an on button switches it off.
    void setHoldLock(bool lock);

    QFont drawFont() const { return m_drawFont; }
    void setDrawFont(const QFont& font) { m_drawFont = font; m_hasDrawFont = true; }
    QColor normalFontColor() const { return m_normalFontColor; }
    void setNormalFontColor(const QColor& c) { m_normalFontColor = c; }
    QColor mouseOverFontColor() const { return m_mouseOverFontColor; }
    void setMouseOverFontColor(const QColor& c) { m_mouseOverFontColor = c; }
    QColor clickFontColor() const { return m_clickFontColor; }
    void setClickFontColor(const QColor& c) { m_clickFontColor = c; }
    QColor grayoutFontColor() const { return m_grayoutFontColor; }
    void setGrayoutFontColor(const QColor& c) { m_grayoutFontColor = c; }

protected:
    // The bitmap of `set` for the current states (order of the push-button rows).
    QImage pushStateImage(const GXPartsImage& set) const;
    const ResourceImage& pushStateResource(const GXPartsImage& set) const;

private:
    int m_buttonType = MomentaryPushIn;
    bool m_showsStateByBackgroundAndGray = false;
    bool m_highlightsByNothing = false;
    bool m_isToggle = false;
    bool m_enabled = true;
    bool m_highlighted = false;
    int m_state = 0;
    bool m_bordered = true;
    QString m_title;
    QFont m_font;
    ResourceImage m_image;
    ImagePosition m_imagePosition = ImageOverlaps;
    Qt::Alignment m_alignment = Qt::AlignCenter;

    int m_roundSide = RoundBoth;
    std::shared_ptr<GXPartsImage> m_partsImage;
    std::shared_ptr<GXPartsImage> m_checkBoxOnImage;
    std::shared_ptr<GXPartsImage> m_checkBoxOffImage;
    std::shared_ptr<GXPartsImage> m_radioOnImage;
    std::shared_ptr<GXPartsImage> m_radioOffImage;
    double m_textXMargin = 0;
    double m_textYMargin = 0;
    double m_textWidthMargin = 0;
    double m_textHeightMargin = 0;
    double m_imageXMargin = 0;
    double m_imageYMargin = 0;
    double m_imageWidthMargin = 0;
    double m_imageHeightMargin = 0;
    bool m_mouseEntered = false;
    bool m_holdLock = false;
    QFont m_drawFont;
    bool m_hasDrawFont = false;
    QColor m_normalFontColor;
    QColor m_mouseOverFontColor;
    QColor m_clickFontColor;
    QColor m_grayoutFontColor;
};
