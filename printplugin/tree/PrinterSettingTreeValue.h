// The current value of every setting of one printer-settings tree: printer, paper and ink
// choices, print range, date stamp, grayscale and gray balance, borderless printing, print
// position, image correction, quality, duplex, equal margins, copies mode and the paper
// geometry. Choices are checked against the ranges of the current printer; every change made
// through a setter whose name ends in Value is reported to the delegate (the tree's
// controller, which passes it on to the printer) with its value type. It loads and saves the
// print mode's settings file, and is the IPrintInfo a print project's editor reads.
//
// Values not set yet are null (invalid QVariants, null strings, invalid colours).
#pragma once

#include "common/contract/IPrintInfo.h"
#include "common/contract/PaperInfo.h"

#include "common/util/LengthUnitConverter.h"
#include "controls/text/GXNumberFieldDelegate.h"
#include "controls/text/GXRangeFieldDelegate.h"

#include <QColor>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

class PrinterSettingTreeController;

class PrinterSettingTreeValueDelegate {
public:
    virtual ~PrinterSettingTreeValueDelegate() = default;
    virtual void treeValueDidChange(const QVariant& object, int valueType) = 0;
};

class PrinterSettingTreeValue : public IPrintInfo, public GXRangeFieldDelegate, public GXNumberFieldDelegate {
public:
    // Value types of the reports.
    enum ValueType {
        kPrinter = 0,
        kCartridge = 1,
        kPaperSize = 2,
        kMedia = 3,
        kPaperSource = 4,
        kPrintRange = 5,
        kDuplex = 7,
        kQuality = 8,
        kPrintPosition = 9,
        kDatePrint = 10,
        kGrayscale = 11,
        kGrayBalance = 12,
        kEdgeToEdge = 13,
        kEdgeOver = 14,
        kImageCorrection = 15,
        kPaperGeometry = 16,
        kEqualizeMargin = 17,
    };

    PrinterSettingTreeValue();

    // --- Owner and files ---
    int printMode() const { return m_printMode; }
    void setPrintMode(int mode) { m_printMode = mode; }
    QString userSettingDirectory() const { return m_userSettingDirectory; }
    void setUserSettingDirectory(const QString& folder) { m_userSettingDirectory = folder; }
    PrinterSettingTreeValueDelegate* delegate() const { return m_delegate; }
    void setDelegate(PrinterSettingTreeValueDelegate* delegate) { m_delegate = delegate; }
    PrinterSettingTreeController* treeController() const { return m_treeController; }
    void setTreeController(PrinterSettingTreeController* controller) { m_treeController = controller; }

    // The mode's file: "ImagePrintSettings.plist", "WorkshopPrintSettings.plist",
    // "PdfPrintSettings.plist"; empty for another mode.
    static QString settingsFileName(int printMode);
    // The file's dictionary; empty when missing, malformed or for another mode.
    QVariantMap userSettingDictionary() const;
    // The entries of a file that a mode reads (the others dropped).
    static QVariantMap applicableSettings(const QVariantMap& file, int printMode);
    // Writes the mode's file whole and atomically; false for another mode or a failed write.
    bool saveUserSettings() const;
    static void addPrintSettingDictionary(QVariantMap* dictionary, const QVariant& value, const QString& key);

    // --- Reporting setters ---
    void setPrinterNameValue(const QString& name);
    void setCartridgeValue(const QVariant& id);
    void setPaperSizeValue(const QVariant& id);
    void setMediaValue(const QVariant& id);
    void setPaperSourceValue(const QVariant& id);
    void setEdgeOverValue(const QVariant& id);
    void setQualityValue(const QVariant& id);
    void qualityValueDidChange(quint32 id);
    void setEnablePrintRangeValue(const QVariant& flag);
    void setPrintRangeValue(const QString& text);
    void setPrintPositionX(const QVariant& value);
    void setPrintPositionY(const QVariant& value);
    void setEnableDatePrintValue(const QVariant& flag);
    void setDateOrientationValue(const QVariant& orientation);
    void setDatePositionValue(const QVariant& position);
    void setDateSizeValue(const QVariant& size);
    void setDateColorValue(const QColor& color);
    void setEnableGrayscalePrintValue(const QVariant& flag);
    void setGrayBalanceValue(const QVariant& balance);
    void setEnableEdgeToEdgeValue(const QVariant& flag);
    void setImageCorrectionTypeValue(const QVariant& type);
    void setUseRedEyeCorrectionValue(const QVariant& flag);
    void setUseExifCorrectionValue(const QVariant& flag);
    void setEnableDuplexValue(const QVariant& flag);
    void setEnableEqualizeMarginValue(const QVariant& flag);
    // The engine's preview information: a new geometry (with equal margins when chosen),
    // reported when it differs from the last in paper or imageable area.
    void updatePaperInfo(const QVariantMap& previewInfo);

    // --- Getters ---
    QString printerNameValue() const { return m_printerName; }
    QVariant cartridgeValue() const { return m_cartridge; }
    QVariant paperSizeValue() const { return m_paperSize; }
    QVariant mediaValue() const { return m_media; }
    QVariant paperSourceValue() const { return m_paperSource; }
    QVariant enablePrintRangeValue() const { return m_isEnablePrintRange; }
    QString printRangeValue() const { return m_printRangeString; }
    QVariant printRangeFirstPageValue() const { return m_printRangeFirstPage; }
    QVariant printRangeLastPageValue() const { return m_printRangeLastPage; }
    QVariant enableDatePrintValue() const { return m_isEnableDatePrint; }
    QVariant dateOrientationValue() const { return m_dateOrientation; }
    QVariant datePositionValue() const { return m_datePosition; }
    QVariant dateSizeValue() const { return m_dateSize; }
    QColor dateColorValue() const { return m_dateColor; }
    QVariant enableGrayscalePrintValue() const { return m_isEnableGrayscalePrint; }
    QVariant grayBalanceValue() const { return m_grayBalance; }
    QVariant enableEdgeToEdgeValue() const { return m_isEnableEdgeToEdge; }
    QVariant edgeOverValue() const { return m_edgeOver; }
    QVariant imageCorrectionTypeValue() const { return m_imageCorrectionType; }
    QVariant useRedEyeCorrectionValue() const { return m_useRedEyeCorrection; }
    QVariant useExifCorrectionValue() const { return m_useExifCorrection; }
    QVariant qualityValue() const { return m_quality; }
    QVariant enableDuplexValue() const { return m_isEnableDuplex; }
    QVariant enableEqualizeMarginValue() const { return m_isEnableEqualizeMargin; }
    // In millimetres when the tree uses the metric system, else in inches.
    double printPositionX() const;
    double printPositionY() const;
    LengthUnitConverter& printPositionXUnitConverter() { return m_positionX; }
    LengthUnitConverter& printPositionYUnitConverter() { return m_positionY; }

    // --- Plain accessors: store without checks or reports ---
    void setPrinterName(const QString& name) { m_printerName = name; }
    void setCartridge(const QVariant& v) { m_cartridge = v; }
    void setPaperSize(const QVariant& v) { m_paperSize = v; }
    void setMedia(const QVariant& v) { m_media = v; }
    void setPaperSource(const QVariant& v) { m_paperSource = v; }
    void setPrintRangeFirstPageValue(const QVariant& v) { m_printRangeFirstPage = v; }
    void setPrintRangeLastPageValue(const QVariant& v) { m_printRangeLastPage = v; }
    void setIsEnableDuplex(const QVariant& v) { m_isEnableDuplex = v; }
    QVariant isCopiesPerImage() const { return m_isCopiesPerImage; }
    void setIsCopiesPerImage(const QVariant& v) { m_isCopiesPerImage = v; }
    PaperInfo* paperInfo() const { return m_paperInfo.get(); }
    void setPaperInfo(std::unique_ptr<PaperInfo> info) { m_paperInfo = std::move(info); }

    // --- Gray balance ---
    // {CurrentValue1..3} of a balance: 0 → 50, 50, −7; 1 → 0, 0, 0; 2 → −3, −3, 50.
    static QVariantMap convertToOMRAGraybalance(int balance);
    QVariantMap omraGraybalance() const;
    void convertFromOMRAGraybalance(const QVariantMap& current);

    // --- Print range ---
    struct PageRange {
        qint64 first;
        qint64 last;
    };
    static PageRange parsePrintRange(const QString& text);

    // --- IPrintInfo ---
    PaperInfo* paperAreaInfo() const override { return m_paperInfo.get(); }
    bool isEnabledImageCorrect() const override;
    bool isEnabledRedEyeCorrect() const override { return m_useRedEyeCorrection.toBool(); }
    bool isEnabledExifCorrect() const override { return m_useExifCorrection.toBool(); }

    // --- Field delegates ---
    void textFieldDidValueChanged(GXRangeField* field, const QString& range) override;
    void fieldChanged(GXNumberField* field, std::optional<double> formattedValue) override;
    void fieldEdited(GXNumberField* field, std::optional<double> formattedValue) override;

    QString description() const;

private:
    void report(const QVariant& object, int type);
    // The common rule of the validating choice setters.
    void setChoice(QVariant* field, const QVariant& id, const QList<quint32>& allowed, int type);
    bool usesMetricSystem() const;

    int m_printMode = -1;
    QString m_userSettingDirectory;
    PrinterSettingTreeValueDelegate* m_delegate = nullptr;
    PrinterSettingTreeController* m_treeController = nullptr;
    QString m_printerName;
    QVariant m_cartridge;
    QVariant m_paperSize;
    QVariant m_media;
    QVariant m_paperSource;
    QVariant m_isEnablePrintRange;
    QString m_printRangeString;
    QVariant m_printRangeFirstPage;
    QVariant m_printRangeLastPage;
    QVariant m_isEnableDatePrint;
    QVariant m_dateOrientation;
    QVariant m_datePosition;
    QVariant m_dateSize;
    QColor m_dateColor;
    QVariant m_isEnableGrayscalePrint;
    QVariant m_grayBalance;
    LengthUnitConverter m_positionX;
    LengthUnitConverter m_positionY;
    QVariant m_isEnableEdgeToEdge;
    QVariant m_edgeOver;
    QVariant m_imageCorrectionType;
    QVariant m_useRedEyeCorrection;
    QVariant m_useExifCorrection;
    QVariant m_quality;
    QVariant m_isEnableDuplex;
    QVariant m_isEnableEqualizeMargin;
    QVariant m_isCopiesPerImage;
    std::unique_ptr<PaperInfo> m_paperInfo;
};
