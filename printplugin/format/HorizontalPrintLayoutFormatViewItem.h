// One item of the layout-format strip: a small picture of the layout and its name, drawn
// selected, under the mouse or pressed; a single click selects it through the strip.
#pragma once

#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <memory>

class GXPartsImage;

class HorizontalPrintLayoutFormatViewItem : public QWidget {
public:
    explicit HorizontalPrintLayoutFormatViewItem(const QRect& frame, QWidget* parent = nullptr);

    // From an item description: "name", "image" (a GXPartsImage) and "formatID".
    void setInfoWithLayoutName(const QString& name, std::shared_ptr<GXPartsImage> image, int formatID);
    void deleteItem();
    bool selected() const { return m_selected; }
    void setSelected(bool selected);
    int layoutFormat() const { return m_layoutFormat; }
    QString layoutName() const { return m_layoutName; }
    bool isMouseEntered() const { return m_isMouseEntered; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    std::shared_ptr<GXPartsImage> m_partsImage;
    QString m_layoutName;
    bool m_selected = false;
    bool m_isToggleMode = false;
    bool m_isMouseDown = false;
    bool m_isMouseEntered = false;
    int m_layoutFormat = 0;
};
