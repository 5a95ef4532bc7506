// The one controller of the scan add-on: the page list (one page per scanned file of the scan
// folder), the three display modes (1 thumbnails, 2 detail, 3 trimming), sorting, the scan
// commands, the intake of a finished scan's list file, and the page operations: rotate and
// trim with undo, page navigation, delete to the trash, rename, save (through the PDF
// utility's save dialog), print and drag out. Pages keep their rotation and trimming across
// runs in the add-on settings; the files are never changed.
#pragma once

#include "addons/scan/main/ScanAddOnSettings.h"
#include "addons/scan/main/ScanThumbnailViewItemInfo.h"
#include "addons/scan/main/ScanUtilityWindowController.h"
#include "pdfutility/dialogs/PDFSaveWindowController.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class IDiraVudeInterface;
class QKeyEvent;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QStackedWidget;
class QToolButton;
class ScanControlViewController;
class ScanDetailModeView;
class ScanDetailModePDFView;
class ScanThumbnailListWidget;
class SurveyWrapper;

class ScanViewController : public QWidget, public IPDFSaveWindowControllerDelegate {
    Q_OBJECT
public:
    using Page = std::shared_ptr<ScanThumbnailViewItemInfo>;

    static ScanViewController* sharedController();
    static void sharedRelease();
    static bool hasSharedController();
    static SurveyWrapper* sharedSurvey();
    static void countAndWrite(const char* counter);
    // Tests keep the settings elsewhere.
    static void setSettingsPathForTesting(const QString& path);

    ~ScanViewController() override;

    void load();
    bool save();
    void setDiraVudeIF(IDiraVudeInterface* host) { m_host = host; }
    IDiraVudeInterface* diraVudeIF() const { return m_host; }
    void getPreferenceSettings();
    void setScanTemporaryPath(const QString& path) { m_scanFolder = path; }
    QString scanTemporaryPath() const { return m_scanFolder; }
    bool isLiaison() const { return m_isLiaison; }
    void setIsLiaison(bool liaison) { m_isLiaison = liaison; }

    void searchTempFolder();
    void addPage(const QStringList& paths, bool restore);
    void scanDidDone(bool add);
    void resetScanView();
    bool changeMode(int mode);
    int displayMode() const { return m_displayMode; }
    int prevDisplayMode() const { return m_prevDisplayMode; }

    // Scan commands; the result says whether the program was started. A list of this many
    // pages takes no further scan (the settings still open).
    static constexpr qsizetype kMaxPages = 1000;
    ScanUtilityWindowController::Result scan(int mode);

    QList<Page> pages() const { return m_pages; }
    QList<Page> selectedPages() const;
    Page activePage() const;
    void selectPages(const QList<int>& rows);
    void setActiveRow(int row);
    int activeRow() const;

    void changeOrder(int key, int direction);
    int sortKey() const { return m_sortKey; }
    int sortDirection() const { return m_sortDirection; }

    // Page operations.
    void rotate(int degrees);
    bool applyTrimming(const QRectF& rect);
    bool canUndo() const { return !m_undo.isEmpty(); }
    void undo();
    void goToPage(int delta);
    // Moves the selected pages' files to the trash; false when one could not be moved.
    bool thumbnailClear(bool confirm = true);
    // The new name keeps the file's extension; refused when it is no valid name or taken.
    bool renamePage(const Page& page, const QString& newName, QString* why = nullptr);
    // Saving through the save dialog: the dialog made ready for the selected pages (none,
    // after a message, when nothing can be saved), and what its OK leaves to do: the catalog
    // and the counters; the paths saved. saveImage does both around the dialog.
    std::unique_ptr<PDFSaveWindowController> newSaveWindowController();
    QStringList didSave(const PDFSaveWindowController& dialog);
    void saveImage();
    // The selected pages as edited, written into `folder` without the dialog (drags out).
    QStringList writeSelectedPages(const QString& folder);

    // Printing through the host's print dialog; false when nothing was handed to it.
    bool printImageFromThumbnailView();
    bool printImageFromDetailImageView(const Page& page);
    bool printImageFromDetailPdfView(const Page& page);
    // What the print menu item does in the current mode.
    bool printImage();
    // An edited page as a file of its own kind, upright and trimmed, in the private temporary
    // folder; empty for a PDF or when it cannot be written.
    QString createPrintTempImage(const Page& page) const;

    // The save job pauses the catalog's registration while it writes.
    void saveWindowControllerProcessStart() override;
    void saveWindowControllerProcessEnd() override;

    QWidget* controlView() const;
    QMenu* fileMenu() const { return m_fileMenu; }
    QListWidget* thumbnailList() const;
    ScanThumbnailListWidget* thumbnailListWidget() const { return m_list; }
    QMenu* contextMenu() const { return m_contextMenu; }
    QStackedWidget* modesWidget() const { return m_modes; }
    ScanDetailModeView* detailView() const { return m_detail; }
    ScanDetailModePDFView* pdfDetailView() const { return m_pdfDetail; }
    ScanControlViewController* scanControlViewController() const { return m_control; }
    ScanAddOnSettings* scanAddOnSettings() const { return m_settings.get(); }
    QString lastMessage() const { return m_lastMessage; }

    static bool checkImageSize(const QString& path);

private:
    ScanViewController();
    void buildMenus();
    void buildContextMenu();
    // The host's print dialog on `paths`; the edited pages' temporary files go afterwards.
    bool printPaths(const QStringList& paths, quint32 focus, const QStringList& temporary);
    void showMessage(const QString& key, const QString& argument = {});
    QListWidgetItem* itemOf(const Page& page) const;
    void refreshItem(const Page& page);
    void loadThumbnail(const Page& page);
    static void showThumbnail(QPointer<ScanViewController> self, std::weak_ptr<ScanThumbnailViewItemInfo> page,
                              const QImage& thumbnail);
    void rebuildList();
    void sliderDidChange(double value);
    void updateDetail();
    void updateBars();
    void updateInfoView();
    QVariantList editState() const;

    // One user action: every page it changed as it was before, and the selection then.
    struct UndoStep {
        struct Before {
            Page page;
            int angle;
            QRectF trimming;
        };
        QList<Before> pages;
        QList<Page> selection;
        Page focus;
    };
    static constexpr qsizetype kUndoLevels = 6;
    void pushUndo(UndoStep step);
    // The list's own keys: Return renames the focused page, Space opens it, Ctrl+Z undoes.
    bool thumbnailKeyDown(QKeyEvent* event);

    IDiraVudeInterface* m_host = nullptr;
    QString m_scanFolder;
    qint32 m_ocrLanguage = 0;
    int m_displayMode = 0;
    int m_prevDisplayMode = 0;
    int m_sortKey = ScanAddOnSettings::kSortName;
    int m_sortDirection = ScanAddOnSettings::kAscending;
    bool m_isLiaison = false;
    double m_thumbnailSliderValue = 1.0;
    bool m_loadFailAlertShown = false;
    QList<Page> m_pages;
    QList<UndoStep> m_undo;
    std::unique_ptr<ScanAddOnSettings> m_settings;
    QString m_lastMessage;

    ScanControlViewController* m_control = nullptr;
    QStackedWidget* m_modes = nullptr;
    ScanThumbnailListWidget* m_list = nullptr;
    QMenu* m_contextMenu = nullptr;
    ScanDetailModeView* m_detail = nullptr;
    ScanDetailModePDFView* m_pdfDetail = nullptr;
    QLabel* m_pageLabel = nullptr;
    QToolButton* m_rotateLeft = nullptr;
    QToolButton* m_rotateRight = nullptr;
    QToolButton* m_undoButton = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    QToolButton* m_delete = nullptr;
    QToolButton* m_saveButton = nullptr;
    QToolButton* m_trimApply = nullptr;
    QToolButton* m_trimCancel = nullptr;
    QMenu* m_fileMenu = nullptr;
};
