// Watches the page canvas for the background tip: the pointer resting on the page's photo
// background (with no object in front of it) asks for the tip, anywhere else lets it fade, and
// a click, a key or the wheel hides it at once. It only looks: every event goes on.
#pragma once

#include <QObject>
#include <QPointer>

class BackgroundToolTipController;
class EditDataManagerBase;
class PageScrollView;

class BackgroundToolTipWatcher : public QObject {
    Q_OBJECT
public:
    BackgroundToolTipWatcher(PageScrollView* canvas, BackgroundToolTipController* toolTip, QObject* parent = nullptr);
    void setDataManager(EditDataManagerBase* dataManager) { m_dataManager = dataManager; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The photo background under a viewport point, or null.
    const void* userBackgroundAt(const QPointF& viewportPoint) const;

    QPointer<PageScrollView> m_canvas;
    BackgroundToolTipController* m_toolTip;
    EditDataManagerBase* m_dataManager = nullptr;
};
