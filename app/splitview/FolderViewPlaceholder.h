// What stands in the right pane for the folder view until the folder view exists: an empty
// frame with the add-on area (the folder bar and the print button) at its bottom, no
// selection, no detail view and no menu. The host reaches the folder view only through the
// operations here, so the folder view takes its place behind the same calls; tests derive
// from it to give it a selection or a detail viewer.
#pragma once

#include <QAction>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <memory>

class ActionControl;
class AddOnViewController;
class DiraVudeController;
class IDragDst;
class UpdateCorvexObjects;
class IDetailViewFrame;
class PlaceHolderView;
class QLabel;
class QWidget;

class FolderViewPlaceholder {
public:
    // The path is no existing folder; the folder may not be read or written.
    static constexpr qint32 kMessageNotAFolder = 0x40100006;
    static constexpr qint32 kMessageAccessDenied = 0x40000009;

    explicit FolderViewPlaceholder(DiraVudeController& host);
    virtual ~FolderViewPlaceholder();
    FolderViewPlaceholder(const FolderViewPlaceholder&) = delete;
    FolderViewPlaceholder& operator=(const FolderViewPlaceholder&) = delete;

    // The folder view frame (the view of the right pane) and its control view.
    QWidget* view() const;
    QWidget* controlView() const;
    // The items of the folder view's menu; none here.
    virtual QList<QPointer<QAction>> menuItems() const { return {}; }

    // Loads "ActionButtonInfo" and builds the add-on bars.
    void setPlaceViews();
    AddOnViewController* addOnViewController() const { return m_addOnViewController.get(); }
    QVariantMap defaultSettingsActionButtonInfo() const { return m_actionButtonInfo; }

    // The selection, in selection order, and the position of the active item within it.
    virtual QStringList selectingImagePathArray() const { return {}; }
    // Whether the selection (in detail mode: the file shown) holds a file the catalog keeps as
    // unsupported; the commands that work on a file's content are off for it.
    virtual bool holdsKeptUnsupportedFile(bool /*detail*/) const { return false; }
    // Whether the control's command works on the content of the files (correction, effects, a
    // PDF made of them, text read from them), which a file kept as unsupported does not give.
    static bool readsFileContent(const ActionControl* control);
    virtual int activeItemIndexOfSelectedIndexes() const { return 0; }
    virtual void clearSelection() {}
    virtual QWidget* collectionView() const { return nullptr; }
    virtual void pauseCollectionView() {}
    virtual void resumeCollectionView() {}
    // Detail mode.
    virtual bool isShowingDetailView() const { return false; }
    virtual void endProcessDetailView() {}
    virtual IDetailViewFrame* detailViewFrame() const { return nullptr; }

    // What the host asks of the folder view; the placeholder shows no folder, so it has
    // nothing to reload, select, scroll or paste into and takes no drop.
    virtual bool canAccessFolder(const QString& path, int mode, bool showAlert);
    virtual void updateFolderView() {}
    virtual void clearFolderView() {}
    virtual void selectFileWithFilePath(const QString&) {}
    virtual void scrollToOrigin() {}
    virtual QPointF viewVisiblePoint() const { return {}; }
    virtual void updateFavoriteRate() {}
    virtual void menuPaste(const QString&) {}
    // Selects all items and prints them (a launch request to print a folder).
    virtual void printAllItems() {}
    virtual IDragDst* dragAndDropController() { return nullptr; }
    // A catalog change, on the thread that made it.
    virtual void notifyDataBaseEvent(const QString&, const std::shared_ptr<UpdateCorvexObjects>&) {}
    // The user changed the preferences (the file-name display among them).
    virtual void notifyPreferencesChanged() {}

protected:
    // The area above the add-on bar, and what the control view holds; built by setPlaceViews.
    virtual QWidget* makeFolderArea();
    virtual void fillControlView(QWidget*) {}
    DiraVudeController& host() const { return m_host; }

private:
    DiraVudeController& m_host;
    QPointer<QWidget> m_frame;
    QPointer<QWidget> m_controlView;
    PlaceHolderView* m_folderPlace = nullptr;
    std::unique_ptr<AddOnViewController> m_addOnViewController;
    QVariantMap m_actionButtonInfo;
};
