// One page or file handed to the PDF save dialog, and one page of a capture job
// (DRFCSavePage): the source file, the page of a PDF source (1-based; 0 for an image or a whole
// PDF), the user's turn in degrees (0, +-90, +-180, +-270, positive counter-clockwise) and a
// crop rectangle of an image source with its origin at the lower left (the zero rectangle
// means no crop). A plain value.
#pragma once

#include <QRectF>
#include <QString>

class PDFSaveInfo {
public:
    PDFSaveInfo() = default;
    explicit PDFSaveInfo(QString filePath, int pdfPageNum = 0, int angle = 0, QRectF trimmingRect = {})
        : m_filePath(std::move(filePath)), m_pdfPageNum(pdfPageNum), m_angle(angle), m_trimmingRect(trimmingRect)
    {
    }

    QString filePath() const { return m_filePath; }
    void setFilePath(const QString& path) { m_filePath = path; }
    int pdfPageNum() const { return m_pdfPageNum; }
    void setPdfPageNum(int page) { m_pdfPageNum = page; }
    int angle() const { return m_angle; }
    void setAngle(int angle) { m_angle = angle; }
    QRectF trimmingRect() const { return m_trimmingRect; }
    void setTrimmingRect(const QRectF& rect) { m_trimmingRect = rect; }

private:
    QString m_filePath;
    int m_pdfPageNum = 0;
    int m_angle = 0;
    QRectF m_trimmingRect;
};
