// The page preview of the project dialog (and, through PDFPreviewController, of the PDF
// dialog): one page at a time with page buttons, and one copies value for every page. The
// total sheets are the copies times the pages that print.
#pragma once

#include "printplugin/preview/PreviewControllerBase.h"

#include <QImage>
#include <QSizeF>

class IPagePreviewSource;
class PreviewItemController;
class QLabel;

class WorkshopPreviewController : public PreviewControllerBase {
    Q_OBJECT
public:
    static constexpr int kDrawingWidth = 460;
    static constexpr int kDrawingHeight = 360;

    explicit WorkshopPreviewController(IPagePreviewSource* source, QObject* parent = nullptr);
    ~WorkshopPreviewController() override;

    void arrangePreviewArea() override;
    void updatePreview() override;
    void updateMonochromeSetting() override;
    void resetCopies() override;
    void setTotalPageNumber(unsigned total) override;

    int numCopies() const { return m_numCopies; }
    // A different value recomputes the total and moves the dialog's total field.
    void setNumCopies(int copies);
    unsigned totalNumCopies() const { return m_totalNumCopies; }
    // The print range changed: the total follows the pages that now print.
    void printRangeDidChange();
    void setTotalNumCopies(unsigned total) { m_totalNumCopies = total; }
    QSizeF drawingAreaSize() const;
    PreviewItemController* itemController() const { return m_item; }
    QLabel* imageView() const { return m_imageView; }

protected:
    QWidget* makeView() override;
    // Whether the page is shown in its monochrome look while grayscale printing is on.
    virtual bool showsMonochrome() const { return true; }
    IPagePreviewSource* source() const { return m_source; }
    void showImage(const QImage& image);

private:
    IPagePreviewSource* m_source;
    PreviewItemController* m_item = nullptr;
    QLabel* m_imageView = nullptr;
    int m_numCopies = 1;
    unsigned m_totalNumCopies = 0;
};
