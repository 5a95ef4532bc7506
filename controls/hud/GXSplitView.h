// A split view whose divider is a flat line with a grip image in its middle that lights up
// while the pointer is on the divider after the first pane. Its thickness is 0 (no visible
// divider) until set; 5 is the default.
#pragma once

#include <QSplitter>

class GXSplitView : public QSplitter {
    Q_OBJECT
public:
    explicit GXSplitView(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);

    static float defaultDividerThickness() { return 5.0f; }
    float dividerThickness() const { return m_dividerThickness; }
    void setDividerThickness(float thickness);
    void setDefaultDividerThickness() { setDividerThickness(defaultDividerThickness()); }
    // Panes side by side (a vertical divider).
    bool isVertical() const { return orientation() == Qt::Horizontal; }

    int separatorColorStatus() const { return m_separatorColorStatus; }
    void setSeparatorColorStatus(int status);
    // Re-evaluates the status for a point in the split view.
    void changeSeparatorColor(const QPointF& point);
    QRectF calcLineSeparatorRect() const;
    QRectF calcLineSeparatorAreaRect() const;
    QRectF lineSeparatorRect() const { return m_lineSeparatorRect; }
    QRectF lineSeparatorAreaRect() const { return m_lineSeparatorAreaRect; }
    // Number of times the divider was marked for redisplay by a status change.
    int dividerRedisplayCount() const { return m_redisplays; }

    // Fills the divider and centres the grip on it.
    void drawDividerInRect(QPainter& painter, const QRectF& rect) const;

protected:
    QSplitterHandle* createHandle() override;

private:
    float m_dividerThickness = 0;
    int m_separatorColorStatus = 0;
    QRectF m_lineSeparatorRect;
    QRectF m_lineSeparatorAreaRect;
    int m_redisplays = 0;
};
