// The geometry of one print setting: the sheet, the area the printer reaches, the imageable
// area of the current border setting, the area of guaranteed quality, and the printer's
// resolution. Areas are in points with the origin at the sheet's lower-left corner, until
// copyPaperInfoForPrint turns them into printer pixels. The print plug-in makes it; the
// print-project editor, which only loads the plug-in, reads it through IPrintInfo.
#pragma once

#include <QRectF>
#include <QString>
#include <QVariantMap>

#include <memory>

class PaperInfo {
public:
    // Check-mode bits of comparePaperInfo.
    enum CheckMode { kPaperArea = 1, kPrintableArea = 2, kImageableArea = 4, kGuaranteedArea = 8, kResolution = 16 };
    // No printed page image is longer than this on its longer side.
    static constexpr double kMaxPrintPixels = 10000.0;

    PaperInfo() = default;
    // From the engine's preview information, whose areas other than the paper's measure y from
    // the top edge; a missing key leaves its field zero.
    explicit PaperInfo(const QVariantMap& previewInfo);
    PaperInfo(const QRectF& paperArea, const QRectF& printableArea, const QRectF& imageableArea,
              const QRectF& guaranteedArea, float resolutionX, float resolutionY);

    QRectF paperArea() const { return m_paperArea; }
    void setPaperArea(const QRectF& rect) { m_paperArea = rect; }
    QRectF printableArea() const { return m_printableArea; }
    void setPrintableArea(const QRectF& rect) { m_printableArea = rect; }
    QRectF imageableArea() const { return m_imageableArea; }
    void setImageableArea(const QRectF& rect) { m_imageableArea = rect; }
    QRectF guaranteedArea() const { return m_guaranteedArea; }
    void setGuaranteedArea(const QRectF& rect) { m_guaranteedArea = rect; }
    float resolutionX() const { return m_resolutionX; }
    void setResolutionX(float dpi) { m_resolutionX = dpi; }
    float resolutionY() const { return m_resolutionY; }
    void setResolutionY(float dpi) { m_resolutionY = dpi; }
    float scaleForPrint() const { return m_scaleForPrint; }
    void setScaleForPrint(float scale) { m_scaleForPrint = scale; }

    std::unique_ptr<PaperInfo> copy() const { return std::make_unique<PaperInfo>(*this); }
    // All four areas the imageable area's size at (0, 0).
    std::unique_ptr<PaperInfo> copyPaperInfoContentOnly() const;
    // All four areas the paper's size at (0, 0).
    std::unique_ptr<PaperInfo> copyPaperInfoNoneScaling() const;
    // The print geometry in pixels for a content of the given scaling type (the print dialog's
    // content description's; content-only scaling starts from the imageable area, anything
    // else from the paper), scaled down so that the imageable area is at most 10,000 pixels
    // long; the scale is kept in this object's scaleForPrint.
    std::unique_ptr<PaperInfo> copyPaperInfoForPrint(int scalingType);
    std::unique_ptr<PaperInfo> newScaledPaperInfo(float scale) const;

    QRectF convertRectByResolution(const QRectF& rect) const;
    static QRectF scaleRect(const QRectF& rect, double scale);
    // True when every item the mask selects is equal (an empty mask: true); false for null.
    bool comparePaperInfo(const PaperInfo* other, int checkMode) const;
    QString description() const;

private:
    QRectF m_paperArea;
    QRectF m_printableArea;
    QRectF m_imageableArea;
    QRectF m_guaranteedArea;
    float m_resolutionX = 0;
    float m_resolutionY = 0;
    float m_scaleForPrint = 1;
};
