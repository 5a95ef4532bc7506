// What libtiff has to say about a file (reached through Qt's TIFF reader) goes to the program's
// log, as every other library's messages do, instead of straight to the terminal: a tool that
// reports what it could not read itself shows them only when asked to.
#include <QLoggingCategory>

#include <tiffio.h>

#include <cstdarg>
#include <cstdio>

namespace {

Q_LOGGING_CATEGORY(lcTiff, "lumeno.imageio.tiff")

void forward(const char* module, const char* format, va_list arguments)
{
    char text[1024];
    std::vsnprintf(text, sizeof text, format, arguments);
    qCWarning(lcTiff, "%s: %s", module ? module : "libtiff", text);
}

// Installed when the image layer is loaded, before any picture is read.
const bool installed = [] {
    TIFFSetWarningHandler(&forward);
    TIFFSetErrorHandler(&forward);
    return true;
}();

} // namespace
