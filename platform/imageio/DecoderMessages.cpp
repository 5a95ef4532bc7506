// What libtiff and libpng have to say about a file (reached through Qt's TIFF and PNG readers)
// goes to the program's log, as every other library's messages do, instead of straight to the
// terminal: a tool that reports what it could not read itself shows them only when asked to.
#include <QLoggingCategory>

#include <png.h>
#include <tiffio.h>

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>

namespace {

Q_LOGGING_CATEGORY(lcTiff, "lumeno.imageio.tiff")
Q_LOGGING_CATEGORY(lcPng, "lumeno.imageio.png")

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

// libpng's own error function prints to the terminal and then jumps back to the reader; this
// one logs and jumps back the same way. It must not return.
[[noreturn]] void pngError(png_structp png, png_const_charp message)
{
    qCWarning(lcPng, "libpng error: %s", message ? message : "");
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp message)
{
    qCWarning(lcPng, "libpng warning: %s", message ? message : "");
}

} // namespace

// Qt's PNG reader gives libpng no error function, so that libpng would print its errors itself.
// This library comes before libpng in the process's symbol order, so that every
// png_set_error_fn of the process lands here: the reader's own functions are kept, and ours
// stand in for the ones it leaves out.
extern "C" void png_set_error_fn(png_structrp png, png_voidp errorData, png_error_ptr errorFunction,
                                 png_error_ptr warningFunction)
{
    using Setter = void (*)(png_structrp, png_voidp, png_error_ptr, png_error_ptr);
    static const auto libpngSetter = reinterpret_cast<Setter>(::dlsym(RTLD_NEXT, "png_set_error_fn"));
    if (libpngSetter)
        libpngSetter(png, errorData, errorFunction ? errorFunction : &pngError,
                     warningFunction ? warningFunction : &pngWarning);
}
