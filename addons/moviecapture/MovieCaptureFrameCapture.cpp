#include "addons/moviecapture/MovieCaptureFrameCapture.h"

#include "addons/moviecapture/DQZManager.h"
#include "addons/moviecapture/MovieCaptureAsset.h"
#include "addons/moviecapture/MovieCapturePlayerViewController.h"
#include "addons/moviecapture/MovieCaptureRegistrationPause.h"
#include "addons/moviecapture/MovieCaptureRemoconWindow.h"
#include "addons/moviecapture/MovieCaptureThumbnail.h"
#include "addons/moviecapture/MovieCaptureThumbnailViewController.h"
#include "addons/moviecapture/MovieCaptureUtility.h"

#include "common/ui/MessageWindowController.h"
#include "controls/hud/GXHUDButton.h"
#include "platform/core/MainThread.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

MovieCaptureFrameCapture::MovieCaptureFrameCapture(MovieCapturePlayerViewController* player,
                                                   MovieCaptureThumbnailViewController* strip)
    : m_player(player)
    , m_strip(strip)
{
}

bool MovieCaptureFrameCapture::bestFrameOn() const
{
    return m_player->remoconWindow()->bestFrameButton()->isChecked();
}

void MovieCaptureFrameCapture::capture()
{
    if (m_player->remoconWindow()->captureMode() == 1)
        autoCapture();
    else
        singleCapture();
}

bool MovieCaptureFrameCapture::validateDoCapture(qint64 count)
{
    if (count + m_strip->count() <= kMaxThumbnails)
        return true;
    MovieCaptureUtility::showAlertDialog(QStringLiteral("IDS_MSG_LIMIT_CAPTURE"));
    return false;
}

void MovieCaptureFrameCapture::singleCapture()
{
    if (!m_player->asset() || !validateDoCapture(1))
        return;
    // The frame the steps asked for, even if it is not on the screen yet.
    m_player->waitForAskedFrame();
    doCaptureUsingAVAsset(m_player->asset(), m_player->currentTime(), 0, nullptr);
    if (count)
        count("mcap_SingleCapture");
}

bool MovieCaptureFrameCapture::validateAutoCaptureUsingAVFoundation()
{
    MovieCaptureRemoconWindow* remote = m_player->remoconWindow();
    if (remote->captureFrameMode() == 0)
        return true;
    const qint64 step = m_player->frameStep();
    const qint32 timescale = m_player->duration().timescale;
    const qint64 span = remote->captureEndTime() - remote->captureStartTime();
    QLineEdit* field = remote->customFrameText();
    bool ok = false;
    double x = field->text().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(x))
        x = 0;
    QString message;
    QString corrected;
    switch (remote->customFramePopupButton()->currentIndex()) {
    case 0:
        if (x < 1) {
            message = QStringLiteral("IDS_MSG_INVALID_CAPTURENUM");
            corrected = QStringLiteral("1");
        } else if (x > kMaxThumbnails) {
            message = QStringLiteral("IDS_MSG_INVALID_CAPTURENUM");
            corrected = QString::number(kMaxThumbnails);
        }
        break;
    case 1: {
        const double longest = timescale > 0 ? double(span) / timescale : 0.0;
        const double shortest = timescale > 0 ? double(step) / timescale : 0.0;
        if (x > longest) {
            message = QStringLiteral("IDS_MSG_INVALID_TIME_LONG");
            corrected = QString::number(longest, 'f', 3);
        }
        if (x < shortest) {
            // Rounded up to the field's three decimals, so that the value is at least a frame.
            message = QStringLiteral("IDS_MSG_INVALID_TIME_SHORT");
            corrected = QString::number(std::ceil(shortest * 1000.0) / 1000.0, 'f', 3);
        }
        break;
    }
    case 2: {
        const qint64 most = std::max<qint64>(remote->captureFrameSpan(), 0);
        if (x > double(most)) {
            message = QStringLiteral("IDS_MSG_INVALID_FRAME_NUM");
            corrected = QString::number(most);
        }
        if (x < 1) {
            message = QStringLiteral("IDS_MSG_INVALID_FRAME_MIN");
            corrected = QStringLiteral("1");
        }
        break;
    }
    default: break;
    }
    if (message.isEmpty())
        return true;
    MovieCaptureUtility::showAlertDialog(message);
    field->setText(corrected);
    remote->updateAutoCaptureFrameCount();
    return false;
}

void MovieCaptureFrameCapture::autoCapture()
{
    if (!m_player->asset() || !validateAutoCaptureUsingAVFoundation())
        return;
    MovieCaptureRemoconWindow* remote = m_player->remoconWindow();
    const qint64 n = remote->countOfAutoCapture();
    if (n <= 0 || !validateDoCapture(n))
        return;
    CaptureInfo info;
    info.startTimeValue = remote->captureStartTime();
    info.captureCount = n;
    info.offset = remote->captureFrameOffset();
    info.offsetInFrames = remote->countsFrames();
    MessageWindowController progress;
    progress.setParentWindow(m_player->view() ? m_player->view()->window() : nullptr);
    progress.showIndicator(true);
    progress.setIndicatorMinValue(0);
    progress.setIndicatorMaxValue(double(n));
    progress.runModalWithDelegate(this, info);
    if (!count)
        return;
    count("mcap_AutoFrameCapture");
    if (bestFrameOn())
        count("mcap_AutoFrameCapture_AssistOn");
    if (remote->captureFrameMode() == 0) {
        count("mcap_AutoFrameCapture_AllFrames");
    } else {
        static const char* const byUnit[] = {"mcap_AutoFrameCapture_Frames", "mcap_AutoFrameCapture_SecInt",
                                             "mcap_AutoFrameCapture_FrameInt"};
        const int unit = remote->customFramePopupButton()->currentIndex();
        if (unit >= 0 && unit < 3)
            count(byUnit[unit]);
    }
    if (writeCounters)
        writeCounters();
}

int MovieCaptureFrameCapture::neighbourCount(bool bestFrame, qint64 captureCount, qint64 offset, qint64 step)
{
    if (!bestFrame || captureCount < 2)
        return 5;
    // A movie without a frame step has no neighbours to look at.
    if (step <= 0)
        return -1;
    return int(std::min<qint64>(offset / step - 1, 5));
}

qint64 MovieCaptureFrameCapture::bestFrameTimeValue(MovieCaptureAsset* asset, const CMTime& time, int count,
                                                    const QList<qint64>& capturedList)
{
    const QList<qint64> times =
        MovieCaptureUtility::frontAndRearFrameTimesUsingAVAset(asset, time, count, &capturedList);
    if (times.isEmpty())
        return time.value;
    QList<qint64> kept;
    const QList<QImage> images = MovieCaptureUtility::imagesOfTimesUsingAVAsset(asset, times, &kept);
    if (images.isEmpty())
        return time.value;
    const qsizetype main = kept.indexOf(asset->frameStartAt(time.value));
    const int best = DQZManager::dqzBestFrame(images, main < 0 ? 0 : int(main));
    if (best < 0 || best >= kept.size())
        return time.value;
    return kept.at(best);
}

std::optional<qint64> MovieCaptureFrameCapture::doCaptureUsingAVAsset(const std::shared_ptr<MovieCaptureAsset>& asset,
                                                                      const CMTime& time, int count,
                                                                      const QList<qint64>* capturedList)
{
    if (!asset)
        return std::nullopt;
    CMTime chosen = time;
    MovieCaptureRemoconWindow* remote = m_player->remoconWindow();
    if (remote->captureMode() == 1 && bestFrameOn())
        chosen.value = bestFrameTimeValue(asset.get(), time, count, capturedList ? *capturedList : QList<qint64>());
    // A still carries the time its frame starts, so that its name and date say that frame.
    chosen.value = asset->frameStartAt(chosen.value);
    const QImage image = MovieCaptureUtility::frameImageAtTimeUsingAVAsset(asset.get(), chosen);
    if (image.isNull())
        return std::nullopt;
    const QImage small = image.scaled(kThumbnailSide, kThumbnailSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (small.isNull())
        return std::nullopt;
    auto thumbnail = std::make_shared<MovieCaptureThumbnail>();
    thumbnail->setCaptureImage(small);
    thumbnail->setCurrentTime(chosen);
    thumbnail->setAsset(asset);
    m_strip->addThumbnail(thumbnail, true, true);
    return chosen.value;
}

void MovieCaptureFrameCapture::messageWindowDoWork(MessageWindowController* controller, MessageWindowWorkerArgument* args)
{
    const auto* info = std::any_cast<CaptureInfo>(&args->argument());
    if (!info)
        return;
    const MovieCaptureRegistrationPause pause;
    std::shared_ptr<MovieCaptureAsset> asset;
    CMTime templ;
    bool bestFrame = false;
    qint64 step = 0;
    platform::MainThread::run([&] {
        asset = m_player->asset();
        templ = m_player->duration();
        bestFrame = bestFrameOn();
        step = m_player->frameStep();
    });
    // A run in frames steps through the movie's own frames, never by a nominal frame length.
    const int neighbours = neighbourCount(bestFrame, info->captureCount, info->offset, info->offsetInFrames ? 1 : step);
    if (!asset)
        return;
    const qint64 firstFrame = asset->frameIndexAt(info->startTimeValue);
    QList<qint64> captured;
    for (qint64 i = 0; i < info->captureCount; ++i) {
        if (args->canceled())
            break;
        controller->setTitle(QString(),
                             MovieCaptureUtility::localizedStringFromBundle(QStringLiteral("IDS_PROGRESS_MSG_PROCESSING2"),
                                                                            QString::number(i + 1),
                                                                            QString::number(info->captureCount)),
                             QString());
        const qint64 t = info->offsetInFrames ? asset->frameTimeAt(firstFrame + i * info->offset)
                                              : info->startTimeValue + i * info->offset;
        const CMTime time {t, templ.timescale, templ.flags, templ.epoch};
        std::optional<qint64> taken;
        if (t >= 0)
            platform::MainThread::run([&] { taken = doCaptureUsingAVAsset(asset, time, neighbours, &captured); });
        captured.append(taken.value_or(0));
        controller->incrementIndicator();
    }
}
