// The modal dialog in which the user saves pages or images as JPEG, TIFF or PNG files, as
// PDFs (one per page, one for all pages, or added behind the pages of an existing PDF) or in
// the sources' own format. It checks the sources and the target, builds the save job and
// runs it under the progress window; afterwards the caller reads the written paths.
//
// Callers: filter the items with getValidItemArray, create the controller, optionally set
// the cache folder, the delegate and the folder, offer the suitable kinds with
// selectFileKindPopUpItem / deleteFileKindPopUpItem, then showWindow; after a resultCode of
// 1, savedPathArray, baseDirectoryPath and the PDF values.
#pragma once

#include "common/ui/GXFileNameTextFieldDelegate.h"
#include "common/ui/MessageWindowWorkerArgument.h"
#include "common/ui/ModalWindowController.h"
#include "pdfutility/dialogs/PDFAddDialogController.h"
#include "pdfutility/dialogs/PDFJPEGSettingPanel.h"
#include "pdfutility/dialogs/PDFSaveOptionPanel.h"
#include "pdfutility/dialogs/PDFSaveWindow.h"
#include "pdfutility/save/PDFSaveJob.h"
#include "pdfutility/settings/PDFSaveInfo.h"
#include "pdfutility/settings/PDFSaveSettings.h"
#include "platform/core/NotificationCenter.h"

#include <QList>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// Told on the worker thread when a save job starts and ends; both optional.
class IPDFSaveWindowControllerDelegate {
public:
    virtual ~IPDFSaveWindowControllerDelegate() = default;
    virtual void saveWindowControllerProcessStart() {}
    virtual void saveWindowControllerProcessEnd() {}
};

class PDFSaveWindowController : public ModalWindowController,
                                 public GXFileNameTextFieldDelegate,
                                 public IMessageWindowDelegate {
public:
    // `settings` is not owned; it receives the dialog's values after a save.
    PDFSaveWindowController(const QList<PDFSaveInfo>& items, PDFSaveSettings* settings,
                            const QString& baseDirectoryPath);
    ~PDFSaveWindowController() override;
    PDFSaveWindowController(const PDFSaveWindowController&) = delete;
    PDFSaveWindowController& operator=(const PDFSaveWindowController&) = delete;

    PDFSaveWindow* window() const { return static_cast<PDFSaveWindow*>(ModalWindowController::window()); }
    PDFSaveOptionPanel* optionPanel() const { return m_optionPanel.get(); }
    PDFJPEGSettingPanel* jpegSettingPanel() const { return m_jpegSettingPanel.get(); }
    PDFAddDialogController* pdfAddDialogController() const { return m_pdfAddDialogController.get(); }

    void selectFileKindPopUpItem(int tag);
    void deleteFileKindPopUpItem(int tag);
    void updateFileKindSettingButton();
    void setSaveDirectoryPath();
    QString baseDirectoryPath() const;
    void setBaseDirectoryPath(const QString& path);
    QString cacheDirPath() const { return m_cacheDirPath; }
    void setCacheDirPath(const QString& path) { m_cacheDirPath = path; }
    IPDFSaveWindowControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(IPDFSaveWindowControllerDelegate* delegate) { m_delegate = delegate; }
    QString dragedFolderPath() const { return m_dragedFolderPath; }
    void setDragedFolderPath(const QString& path) { m_dragedFolderPath = path; }
    const QStringList& savedPathArray() const { return m_savedPathArray; }
    QString saveFileName() const { return m_saveFileName; }
    void setSaveFileName(const QString& name) { m_saveFileName = name; }
    int exopenOption() const { return m_exopenOption; }
    void setExopenOption(int option) { m_exopenOption = option; }
    int compMode() const { return m_compMode; }
    void setCompMode(int mode) { m_compMode = mode; }
    bool useSourceName() const { return m_useSourceName; }
    const PDFSaveSettings& localSettings() const { return m_localSettings; }

    // showWindow runs the dialog modally; resultCode is 1 after a save whose job reported no
    // error, 0 after Cancel or a failed job.

    void saveWithoutSaveDialog(const QList<PDFSaveInfo>& items, const QString& folder, QWidget* owner);

    // The usable items, or none (after a message); may show one message.
    static std::optional<QList<PDFSaveInfo>> getValidItemArray(const QList<PDFSaveInfo>& items, bool calledFromScan);
    static bool checkAvailable(const QString& path);
    static bool validateWindow(const QString& folder, const QString& fileName, const QString& baseDirectory);
    static void showErrorMessage(const QString& key, int iconType);
    static void showErrorMessage(const QString& key, const QString& param1, int iconType);
    static void showErrorMessageAtPDFSaveErrorID(int error);

    // Actions of the window and its sheets.
    void doOk();
    void doCancel();
    void browseDirectory();
    void todayDirChangeAction();
    void openFileKindSettings();
    void fileKindPopUpWillChanging();
    void fileKindPopUpChanged();
    void searchablePDFChanged();
    void doSheetOk();
    void doSheetCancel();
    void fileNameTextFieldDidChange(QLineEdit* field, const QString& fileName) override;

    // The pictures among the items are looked at on a worker thread as the dialog opens (it
    // shows at once, with a sign of the work, and Save waits for them). Waits for that work
    // and applies its result; a dialog that is running does so by itself.
    void waitForItemChecks();
    bool checkingItems() const { return m_checking; }
    // What a save of `items` as `fileKind` keeps and makes anew, said in the dialog before
    // saving; empty when there is nothing to say.
    static QString contentNotice(const QList<PDFSaveInfo>& items, int fileKind, bool recognises, bool scanMode);
    // Replaces the look at one picture (null puts getImageError back), for tests.
    static void setImageErrorProbe(std::function<int(const PDFSaveInfo&)> probe);
    // Shows the full-disk message that names the file and its folder.
    static void showDiskSpaceMessage(const QString& path, qint64 neededBytes, qint64 freeBytes);

    bool calledFromScan() const;
    int selectedTag() const;
    // The limit word of an item: 0x1 bilevel, 0x2 resolution outside 75..600, 0x4 a side
    // over 10500 pixels.
    static int getImageError(const PDFSaveInfo& item);

    // Runs the job under the progress window; true when it reported no error.
    bool doSaveTo(const QString& pdfPath, PDFSaveJobDictionary& dictionary, int saveFileCount, bool byPDF,
                  QWidget* owner);
    // The progress window's worker: runs the job of the record's argument.
    void messageWindowDoWork(MessageWindowController* controller, MessageWindowWorkerArgument* args) override;

private:
    void windowDidLoad();
    void setQualityAndDetailState();
    void applyItemChecks(const QList<int>& words);
    void finishItemChecks();
    void setSaveAllowed(bool allowed);
    void updateContentNotice();
    bool recognisesText() const;
    void sheetDidEnd(QDialog* sheet, int returnCode);
    void pdfAddCancel();
    QString firstItemName() const;
    void setLabelGrey(QWidget* label, bool grey);

    IPDFSaveWindowControllerDelegate* m_delegate = nullptr;
    QList<PDFSaveInfo> m_itemInfoArray;
    mutable std::mutex m_baseLock;
    QString m_baseDirectoryPath;
    std::unique_ptr<PDFSaveOptionPanel> m_optionPanel;
    std::unique_ptr<PDFJPEGSettingPanel> m_jpegSettingPanel;
    PDFSaveSettings m_localSettings;
    PDFSaveSettings* m_settings = nullptr;
    std::unique_ptr<PDFAddDialogController> m_pdfAddDialogController;
    int m_beforeChangeIndex = -1;
    QString m_dragedFolderPath;
    QStringList m_savedPathArray;
    QString m_cacheDirPath;
    bool m_useSourceName = false;
    int m_exopenOption = 0;
    int m_compMode = 0;
    QString m_saveFileName;
    bool m_fileNemeChanged = false;
    QString m_backupFileName;
    platform::ObserverId m_addCancelObserver = 0;
    // The look at the pictures: its thread, the stop asked of it and what it found.
    std::thread m_checkThread;
    std::atomic<bool> m_checkStop{false};
    std::mutex m_checkLock;
    std::optional<QList<int>> m_checkWords;
    bool m_checking = false;
    bool m_saveAllowed = false;
};
