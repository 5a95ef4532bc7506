/*
 * Wraps one handle of the correction library in QImage terms. A run goes initWithMode, one DQZCalc
 * per frame in order, then DQZExec or DQZExecForBestFrame; the destructor frees the handle. Each
 * DQZCalc that reaches the library has added an entry to both the record and the bitmap vector, so
 * a frame's index finds both. The mode fixed at creation decides whether shot records are built
 * and whether the output is doubled. Zero means success; -1 and -2 can be set here, other codes
 * come from the library through low16.
 */
#include "addons/moviecapture/DQZManager.h"

#include <QPainter>

#include <cstring>
#include <new>

namespace {

// The library's own result in the 16 bits the wrapper answers.
qint16 low16(int32_t result)
{
    // Negative codes survive the cut: -3 is 0xFFFFFFFD, its low half 0xFFFD, which reads as -3
    // again in 16 bits.
    return qint16(result & 0xFFFF);
}

} // namespace

std::unique_ptr<DQZManager> DQZManager::initWithMode(DQZWORD mode)
{
    // The constructor is private, which rules out std::make_unique here.
    std::unique_ptr<DQZManager> manager(new DQZManager(mode));
    if (manager->DQZInit() != 0)
        return nullptr;
    return manager;
}

DQZManager::~DQZManager()
{
    // The work block points into the bitmaps and records: it goes first.
    if (m_handle)
        ::DQZFree(&m_handle);
}

qint16 DQZManager::DQZInit()
{
    return low16(::DQZInit(&m_handle));
}

qint16 DQZManager::DQZCalc(const QImage& image)
{
    if (image.isNull())
        return -1;
    QImage bitmap(image.size(), QImage::Format_RGBX8888);
    if (bitmap.isNull())
        return -2;
    // A new QImage holds undefined pixels. Black gives transparent parts of the source a fixed
    // colour to blend with.
    bitmap.fill(Qt::black);
    {
        QPainter painter(&bitmap);
        painter.drawImage(QRect(QPoint(0, 0), image.size()), image);
    }
    auto info = std::unique_ptr<DQZINFO>(new (std::nothrow) DQZINFO {});
    if (!info)
        return -2;
    info->type = 4;
    info->bits = 8;
    info->width = DQZWORD(bitmap.width());
    info->height = DQZWORD(bitmap.height());
    info->rowBytes = DQZWORD(bitmap.bytesPerLine());
    info->samples = 4;
    info->x = 0;
    info->y = 0;
    info->w = bitmap.width();
    info->h = bitmap.height();
    DQZ_CALC_SHOTPARAM* shot = nullptr;
    if (m_mode == DQZ_MODE_BEST_FRAME) {
        auto record = std::unique_ptr<DQZ_CALC_SHOTPARAM>(new (std::nothrow) DQZ_CALC_SHOTPARAM {});
        if (!record)
            return -2;
        record->shotType = DQZ_MODE_BEST_FRAME;
        record->reserved = 1;
        // Counted before the push, so the first frame gets 0, the second 1, in step with its index
        // in m_contexts.
        record->shotNumber = DQZWORD(m_dqzExtInfo1Array.size());
        record->mark = 0;
        shot = record.get();
        m_dqzExtInfo1Array.push_back(std::move(record));
    }
    DQZINFO* record = info.get();
    m_dqzInfoArray.push_back(std::move(info));
    // The holder owns the bitmap from here on, whatever the library answers.
    m_contexts.push_back(std::make_unique<DQZContextHolder>(std::move(bitmap)));
    // constBits() does not detach, so the library gets the address of the held pixels. Growth of
    // the vector moves only the pointers to the holders, and the address stays good for later
    // calls.
    const int32_t result = ::DQZCalc(&m_handle, m_contexts.back()->context().constBits(), record, shot, 0);
    return low16(result);
}

qint16 DQZManager::DQZExec(int mainShot, QImage* outImage)
{
    if (mainShot < 0 || mainShot >= int(m_contexts.size()) || !outImage)
        return -1;
    DQZ_EXEC_LAYOUTPARAM param {};
    param.flag = 1;
    param.value = DQZWORD(mainShot);
    // Works on a copy, so that doubling the size leaves the stored record of the frame as it was
    // fed. A 640 x 480 frame becomes 1280 x 960 with rows of 5120 bytes.
    DQZINFO output = *m_dqzInfoArray[size_t(mainShot)];
    if (m_mode == DQZ_MODE_SUPER_RESOLUTION) {
        output.w *= 2;
        output.h *= 2;
        output.width = DQZWORD(output.w);
        output.height = DQZWORD(output.h);
        output.rowBytes = (output.width * output.samples + 3) / 4 * 4;
    }
    output.x = 0;
    output.y = 0;
    // The library writes straight into the picture's pixels: same layout as the frames.
    QImage image(int(output.width), int(output.height), QImage::Format_RGBX8888);
    if (image.isNull())
        return -2;
    // The library goes by rowBytes while QImage chose its own stride; a mismatch would put rows in
    // the wrong place.
    if (DQZWORD(image.bytesPerLine()) != output.rowBytes)
        return -1;
    const int32_t result = ::DQZExec(&m_handle, image.bits(), &output, &param, 0, DQZSWORD(m_mode));
    if (result != 0)
        return low16(result);
    *outImage = image.convertToFormat(QImage::Format_RGB32);
    return 0;
}

qint16 DQZManager::DQZExecForBestFrame(int shotNumber, int* outBestFrameNo)
{
    DQZ_EXEC_LAYOUTPARAM param {};
    param.flag = 1;
    param.value = DQZWORD(shotNumber);
    DQZWORD out[3] = {0, 0, 0};
    const int32_t result = ::DQZExec(&m_handle, out, nullptr, &param, 0, DQZ_MODE_BEST_FRAME);
    if (outBestFrameNo)
        *outBestFrameNo = int(out[0]);
    return low16(result) != 0 ? low16(result) : qint16(0);
}

qint16 DQZManager::DQZFree()
{
    const int32_t result = ::DQZFree(&m_handle);
    // The handle is kept when freeing fails, so the destructor tries again.
    if (result == 0)
        m_handle = 0;
    return low16(result);
}

QImage DQZManager::dqzCorrect(const QList<QImage>& images, int mainShotNo, DQZWORD mode)
{
    if (mainShotNo < 0 || images.isEmpty() || mainShotNo >= images.size())
        return {};
    std::unique_ptr<DQZManager> manager = initWithMode(mode);
    if (!manager)
        return {};
    for (const QImage& image : images) {
        // One refused frame ends the whole run, and leaving here destroys the manager and its work
        // block.
        if (manager->DQZCalc(image) != 0)
            return {};
    }
    QImage result;
    if (manager->DQZExec(mainShotNo, &result) != 0)
        return {};
    return result;
}

int DQZManager::dqzBestFrame(const QList<QImage>& images, int mainShotNo)
{
    if (mainShotNo < 0 || images.isEmpty() || mainShotNo >= images.size())
        return -1;
    std::unique_ptr<DQZManager> manager = initWithMode(DQZ_MODE_BEST_FRAME);
    if (!manager)
        return -1;
    for (const QImage& image : images) {
        if (manager->DQZCalc(image) != 0)
            return -1;
    }
    int best = 0;
    if (manager->DQZExecForBestFrame(mainShotNo, &best) != 0)
        return 0;
    return best;
}
