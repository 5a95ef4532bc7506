/*
 * Finds the bundle of the library this code is linked into and looks up localised texts there.
 */
#include "pdfutility/PdfUtilityFramework.h"

#include "platform/core/Bundle.h"

#include <QFileInfo>

#include <dlfcn.h>

namespace pdfutilityframework {

std::shared_ptr<platform::Bundle> bundle()
{
    // The function's own address leads dladdr to the binary that contains it.
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&bundle), &info) == 0 || !info.dli_fname)
        return nullptr;
    return platform::Bundle::bundleForLibrary(QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath());
}

QString localizedString(const QString& key)
{
    // Looked up once, at first use; without a bundle, keys come back unchanged.
    static const std::shared_ptr<platform::Bundle> own = bundle();
    return own ? own->localizedString(key) : key;
}

QString localizedString(const char* key)
{
    return localizedString(QString::fromLatin1(key));
}

} // namespace pdfutilityframework
