// The photo sharing screen: the search bar (keyword, order and licence), the thumbnail grid
// with the number found, the page bar and the zoom bar. A search runs in the worker window:
// the relay handle is opened and the page fetched there, then the page's thumbnails come in
// through the download queue, so the window never waits on the network.
#pragma once

#include "addons/PhotoSharing/model/PhotoSharingSettings.h"
#include "addons/PhotoSharing/queue/DownloadQueueDelegate.h"

#include "common/ui/MessageWindowWorkerArgument.h"
#include "controls/collection/GXCollectionViewDelegate.h"

#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <atomic>
#include <memory>

class GXCollectionView;
class IDiraVudeInterface;
class IPXQLIB;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class PhotoSharingMainViewItemInfo;

class PhotoSharingViewController : public IMessageWindowDelegate,
                                   public DownloadQueueDelegate,
                                   public IGXCollectionViewDelegate {
public:
    static PhotoSharingViewController* sharedController();
    static void sharedRelease();

    PhotoSharingViewController();
    ~PhotoSharingViewController() override;

    QWidget* view() const { return m_view; }
    QWidget* controlView() const { return m_zoomBar; }
    QMenu* menu() const { return m_menu; }
    PhotoSharingSettings& settings() { return m_settings; }
    GXCollectionView* collectionView() const { return m_grid; }

    void setDiraVudeIF(IDiraVudeInterface* host) { m_host = host; }
    void setPxqlibPlugin(IPXQLIB* pxqlib) { m_pxqlib = pxqlib; }

    // The screen as the view state or the lasting settings left it.
    void restoreViewState();
    // Keeps the grid's pictures, selection and bars for the next visit, and both settings files.
    void saveViewState();

    void beginSearch(bool newSearch, int page);
    void showNextPage();
    void showPreviousPage();
    void selectAll();
    // The save window for the selected photos; a message when nothing is selected.
    void showSaveWindow();
    // The copyright notice, modally, until the user asks for no more of it.
    void showCopyrightWindow();
    void launchWEBBrowser();
    void updateInfoView();
    void sliderValueChanged(double value);
    int searchCount() const { return m_searchCount; }
    // The search field's list: the recent keywords and, after them, the row that clears them.
    void reloadRecentKeywords();
    // A row of that list chosen: the last one clears the recent keywords and the field.
    void historyMenuAction(int row);

    void messageWindowDoWork(MessageWindowController* controller, MessageWindowWorkerArgument* args) override;
    void messageWindowDidCancel(MessageWindowController* controller, MessageWindowWorkerArgument* args) override;

    void downloadComplete(DownloadQueueItem* item) override;
    bool downloadFailed(DownloadQueueItem* item) override;
    bool isDownloadCancel() override { return m_canceled.load(); }

    void collectionViewDidActiveItemChange(GXCollectionView*, const GXCollectionViewItemObjectPtr&) override;

    // Dragging photos onto a folder of the navigation tree: the payload names them, the drop
    // downloads them into a private folder and lists their paths, the clean-up removes it.
    QStringList collectionViewWillDragAndDrop(GXCollectionView*) override;
    quint32 draggingViewWillDrag(GXCollectionView* grid, QMimeData* pasteboard) override;
    quint32 draggingViewWillDrop(GXCollectionView* grid, QMimeData* pasteboard, const QVariant& nodeInfo) override;
    quint32 draggingViewDidDrop(GXCollectionView* grid, QMimeData* pasteboard, const QVariant& nodeInfo,
                                bool succeeded) override;
    // Saves the selected photos into the folder (a QString); answers the saved paths.
    QVariant collectionViewDidDragAndDrop(GXCollectionView* grid, const QVariant& folder) override;
    bool canAccessFolder(const QString& path, int mode, bool showAlert);
    QList<PhotoInfo> selectedPhotos() const;

    // The number-found text and the page bar from the current search.
    void updateBars();
    QString searchText() const;

private:
    void buildView();
    // Answers the button pressed (1 the default). `more` follows the key's text on a line of its own.
    int showMessageForKey(const QString& key, const QString& defaultButton = {}, const QString& otherButton = {},
                          const QString& more = {});
    // What the relay client says the relay answered when the last call failed.
    QString relayAnswer() const;
    void terminateRelayHandle();
    void downloadThumbnails(MessageWindowController* window);
    QString thumbnailFolder();
    void clearMainView();
    void fillGrid(const SearchResult& result);
    void removeAllUnDownloadObject();
    uint16_t selectedOrder() const;
    uint16_t selectedLicenseSet() const;
    void setControlsFromOption(const SearchOption& option, bool updatePage);

    PhotoSharingSettings m_settings;
    IDiraVudeInterface* m_host = nullptr;
    IPXQLIB* m_pxqlib = nullptr;
    void* m_ptrPxqlib = nullptr;
    std::atomic<bool> m_pxqlibSearch { false };
    std::atomic<bool> m_canceled { false };
    bool m_newSearch = false;
    // What the relay answered to the search that failed, for its message.
    QString m_relayAnswer;
    int m_searchCount = 0;
    QString m_dragExportFolder;
    QString m_thumbnailDirPath;

    QPointer<QWidget> m_view;
    QPointer<QWidget> m_zoomBar;
    QPointer<QMenu> m_menu;
    QLineEdit* m_searchField = nullptr;
    QComboBox* m_orderPopup = nullptr;
    QComboBox* m_licensePopup = nullptr;
    GXCollectionView* m_grid = nullptr;
    QLabel* m_resultText = nullptr;
    QLineEdit* m_pageField = nullptr;
    QLabel* m_totalPages = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QSlider* m_zoomSlider = nullptr;
};
