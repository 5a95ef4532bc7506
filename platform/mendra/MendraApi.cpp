// The engine's two entry points. A run is one window at a time; the one-image function
// checks the bitmap it is given against its header before it touches a byte.
#include "platform/mendra/MendraApi.h"

#include "platform/mendra/MendraCorrection.h"
#include "platform/mendra/MendraEngineWindow.h"
#include "platform/mendra/MendraExif.h"
#include "platform/mendra/MendraRedEye.h"

#include <QPointer>
#include <QWidget>

#include <opencv2/core.hpp>

#include <cstdlib>

namespace {

// QPointer turns null by itself once the window is destroyed, and that alone lets the next run
// start.
QPointer<mendra::MendraEngineWindow> g_window;

} // namespace

extern "C" uint32_t ImageProcessStartUp(void* owner, MendraWindowPos* position, MendraCallbackTable* table,
                                        uint32_t flag)
{
    // The range test relies on the four mode flags being consecutive, 6 to 9.
    if (!table || flag < kMendraFlagCorrect || flag > kMendraFlagEffectWS)
        return kMendraBadArgument;
    // The window of the run before goes away only when its run ends.
    if (g_window)
        return kMendraBusy;
    // A null position becomes all zeros, which the window reads as no known place.
    const MendraWindowPos place = position ? *position : MendraWindowPos { 0, 0, 0, 0 };
    g_window = new mendra::MendraEngineWindow(static_cast<QWidget*>(owner), place, table, flag);
    g_window->show();
    g_window->raise();
    g_window->activateWindow();
    return kMendraOK;
}

extern "C" uint32_t Mendra(void*, uint32_t flag, uint32_t bits, uint32_t, BITMAPINFOHEADER* header, void* pixels,
                           const void* exif, uint32_t exifSize, uint32_t noise, uint32_t vivid, uint32_t ratio, uint32_t)
{
    if (!header || !pixels || bits != 8 || header->biSize != 40 || header->biWidth <= 0 || header->biHeight == 0
        || (header->biBitCount != 24 && header->biBitCount != 32) || header->biCompression != 0)
        return kMendraBadArgument;
    const int64_t width = header->biWidth;
    // Widened before the absolute value, since the most negative 32-bit height has no positive
    // 32-bit counterpart.
    const int64_t height = std::llabs(int64_t(header->biHeight));
    // Rounds the row's bits up to whole 32-bit words: 5 pixels at 24 bits are 120 bits, so 4 words
    // or 16 bytes.
    const int64_t stride = (width * header->biBitCount + 31) / 32 * 4;
    // A biSizeImage of 0 skips the size comparison, so the buffer must then hold stride * height
    // bytes on the caller's word.
    if (width > 65535 || height > 65535 || (header->biSizeImage != 0 && int64_t(header->biSizeImage) < stride * height))
        return kMendraBadArgument;
    // The EXIF flag only tempers other work, so alone it leaves the pixels untouched and still
    // succeeds.
    if ((flag & (kMendraCorrect | kMendraRedEye)) == 0 && !noise && !vivid)
        return kMendraOK;
    // The matrix wraps the caller's buffer without copying, so the flips below write straight into
    // it.
    cv::Mat image(int(height), int(width), header->biBitCount == 24 ? CV_8UC3 : CV_8UC4, pixels, size_t(stride));
    // Bottom-up rows: turned for the face search, which needs faces upright.
    const bool bottomUp = header->biHeight > 0;
    if (bottomUp)
        cv::flip(image, image, 0);
    mendra::CorrectionOptions options;
    options.levels = options.whiteBalance = options.contrast = (flag & kMendraCorrect) != 0;
    options.vivid = vivid != 0;
    options.noise = noise != 0;
    options.redEye = (flag & kMendraRedEye) != 0;
    // Strength is capped at full: 40 gives 0.4, 250 gives 1.0.
    options.strength = ratio > 100 ? 1.0 : ratio / 100.0;
    if ((flag & kMendraUseExif) && exif) {
        const mendra::MendraExif tags = mendra::MendraExif::fromApp1(exif, exifSize);
        // Only white balance is dropped; levels and contrast stay as the flag set them.
        if (tags.manualWhiteBalance)
            options.whiteBalance = false;
        options.nightScene = tags.nightScene;
    }
    mendra::MendraCorrection::correct(image, options);
    if (bottomUp)
        cv::flip(image, image, 0);
    return kMendraOK;
}
