// The handle of the page strip: a thin bar across the page area with the open or close arrow,
// and a tab standing on it at the right with the paper name and "page n of m". Only the bar
// and the tab take clicks (the widget's mask); the rest lets them through to the canvas.
// Tab reaches it, Space or Return opens and closes the strip as a click does, and screen
// readers read it as the switch it is, with the tab's words as its text.
#pragma once

#include <QAbstractButton>

#include <functional>

class PageThumbnailListViewUpdownButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kBarHeight = 5;
    static constexpr int kHeight = 24;

    explicit PageThumbnailListViewUpdownButton(QWidget* parent = nullptr);

    void setCurrentPage(int currentPage, int totalPage, const QString& paperName);
    // On: the strip is open.
    bool state() const { return m_state; }
    void setState(bool on);
    void setAcceptsDrawTab(bool accepts);
    // The page text of the tab ("TabTitle" filled in).
    QString pageText() const;
    QString paperName() const { return m_paperName; }

    QRect barRect() const;
    QRect tabRect() const;
    QPoint tabOrigin() const { return tabRect().topLeft(); }
    // The tab's width for its texts: 20 points of padding, between 155 and 310.
    static int tabWidthFor(int textWidth);

    std::function<void()> onClicked;
    std::function<void()> onPressed;
    // Any other key the tab is given (Ctrl+Z): true when taken.
    std::function<bool(QKeyEvent*)> onOtherKey;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    void updateMask();
    // A click, Space or Return: the strip opens or closes.
    void toggle();

    QString m_paperName;
    int m_currentPage = 0;
    int m_totalPage = 0;
    bool m_acceptsDrawTab = true;
    bool m_state = true;
};
