#include "catalog/db/PdfInfoReader.h"

#include "platform/pdf/PageImageLibrary.h"

#include <QFile>

namespace catalogmedia {

int pdfPageNum(const QString& path)
{
    if (path.isEmpty())
        return -1;
    int32_t error = VWNW_ERR_PARAM;
    VWNWHANDLE handle = VWNWread_open(QFile::encodeName(path).constData(), 0, 0, &error);
    int pages = -1;
    if (handle && error == VWNW_OK) {
        int32_t count = 0;
        if (VWNWread_pagenum(handle, &count) == VWNW_OK)
            pages = count;
    }
    if (handle)
        VWNWread_close(&handle);
    return pages;
}

int pdfPasswordType(const QString& path)
{
    if (path.isEmpty())
        return -1;
    int32_t error = VWNW_ERR_PARAM;
    // A protected file answers an error together with a handle: the handle is what counts.
    VWNWHANDLE handle = VWNWread_open(QFile::encodeName(path).constData(), 0, 0, &error);
    if (!handle)
        return -1;
    VWNWCRYPTINFO info{};
    const int32_t result = VWNWread_cryptinfo(handle, &info);
    VWNWread_close(&handle);
    return result == VWNW_OK ? int(info.passwordType) : -1;
}

} // namespace catalogmedia
