// A colour well drawn by a GXColorWellCell. A click links the shared colour dialog to it
// (one well at a time): the dialog's colour becomes the well's while it is linked.
#pragma once

#include "controls/hud/GXColorWellCell.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <memory>

class QColorDialog;

class GXColorWell : public QWidget {
    Q_OBJECT
public:
    explicit GXColorWell(QWidget* parent = nullptr);
    ~GXColorWell() override;

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    GXColorWellCell* colorWellCell() const { return m_cell.get(); }
    // A new cell takes the well's enabled state.
    void setColorWellCell(std::unique_ptr<GXColorWellCell> cell);
    bool isActive() const { return m_active; }
    // Links the colour dialog to this well; `exclusive` unlinks any other well first.
    void activate(bool exclusive);
    void deactivate();
    void setEnabled(bool enabled);

    // The one colour dialog of the application (non-modal), made on first use.
    static QColorDialog* sharedColorDialog();
    static GXColorWell* activeWell();
    // Unlinks the linked well and puts the dialog away (nothing when it was never made).
    static void closeSharedColorDialog();

    QSize sizeHint() const override { return QSize(44, 23); }

signals:
    void colorChanged(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::unique_ptr<GXColorWellCell> m_cell;
    QColor m_color = Qt::black;
    bool m_active = false;
};
