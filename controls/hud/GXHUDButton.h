// The push button, check box, radio button and toggle of the HUD look. It draws itself
// through its cell (GXHUDButtonCell or a subclass), tracks whether the pointer is over it
// and can hold an on state against clicks (holdLock).
#pragma once

#include "controls/hud/GXHUDButtonCell.h"

#include <QAbstractButton>

#include <memory>

class GXHUDButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit GXHUDButton(QWidget* parent = nullptr);
    // A button drawn by a cell of a subclass (print, footer).
    GXHUDButton(std::unique_ptr<GXHUDButtonCell> cell, QWidget* parent = nullptr);
    ~GXHUDButton() override;

    GXHUDButtonCell* cell() const { return m_cell.get(); }
    // The type as the cell numbers it; check boxes, radio buttons and the on/off kinds become
    // checkable, radio buttons exclusive among their siblings.
    void setButtonType(int type);
    int buttonType() const { return m_cell->buttonType(); }

    void setPartsImage(std::shared_ptr<GXPartsImage> image);
    std::shared_ptr<GXPartsImage> partsImage() const { return m_cell->partsImage(); }
    void setPartsImageXMargin(double margin) { m_cell->setImageXMargin(margin); update(); }
    void setPartsImageYMargin(double margin) { m_cell->setImageYMargin(margin); update(); }
    void setHoldLock(bool lock);
    bool holdLock() const { return m_cell->holdLock(); }
    void setBordered(bool bordered) { m_cell->setBordered(bordered); update(); }
    bool isBordered() const { return m_cell->isBordered(); }
    // The plain image, drawn where no bitmap set applies.
    void setImage(const ResourceImage& image) { m_cell->setImage(image); update(); }
    QImage image() const { return m_cell->image(); }

    // Hover: whether the pointer is inside the bounds now.
    void updateMouseEntered();
    void updateMouseEntered(bool entered);

    QSize sizeHint() const override;

protected:
    // Copies the widget's states into the cell before it draws or answers.
    void syncCell() const;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setUp();

    std::unique_ptr<GXHUDButtonCell> m_cell;
    // The accessible name taken from the tool tip, so that a later tip replaces it.
    QString m_nameFromToolTip;
};
