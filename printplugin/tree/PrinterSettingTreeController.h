// The printer-settings tree of every print dialog. When a dialog opens it chooses the
// printer, reads the printer's choices and current values through the printer engine's
// helper, applies the print mode's saved settings (when they belong to that printer) and
// decides which groups are shown and changeable. Afterwards it sends every value the user
// changes to the printer, takes the engine's reports of dependent items back into the
// choices, values and availability, and asks the open dialog to refresh its preview,
// monochrome look, date stamp or print range.
//
// The printers are looked for off the main thread: the tree shows at once, its printer pop-up
// saying that it is looking, and fills when the answer comes (or says that no printer was
// found, or that the printing system does not answer, and offers to look again). Printing is
// not allowed until a printer's settings have been applied.
//
// Main thread only; the engine reports synchronously on it, so the controller takes no lock.
#pragma once

#include "printplugin/tree/PrinterSettingTreeAvailability.h"
#include "printplugin/tree/PrinterSettingTreeValue.h"

#include "controls/hud/GXExpandView.h"

#include <QImage>
#include <QObject>
#include <QVariantMap>

#include <memory>

class GXColorWell;
class GXExpander;
class GXHUDButton;
class GXHUDPopUpButton;
class GXHUDScrollView;
class GXNumberField;
class GXNumberFormatter;
class GXRangeField;
class OMRAPrinterHelper;
class OMRAPrinterSearchHandle;
struct OMRAPrinterSearch;
class PaperSizePopUpButton;
class PrintContentInfo;
class PrinterSettingTreeExpandView;
class PrinterSettingTreeRange;
class QualityViewController;
class QLabel;
class QWidget;

class PrinterSettingTreeController : public QObject,
                                     public PrinterSettingTreeValueDelegate,
                                     public PrinterSettingTreeAvailabilityDelegate,
                                     public GXExpandViewDelegate {
    Q_OBJECT
public:
    static constexpr int kNoMode = 2147483647;

    explicit PrinterSettingTreeController(QObject* parent = nullptr);
    ~PrinterSettingTreeController() override;

    // The tree's view, for the dialog's printer-settings area.
    QWidget* view() const;
    void awakeFromNib();

    // 1, or the message code why the dialog cannot open: 0x82000003 for no mode or no
    // printer engine. The printers are looked for from here on (printerSearchResult()).
    int initializeByMode(int printMode, const QString& directory);
    // Looks for the printers (again), the printer chosen before first when it is there.
    void lookForPrinters();
    bool isLookingForPrinters() const { return m_searchResult == kStillLooking; }
    // How the last search ended: 1 a printer was chosen and its settings applied;
    // 0x78000002 no printer was found; OMRAResult::kNotAnswering the printing system did not
    // answer; 0x82000003 no printer engine; 0 while looking.
    int printerSearchResult() const { return m_searchResult; }
    // The sentence under the pop-up that says why no printer is there; empty otherwise.
    QLabel* printerSearchNote() const { return m_printerSearchNote; }
    static constexpr int kStillLooking = 0;
    // Reads every item again from the printer just chosen.
    void rearrangePrintSettings();
    void treeValueDidChange(const QVariant& object, int valueType) override;
    void treeAvailabilityDidChange(bool available, int type) override;
    void expandViewDidLayout(GXExpandView* view) override;
    void applyIsValidPrint(bool valid);
    void setDelegateOMRASettings();
    void applyGrayscaleAvailabilities(int directGrayscaleResult);
    // The helper of the chosen printer, from the range object's cache (`cached` then true)
    // or from the engine.
    std::shared_ptr<OMRAPrinterHelper> getCurrentPrinterHelper(bool* cached = nullptr);
    // The printer's orientation: 2 landscape, 1 portrait (also without a helper).
    qint64 currentPrinterHelperOrientation();

    // The engine's reports (result, item value dictionary, range dictionary); always true.
    bool updateCartridge(int result, const QVariantMap& current, const QVariantMap& range);
    bool updateMedia(int result, const QVariantMap& current, const QVariantMap& range);
    bool updateEdgeToEdge(int result, const QVariantMap& current, const QVariantMap& range);
    bool updatePaperSource(int result, const QVariantMap& current, const QVariantMap& range);
    bool updateDuplex(int result, const QVariantMap& current, const QVariantMap& range);
    bool updateQuality(int result, const QVariantMap& current, const QVariantMap& range);
    bool updateOrientation(int result, const QVariantMap& current, const QVariantMap& range);
    bool updateCopies(int result, const QVariantMap& current, const QVariantMap& range);
    bool updatePaperSize(int result, const QVariantMap& current, const QVariantMap& range);
    bool updateGrayscalePrint(int result, const QVariantMap& current, const QVariantMap& range);
    bool updateDirectGrayscale(int result, const QVariantMap& current, const QVariantMap& range);
    bool updateGrayBalance(int result, const QVariantMap& current, const QVariantMap& range);
    bool updateEdgeOver(int result, const QVariantMap& current, const QVariantMap& range);
    bool updatePreviewInfo(int result, const QVariantMap& current, const QVariantMap& range);
    bool updateColorCorrection(int result, const QVariantMap& current, const QVariantMap& range);

    int printMode() const { return m_printMode; }
    bool usesMetricSystem() const { return m_usesMetricSystem; }
    void setUsesMetricSystem(bool metric) { m_usesMetricSystem = metric; }
    bool isInitialized() const { return m_initialized; }
    qint32 messageQueueID() const { return m_messageQueueID; }
    // Shows the pending message, if any, and clears it.
    void showPendingMessage();

    PrinterSettingTreeValue* treeValue() const { return m_treeValue.get(); }
    std::shared_ptr<PrinterSettingTreeValue> sharedTreeValue() const { return m_treeValue; }
    PrinterSettingTreeRange* treeRange() const { return m_treeRange.get(); }
    PrinterSettingTreeAvailability* treeAvailability() const { return m_treeAvailability; }
    QualityViewController* qualityViewController() const { return m_qualityViewController; }
    std::shared_ptr<PrintContentInfo> printContentInfo() const { return m_printContentInfo; }
    void setPrintContentInfo(std::shared_ptr<PrintContentInfo> info) { m_printContentInfo = std::move(info); }
    QImage printDirectionImage() const { return m_printDirectionImage; }
    void setPrintDirectionImage(const QImage& image) { m_printDirectionImage = image; }

    // The tree's controls.
    GXExpandView* expandView() const { return m_expandView; }
    GXExpander* printerExpander() const { return m_printerExpander; }
    GXExpander* detailExpander() const { return m_detailExpander; }
    PrinterSettingTreeExpandView* printerExpandView() const { return m_printerExpandView; }
    PrinterSettingTreeExpandView* detailExpandView() const { return m_detailExpandView; }
    GXHUDPopUpButton* printerList() const { return m_printerList; }
    PaperSizePopUpButton* paperSizePopUpButton() const { return m_paperSizePopUpButton; }
    GXHUDPopUpButton* mediaList() const { return m_mediaList; }
    GXHUDPopUpButton* paperSourceList() const { return m_paperSourceList; }
    GXHUDPopUpButton* cartridgeList() const { return m_cartridgeList; }
    GXHUDPopUpButton* edgeOverList() const { return m_edgeOverList; }
    GXHUDPopUpButton* grayBalanceList() const { return m_grayBalanceList; }
    GXHUDButton* edgeToEdgeCheckBox() const { return m_edgeToEdgeCheckBox; }
    GXHUDButton* grayscaleCheckBox() const { return m_grayscaleCheckBox; }
    GXHUDButton* duplexCheckBox() const { return m_duplexCheckBox; }
    GXHUDButton* printRangeCheckBox() const { return m_printRangeCheckBox; }
    GXHUDButton* datePrintCheckBox() const { return m_datePrintCheckBox; }
    GXHUDButton* imageCorrectionCheckBox() const { return m_imageCorrectionCheckBox; }
    GXHUDButton* equalizeMarginCheckBox() const { return m_equalizeMarginCheckBox; }
    GXColorWell* dateColorWell() const { return m_dateColorWell; }
    GXRangeField* printRangeTextField() const { return m_printRangeTextField; }
    GXNumberField* positioningXField() const { return m_positioningXField; }
    GXNumberField* positioningYField() const { return m_positioningYField; }
    QLabel* positioningRangeXText() const { return m_positioningRangeXText; }
    // The row widget of a control, shown or hidden with it.
    QWidget* rowOf(QWidget* control) const;

private:
    void buildView();
    QWidget* addRow(PrinterSettingTreeExpandView* group, const QString& titleKey, int height = 26);
    GXHUDButton* addCheckBox(QWidget* row, const QString& titleKey, int x, int width);
    void bindControls();
    // Shows the values, choices and availability in the controls.
    void refreshControls();
    void refreshAvailability();
    void relayout();
    void queueMessage(qint32 code) { m_messageQueueID = code; }
    void applyPositioning(const QVariantMap& settings);
    void printersDidArrive(const OMRAPrinterSearch& search);
    // The rest of the opening, with the printers listed and the chosen one's settings read.
    int applyPrinters(const QStringList& printers, const QString& chosen);
    // Ends a search that found nothing to print with: `text` in the printer pop-up, `note`
    // under it.
    void endSearch(int result, const QString& text, const QString& note, bool offerAgain);

    int m_printMode = -1;
    bool m_usesMetricSystem = true;
    bool m_initialized = false;
    bool m_refreshing = false;
    qint32 m_messageQueueID = 0;
    int m_searchResult = 1;
    QString m_searchText;
    QString m_searchNote;
    bool m_offerSearchAgain = false;
    std::unique_ptr<OMRAPrinterSearchHandle> m_search;
    std::shared_ptr<PrinterSettingTreeValue> m_treeValue;
    std::unique_ptr<PrinterSettingTreeRange> m_treeRange;
    PrinterSettingTreeAvailability* m_treeAvailability = nullptr;
    QualityViewController* m_qualityViewController = nullptr;
    std::shared_ptr<PrintContentInfo> m_printContentInfo;
    QImage m_printDirectionImage;

    GXHUDScrollView* m_view = nullptr;
    GXExpandView* m_expandView = nullptr;
    GXExpander* m_printerExpander = nullptr;
    GXExpander* m_detailExpander = nullptr;
    PrinterSettingTreeExpandView* m_printerExpandView = nullptr;
    PrinterSettingTreeExpandView* m_detailExpandView = nullptr;
    GXHUDPopUpButton* m_printerList = nullptr;
    QLabel* m_printerSearchNote = nullptr;
    PaperSizePopUpButton* m_paperSizePopUpButton = nullptr;
    GXHUDPopUpButton* m_mediaList = nullptr;
    GXHUDPopUpButton* m_paperSourceList = nullptr;
    GXHUDPopUpButton* m_cartridgeList = nullptr;
    GXHUDPopUpButton* m_edgeOverList = nullptr;
    GXHUDPopUpButton* m_grayBalanceList = nullptr;
    GXHUDPopUpButton* m_dateOrientationList = nullptr;
    GXHUDPopUpButton* m_datePositionList = nullptr;
    GXHUDPopUpButton* m_dateSizeList = nullptr;
    GXHUDButton* m_edgeToEdgeCheckBox = nullptr;
    GXHUDButton* m_grayscaleCheckBox = nullptr;
    GXHUDButton* m_duplexCheckBox = nullptr;
    GXHUDButton* m_printRangeCheckBox = nullptr;
    GXHUDButton* m_datePrintCheckBox = nullptr;
    GXHUDButton* m_imageCorrectionCheckBox = nullptr;
    GXHUDButton* m_redEyeCheckBox = nullptr;
    GXHUDButton* m_exifCheckBox = nullptr;
    GXHUDButton* m_equalizeMarginCheckBox = nullptr;
    GXColorWell* m_dateColorWell = nullptr;
    GXRangeField* m_printRangeTextField = nullptr;
    GXNumberField* m_positioningXField = nullptr;
    GXNumberField* m_positioningYField = nullptr;
    GXNumberFormatter* m_dirXFormatter = nullptr;
    GXNumberFormatter* m_dirYFormatter = nullptr;
    QLabel* m_positioningUnitXText = nullptr;
    QLabel* m_positioningRangeXText = nullptr;
    QLabel* m_positioningUnitYText = nullptr;
    QLabel* m_positioningRangeYText = nullptr;
    QLabel* m_directionView = nullptr;
};
