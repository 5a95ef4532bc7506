// The page view of the image print mode: one order's picture per page, on the paper info of
// the job or of a thumbnail preview. Its pages come from the dialog's source.
#pragma once

#include "printplugin/page/PrintPageBase.h"

class ImagePrintSource;

class ImagePrintPage : public PrintPageBase {
public:
    ImagePrintPage(std::shared_ptr<const PaperInfo> info, ImagePrintSource* source, quint32 page = 1);

    QString printJobTitle() const override;
    std::unique_ptr<PageContentBase> createPageContent(bool forPrint) override;
    // A page reads the dialog's settings and its order, which stay as they are while the
    // print's modal panel is up, and draws pictures: the engine may draw it on a worker.
    bool drawsOnAnyThread() const override { return true; }

private:
    ImagePrintSource* m_source;
};
