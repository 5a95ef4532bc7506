// The combo box of the HUD look: an editable QComboBox drawn by GXHUDComboBoxCell, whose
// text part and arrow light up separately under the pointer.
#pragma once

#include "controls/hud/GXHUDComboBoxCell.h"

#include <QComboBox>

class GXHUDComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit GXHUDComboBox(QWidget* parent = nullptr);

    GXHUDComboBoxCell* cell() { return &m_cell; }
    void setControlSize(int size);
    bool isEditing() const;
    void updateMouseEntered();
    void updateMouseEntered(bool textEntered, bool buttonEntered);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeEditor();
    void refreshEditorColors();

    GXHUDComboBoxCell m_cell;
};
