/*
 * Supplies the job title and, on request, a new content object that draws the pages from the
 * shared source.
 */
#include "printplugin/image/ImagePrintPage.h"

#include "printplugin/base/PrintHelperBundle.h"
#include "printplugin/image/ImagePrintPageContent.h"

ImagePrintPage::ImagePrintPage(std::shared_ptr<const PaperInfo> info, ImagePrintSource* source, quint32 page)
    : PrintPageBase(std::move(info), page)
    , m_source(source)
{
}

QString ImagePrintPage::printJobTitle() const
{
    return PrintHelperBundle::localizedString(QStringLiteral("PrintOrderImagePrintJobName"), QStringLiteral("Photos"));
}

// The caller owns the content, which keeps a plain pointer to the source; the source has to
// outlive it.
std::unique_ptr<PageContentBase> ImagePrintPage::createPageContent(bool forPrint)
{
    return std::make_unique<ImagePrintPageContent>(info(), forPrint, m_source);
}
