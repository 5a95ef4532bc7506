/*
 * Runs one detail view frame at a time inside the hub's window. open fills the settings, lets the
 * frame create its widgets and hands them to the hub; close takes them out again, restores the
 * thumbnails and reports the last index. A set m_frame is what counts as open. The path list in
 * m_settings and m_faceIds run in parallel, so one index from the frame gives both photo and face,
 * and reanchor has to replace the two together.
 */
#include "addons/person/support/PersonDetailViewer.h"

#include "addons/person/hub/PersonFuncViewController.h"
#include "addons/person/hub/PersonViewController.h"

#include "common/contract/DetailViewSettings.h"
#include "common/contract/GXDetailViewHelper.h"
#include "controls/hud/GXActionButtonView.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>

PersonDetailViewer::PersonDetailViewer(PersonViewController* hub)
    : m_hub(hub)
{
}

// The flag goes down first, so a close or update callback that arrives while the frame is being
// released does nothing.
PersonDetailViewer::~PersonDetailViewer()
{
    *m_alive = false;
    if (m_detailView)
        m_detailView->setParent(nullptr);
    GXDetailViewHelper::releaseDetailViewFrame(std::move(m_frame));
}

bool PersonDetailViewer::open(const QStringList& paths, const QList<qint64>& faceIds, int index, QMenu* menu,
                              QWidget* owner)
{
    // One index serves both lists, so they must have the same length.
    if (paths.isEmpty() || index < 0 || index >= paths.size() || paths.size() != faceIds.size())
        return false;
    // Reopening drops the old frame without going through close, so the hub does not switch back
    // to the thumbnails in between and m_onClosed is not called.
    if (m_frame) {
        if (m_detailView)
            m_detailView->setParent(nullptr);
        GXDetailViewHelper::releaseDetailViewFrame(std::move(m_frame));
    }
    std::unique_ptr<IDetailViewFrame> frame;
    GXDetailViewHelper::detailViewFrameClassInstance(&frame);
    if (!frame)
        return false;
    auto settings = std::make_shared<DetailViewSettings>();
    settings->setPathList(paths);
    settings->setSelectedIndex(quint32(index));
    settings->setContextMenu(menu);
    settings->setOwnerWindow(owner ? owner->window() : nullptr);
    settings->setDiraVudeInterface(m_hub->diraVudeIF());
    if (PersonFuncViewController* func = m_hub->funcViewController())
        settings->setActionButtonView(func->detailActionButtonView());
    // The settings are shared with the frame and may outlast this object. The callbacks therefore
    // test the flag before they use this; holding it weakly, they do not keep it alive themselves.
    std::weak_ptr<bool> alive = m_alive;
    settings->setCloseTarget(m_hub, [this, alive](QObject*, QObject*) {
        if (alive.lock() && *alive.lock())
            close();
    });
    settings->setUpdateTarget(m_hub, [this, alive](QObject*, QObject*) {
        if (alive.lock() && *alive.lock() && m_onUpdated)
            m_onUpdated();
    });
    const QVariantMap views = frame->createDetailViewWithSettings(settings);
    QWidget* detail = views.value(QLatin1String(IDetailViewFrame::kDetailViewKey)).value<QWidget*>();
    // Without a detail widget the new frame is given back before it reaches m_frame, and the hub's
    // views have not been touched yet.
    if (!detail) {
        GXDetailViewHelper::releaseDetailViewFrame(std::move(frame));
        return false;
    }
    m_frame = std::move(frame);
    m_settings = settings;
    m_faceIds = faceIds;
    m_detailView = detail;
    m_hub->oMainPlaceHolderView()->setDisplayView(detail);
    if (QWidget* control = views.value(QLatin1String(IDetailViewFrame::kControlViewKey)).value<QWidget*>())
        m_hub->setControlView(control);
    m_hub->showActionButton(false);
    detail->setFocus();
    return true;
}

void PersonDetailViewer::close()
{
    if (!m_frame)
        return;
    // Read while the frame is still held, because selectedIndex gives -1 once m_frame is empty.
    const int index = selectedIndex();
    if (m_detailView) {
        m_detailView->hide();
        m_detailView->setParent(nullptr);
    }
    m_detailView = nullptr;
    // The viewer may close from inside one of its own calls: it goes once that call is over.
    IDetailViewFrame* frame = m_frame.release();
    // m_frame is already empty here, so a second close before the timer fires returns at the top.
    // The timer hangs on qApp and not on this object, so the frame is released even if the viewer
    // is destroyed first.
    QTimer::singleShot(0, qApp, [frame] { GXDetailViewHelper::releaseDetailViewFrame(std::unique_ptr<IDetailViewFrame>(frame)); });
    m_settings.reset();
    m_faceIds.clear();
    m_hub->displayThumbnailView();
    m_hub->showActionButton(true);
    // Called last, when isOpen is already false and the hub shows its thumbnails again.
    if (m_onClosed)
        m_onClosed(index);
}

int PersonDetailViewer::selectedIndex() const
{
    return m_frame ? m_frame->getSelectedIndex() : -1;
}

std::optional<qint64> PersonDetailViewer::currentFaceId() const
{
    const int index = selectedIndex();
    if (index < 0 || index >= m_faceIds.size())
        return std::nullopt;
    return m_faceIds[index];
}

QString PersonDetailViewer::currentPath() const
{
    const int index = selectedIndex();
    const QStringList paths = m_settings ? m_settings->pathList() : QStringList();
    return index >= 0 && index < paths.size() ? paths[index] : QString();
}

int PersonDetailViewer::anchoredIndex(const QList<qint64>& oldIds, int index, const QList<qint64>& newIds)
{
    // Looks for the shown face first, then forward, then backward. With old ids 10, 20, 30, 40
    // shown at index 1 and new ids 40, 10, both 20 and 30 are gone, 40 is found and the answer is
    // 0. An index outside the old list, or no face in common, also gives 0, so the caller has to
    // handle an empty new list itself.
    if (index >= 0 && index < oldIds.size()) {
        if (const qsizetype at = newIds.indexOf(oldIds[index]); at >= 0)
            return int(at);
        for (int i = index + 1; i < oldIds.size(); ++i) {
            if (const qsizetype at = newIds.indexOf(oldIds[i]); at >= 0)
                return int(at);
        }
        for (int i = index - 1; i >= 0; --i) {
            if (const qsizetype at = newIds.indexOf(oldIds[i]); at >= 0)
                return int(at);
        }
    }
    return 0;
}

void PersonDetailViewer::reanchor(const QStringList& paths, const QList<qint64>& faceIds)
{
    if (!m_frame || !m_settings)
        return;
    if (paths.isEmpty()) {
        m_frame->deleteView();
        close();
        return;
    }
    // Must come before m_faceIds is replaced, since the search needs the old order.
    const int index = anchoredIndex(m_faceIds, selectedIndex(), faceIds);
    m_faceIds = faceIds;
    m_settings->setSelectedIndex(quint32(index));
    m_settings->setPathList(paths);
    m_frame->updateDetailView();
}
