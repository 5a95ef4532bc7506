// What the page previews of the project and PDF dialogs ask of their dialog: the page view
// of one preview page, how many pages print, and where the total sheets go.
//
// Header only.
#pragma once

#include <QSizeF>

#include <memory>

class PrintPageBase;

class IPagePreviewSource {
public:
    virtual ~IPagePreviewSource() = default;
    // The page view of 1-based preview page `page` drawn into an area of `drawingArea`.
    virtual std::unique_ptr<PrintPageBase> previewAtPageNumber(unsigned page, const QSizeF& drawingArea) = 0;
    virtual unsigned getImageListCount() const = 0;
    virtual void moveTotalNumCopies(unsigned total) = 0;
};
