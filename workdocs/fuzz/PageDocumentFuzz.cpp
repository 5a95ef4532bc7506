// Fuzz entry for the page-document loader: the input is taken as a page document. It is read,
// its layout and render layers are built and measured, the page is drawn into a small picture
// and written back, and the written text is read again. Checked on every input: no crash, no
// access out of bounds (ASan), bounded recursion and time (the fuzzer's own limits); no file
// outside the empty scope is read; what was written reads back as XML. Inputs up to 8 MB are
// taken, enough for the deepest trees a document may bring (run with -max_len=8388608 to
// reach them).
#include "workdocs/format/WKXPageDocument.h"
#include "workdocs/format/WKXReferenceScope.h"
#include "workdocs/svg/SVGSVGElement.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

namespace {

QGuiApplication* application()
{
    static int argc = 1;
    static char name[] = "workdocs_pagedocument_fuzz";
    static char* argv[] = { name, nullptr };
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    return app;
}

} // namespace

// The font database, filled the first time a text names a font, keeps what fontconfig parsed
// of its configuration for the process's life; fontconfig's parser drops a few strings of it
// on the way, which is none of this loader's doing.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    application();
    if (size > 8 * 1024 * 1024)
        return 0;
    auto page = WKXPageDocument::fromData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!page)
        return 0;
    WKXReferenceScope scope(QStringLiteral("/nonexistent/work/wkx"), {});
    page->buildLayers(false);
    // A bounded drawing surface whatever size the page claims.
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        platform::CGContext context(&image);
        const QSizeF s = page->pageSize();
        if (s.width() > 0 && s.height() > 0 && std::isfinite(s.width()) && std::isfinite(s.height()))
            context.scaleCTM(std::min(64.0 / s.width(), 1e6), std::min(64.0 / s.height(), 1e6));
        page->draw(context);
    }
    const QByteArray saved = page->xmlDataForSaving();
    if (!platform::NSXMLDocument::fromData(saved))
        std::abort();
    return 0;
}
