// A plain slider that tells its owner when the user starts and stops dragging it.
#pragma once

#include <QSlider>

#include <functional>

// The slider's drag callbacks (empty until set).
class GXSliderCell {
public:
    void setDragStartEvent(std::function<void()> action) { m_dragStart = std::move(action); }
    void setDragEndEvent(std::function<void()> action) { m_dragEnd = std::move(action); }
    // Always answers true: the owner hears of the drag even when the slider does not track.
    bool startTrackingAt()
    {
        if (m_dragStart)
            m_dragStart();
        return true;
    }
    void stopTracking()
    {
        if (m_dragEnd)
            m_dragEnd();
    }

private:
    std::function<void()> m_dragStart;
    std::function<void()> m_dragEnd;
};

class GXSlider : public QSlider {
    Q_OBJECT
public:
    explicit GXSlider(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);

    GXSliderCell* cell() { return &m_cell; }
    void setDragStartEvent(std::function<void()> action) { m_cell.setDragStartEvent(std::move(action)); }
    void setDragEndEvent(std::function<void()> action) { m_cell.setDragEndEvent(std::move(action)); }

private:
    GXSliderCell m_cell;
};
