// The primary-face button of a cluster's title bar: pressing it selects the whole cluster at
// once (before any drag), and dragging it drags the cluster, shown by its primary face with
// the number of its faces; the button is half transparent while the drag runs. A drop on the
// navigation tree asks it, as the drag's source, before and after the drop.
#pragma once

#include "common/contract/IDragSrc.h"

#include <QAbstractButton>
#include <QImage>

#include <functional>

class UnregisteredPersonPrimaryFaceButton : public QAbstractButton, public IDragSrc {
public:
    explicit UnregisteredPersonPrimaryFaceButton(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    // On the press: select the cluster.
    void setOnPressed(std::function<void()> pressed) { m_pressed = std::move(pressed); }
    // A drag starts: the picture it shows (none: no drag), and the payload written into the
    // data (false: no drag).
    void setDragImage(std::function<QImage()> image) { m_dragImage = std::move(image); }
    void setOnWillDrag(std::function<bool(QMimeData* data)> willDrag) { m_willDrag = std::move(willDrag); }
    bool isDragging() const { return m_dragging; }

    StatusCode prepareDrop(QMimeData* pasteboard, const QVariantMap& nodeInfo) override;
    StatusCode disposeDrop(QMimeData* pasteboard, const QVariantMap& nodeInfo, bool isDropSucceed) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void startDrag();

    QImage m_image;
    std::function<void()> m_pressed;
    std::function<QImage()> m_dragImage;
    std::function<bool(QMimeData*)> m_willDrag;
    bool m_pressing = false;
    bool m_dragging = false;
};
