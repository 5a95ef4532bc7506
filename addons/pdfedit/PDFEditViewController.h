// The one controller of the PDF edit screen, one instance per opening of the view: the page
// list with its bounded undo stack, validation of the files that come in, the two display
// modes with their zoom, saving through the PDF utility's save dialog with the saved files
// registered in the catalog, the unsaved-changes question and the end of a liaison.
#pragma once

#include "addons/pdfedit/ICommand.h"
#include "addons/pdfedit/PDFEditResources.h"
#include "addons/pdfedit/PDFEditSettings.h"

#include "controls/collection/GXCollectionViewDelegate.h"
#include "pdfutility/dialogs/PDFSaveWindowController.h"

#include <QStringList>
#include <QThreadPool>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class GXCollectionView;
class IDiraVudeInterface;
class PDFEditBottomViewController;
class PDFEditControlViewController;
class PDFEditDetailViewController;
class PDFEditLiaisonExec;
class PDFEditThumbnailViewController;
class QMenu;
class SurveyWrapper;

namespace platform {
class Object;
}

class PDFEditViewController : public QWidget, public IPDFSaveWindowControllerDelegate {
    Q_OBJECT
public:
    // Message types of showErrorDialog.
    enum ErrorType {
        kErrorTooLarge = 1,
        kErrorTooManyPages = 2,
        kErrorPanelPDF = 3,
        kErrorNoPage = 4,
        kErrorSomeRejected = 5,
        kErrorAllRejected = 6,
        kErrorNoneExists = 7,
    };

    static PDFEditViewController* sharedController();
    static void sharedRelease();
    static bool hasSharedController();
    // Tests answer the open panel: the chosen paths, or none for Cancel.
    using OpenPanel = std::function<std::optional<QStringList>(const QString& folder, const QStringList& types)>;
    static void setOpenPanelForTesting(OpenPanel panel);

    ~PDFEditViewController() override;

    // ---- Pages and commands ----
    // Null paths: the user chooses with the open panel.
    bool addPage(const std::optional<QStringList>& paths, bool firstSelection);
    bool validateImageFiles(QStringList& paths, bool fromButton);
    qint32 pageCountOfFiles(const QStringList& paths) const;
    void removePage();
    void rotateRight();
    void moveAt(qint32 index);
    void moveFirst();
    void moveLeft();
    void moveRight();
    void moveLast();
    void undo();
    void reset();
    void executeCommand(std::unique_ptr<ICommand> command);
    void clearUndoBuffer();
    qsizetype undoCount() const { return qsizetype(m_undoCommands.size()); }
    void selectAt(qint32 index);
    void selectFirst();
    void selectPrevious();
    void selectNext();
    void selectLast();
    void selectAll();

    // ---- Display ----
    void changeMode(int mode);
    int displayMode() const { return m_displayMode; }
    void sliderDidChange(double value);
    void setSliderValue(double value);
    void fit();
    void updateControls();
    void activeItemChange(GXCollectionView* list);
    void selectionDidChange(GXCollectionView* list);

    // ---- Saving, settings, closing ----
    void saveSelectedPages();
    void saveAllPages();
    void savePages(const GXObjectList& pages);
    void addSavedPDFPaths(const QStringList& paths);
    QStringList savedPDFPathArray() const { return m_savedPDFPathArray; }
    QString baseDirectoryPath() const { return m_baseDirectoryPath; }
    void saveWindowControllerProcessStart() override;
    void saveWindowControllerProcessEnd() override;
    void loadUserSettings();
    void saveUserSettings();
    QString propertyFileDirectory() const;
    QString propertyFilePath() const;
    bool makeSaveDirectory();
    void close();
    // The usage counters are counted and written on a thread of their own, in order.
    void writeSurveyItem();
    void countAndWrite(const char* counter);
    // Waits until the counts asked for so far are written.
    void waitForSurvey() { m_surveyWriter.waitForDone(); }
    void showErrorDialog(int type);
    // The text of `key` (none: nothing), followed by what is said of the PDFs locked by a password.
    void showRejectedMessage(const QString& key, const QStringList& lockedNames);
    // The unsaved-changes question; true when the user lets the changes go.
    bool askDiscardChanges();

    // ---- State ----
    PDFEditThumbnailViewController* thumbnailViewController() const { return m_thumbnailViewController; }
    PDFEditBottomViewController* bottomViewController() const { return m_bottomViewController; }
    PDFEditControlViewController* controlViewController() const { return m_controlViewController; }
    PDFEditDetailViewController* detailViewController() const { return m_detailViewController; }
    GXCollectionView* collectionView() const;
    PDFEditSettings* settings() const { return m_settings.get(); }
    PDFEditResources* resources() { return &m_resources; }
    QStringList resetFiles() const { return m_resetFiles; }
    void setResetFiles(const QStringList& files) { m_resetFiles = files; }
    bool resettable() const { return m_resettable; }
    void setResettable(bool resettable);
    bool changedFlag() const { return m_changedFlag; }
    void setChangedFlag(bool changed) { m_changedFlag = changed; }
    QMenu* menu() const { return m_menu; }
    platform::Object* addOnView() const { return m_addOnView; }
    void setAddOnView(platform::Object* view) { m_addOnView = view; }
    IDiraVudeInterface* diraVudeIF() const { return m_host; }
    void setDiraVudeIF(IDiraVudeInterface* host) { m_host = host; }
    PDFEditLiaisonExec* pdfEditLiaisonExec() const { return m_pdfEditLiaisonExec; }
    void setPdfEditLiaisonExec(PDFEditLiaisonExec* liaison) { m_pdfEditLiaisonExec = liaison; }
    SurveyWrapper* survey() const { return m_survey.get(); }
    double thumbnailModeZoomSliderValue() const { return m_thumbnailModeZoomSliderValue; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void withSurvey(std::function<void(SurveyWrapper*)> work);
    PDFEditViewController();
    void layoutPanes();
    void buildMenu();
    QString localized(const char* key) const;
    int showMessage(const QString& key, const QString& defaultButton, const QString& alternateButton, int iconType);

    PDFEditThumbnailViewController* m_thumbnailViewController = nullptr;
    PDFEditBottomViewController* m_bottomViewController = nullptr;
    PDFEditControlViewController* m_controlViewController = nullptr;
    PDFEditDetailViewController* m_detailViewController = nullptr;
    QWidget* m_thumbnailAreaBottomMarginView = nullptr;
    std::unique_ptr<PDFEditSettings> m_settings;
    PDFEditResources m_resources;
    std::vector<std::unique_ptr<ICommand>> m_undoCommands;
    int m_thumbnailFrameWidth = 124;
    int m_displayMode = 0;
    QStringList m_resetFiles;
    bool m_resettable = false;
    bool m_changedFlag = false;
    QMenu* m_menu = nullptr;
    platform::Object* m_addOnView = nullptr;
    IDiraVudeInterface* m_host = nullptr;
    PDFEditLiaisonExec* m_pdfEditLiaisonExec = nullptr;
    QStringList m_savedPDFPathArray;
    std::unique_ptr<SurveyWrapper> m_survey;
    QThreadPool m_surveyWriter;
    double m_thumbnailModeZoomSliderValue = 0.0;
    QString m_baseDirectoryPath;
};
