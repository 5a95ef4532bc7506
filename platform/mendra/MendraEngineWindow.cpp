/*
 * Runs a modal dialog on pictures that a host lends through a table of callbacks: it lists them,
 * previews a correction or an effect, and has the host write the changed copies. List rows count
 * from 0 and the host's pictures from 1, so each call passes row + 1. Whatever the host lends is
 * copied or parsed and then handed back through the matching release callback, if there is one.
 * Saving moves the pixel work to a thread while a nested event loop keeps the window alive, and
 * m_busy blocks closing meanwhile. The run ends once, in endRun, after which m_table is null and
 * m_ended turns late calls away.
 */
#include "platform/mendra/MendraEngineWindow.h"

#include "platform/mendra/MendraExif.h"

#include "platform/core/QuitOnSignals.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdlib>
#include <thread>

namespace mendra {

namespace {

constexpr int kPreviewWidth = 440;
constexpr int kPreviewHeight = 400;

// A copy of a delivered bitmap as a picture of its own; null when the header is unusable.
QImage pictureOfBitmap(const BITMAPINFOHEADER* header, const void* pixels)
{
    // A height of either sign is valid here: positive means the rows are stored bottom-up,
    // negative top-down.
    if (!header || !pixels || header->biWidth <= 0 || header->biHeight == 0)
        return {};
    const int width = header->biWidth;
    const int height = std::abs(header->biHeight);
    const int bits = header->biBitCount;
    if (bits != 24 && bits != 32)
        return {};
    // Bitmap rows are padded to whole 32-bit words: 5 pixels at 24 bits are 120 bits, which round
    // up to 4 words or 16 bytes.
    const qsizetype stride = ((qsizetype(width) * bits + 31) / 32) * 4;
    // A stated size too small for the rows would have the view read past the buffer. A size of 0
    // states nothing and passes.
    if (header->biSizeImage != 0 && qsizetype(header->biSizeImage) < stride * height)
        return {};
    // The view borrows the host's memory, which may be released as soon as this function returns,
    // so it must not leave here itself.
    const QImage view(static_cast<const uchar*>(pixels), width, height, stride,
                      bits == 24 ? QImage::Format_RGB888 : QImage::Format_RGBA8888_Premultiplied);
    QImage copy = header->biHeight > 0 ? view.mirrored(false, true) : view.copy();
    // Callers get three bytes a pixel whatever came in, the layout that matOf relies on.
    return copy.convertToFormat(QImage::Format_RGB888);
}

// Wraps the image's own pixels without copying, so changes to the matrix show in the image. The
// image must be RGB888 and outlive the matrix; the stride is passed on because image rows may be
// padded.
cv::Mat matOf(QImage& image)
{
    return cv::Mat(image.height(), image.width(), CV_8UC3, image.bits(), size_t(image.bytesPerLine()));
}

QPixmap fitted(const QImage& image, int w, int h)
{
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image.scaled(w, h, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace

// Builds the widgets for the mode that the flag selects, then fills the list. The table is called
// from here on, so it must be valid already and stay so until endRun.
MendraEngineWindow::MendraEngineWindow(QWidget* owner, const MendraWindowPos& position, MendraCallbackTable* table,
                                       uint32_t flag)
    : QDialog(owner)
    , m_table(table)
    , m_flag(flag)
{
    setWindowTitle(isEffectsMode() ? tr("Image Effects") : tr("Image Correction"));
    // The owner takes no input while the engine runs.
    setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    // Closing must not delete the window, since endRun does that itself once the host has been
    // told.
    setAttribute(Qt::WA_DeleteOnClose, false);

    m_list = new QListWidget(this);
    m_list->setIconSize(QSize(64, 64));
    m_list->setFixedWidth(190);
    m_list->setAccessibleName(tr("Pictures"));
    m_beforeView = new QLabel(this);
    m_afterView = new QLabel(this);
    for (QLabel* view : { m_beforeView, m_afterView }) {
        view->setMinimumSize(kPreviewWidth, kPreviewHeight);
        view->setAlignment(Qt::AlignCenter);
        view->setStyleSheet(QStringLiteral("background: #202020; color: #b0b0b0;"));
    }
    auto* previews = new QGridLayout;
    previews->addWidget(new QLabel(tr("Original")), 0, 0, Qt::AlignHCenter);
    previews->addWidget(new QLabel(isEffectsMode() ? tr("With the effect") : tr("Corrected")), 0, 1, Qt::AlignHCenter);
    previews->addWidget(m_beforeView, 1, 0);
    previews->addWidget(m_afterView, 1, 1);

    auto* optionsBox = new QGroupBox(isEffectsMode() ? tr("Effect") : tr("Automatic correction"), this);
    auto* optionsLayout = new QVBoxLayout(optionsBox);
    if (isEffectsMode()) {
        m_effect = new QComboBox(optionsBox);
        m_effect->setObjectName(QStringLiteral("effect"));
        m_effect->setAccessibleName(optionsBox->title());
        // The effect's number travels as item data, from which corrected() reads it back, so the
        // shown text can be translated freely. The signal is connected after filling, so adding
        // the first item triggers no update.
        for (int e = 0; e < MendraEffects::EffectCount; ++e)
            m_effect->addItem(tr(qPrintable(MendraEffects::nameOf(MendraEffects::Effect(e)))), e);
        optionsLayout->addWidget(m_effect);
        connect(m_effect, &QComboBox::currentIndexChanged, this, &MendraEngineWindow::updateAfter);
    } else {
        m_levels = new QCheckBox(tr("Automatic levels"), optionsBox);
        m_whiteBalance = new QCheckBox(tr("White balance"), optionsBox);
        m_contrast = new QCheckBox(tr("Brightness and contrast"), optionsBox);
        m_vivid = new QCheckBox(tr("Vivid colours"), optionsBox);
        m_noise = new QCheckBox(tr("Noise reduction"), optionsBox);
        m_redEye = new QCheckBox(tr("Red-eye removal"), optionsBox);
        for (QCheckBox* box : { m_levels, m_whiteBalance, m_contrast })
            box->setChecked(true);
        for (QCheckBox* box : { m_levels, m_whiteBalance, m_contrast, m_vivid, m_noise, m_redEye }) {
            optionsLayout->addWidget(box);
            connect(box, &QCheckBox::toggled, this, &MendraEngineWindow::updateAfter);
        }
    }
    optionsLayout->addStretch();
    optionsBox->setFixedWidth(210);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_progress = new QProgressBar(this);
    m_progress->setVisible(false);
    m_save = new QPushButton(tr("Save"), this);
    m_saveAll = new QPushButton(tr("Save All"), this);
    m_close = new QPushButton(tr("Close"), this);
    connect(m_save, &QPushButton::clicked, this, [this] {
        if (m_list->currentRow() >= 0)
            saveImage(m_list->currentRow());
    });
    connect(m_saveAll, &QPushButton::clicked, this, &MendraEngineWindow::saveAll);
    connect(m_close, &QPushButton::clicked, this, &MendraEngineWindow::endRun);

    auto* centre = new QHBoxLayout;
    centre->addWidget(m_list);
    centre->addLayout(previews, 1);
    centre->addWidget(optionsBox);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_status, 1);
    bottom->addWidget(m_progress);
    bottom->addWidget(m_save);
    bottom->addWidget(m_saveAll);
    bottom->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(centre, 1);
    layout->addLayout(bottom);

    // A size that is not positive falls back to 792 by 558, and a position of 0, 0 leaves the
    // placing to the window system.
    resize(position.cx > 0 ? position.cx : 792, position.cy > 0 ? position.cy : 558);
    if (position.X != 0 || position.Y != 0)
        move(position.X, position.Y);

    // Connected before the first row is selected, so that this selection loads the first preview.
    // The option widgets must exist by then, because the preview reads them.
    connect(m_list, &QListWidget::currentRowChanged, this, &MendraEngineWindow::showPreview);
    loadNames();
    if (!m_names.isEmpty())
        m_list->setCurrentRow(0);
    QTimer::singleShot(0, this, &MendraEngineWindow::loadNextIcon);
}

MendraEngineWindow::~MendraEngineWindow() = default;

// Adds one entry per picture to m_names, m_paths and the list, even where the host gives no name.
// Skipping a failed one would shift the later rows away from their host indices.
void MendraEngineWindow::loadNames()
{
    uint32_t count = 0;
    // The callbacks return 0 for success; a missing or failing count leaves an empty list.
    if (!m_table->getImageCount || m_table->getImageCount(&count) != 0)
        count = 0;
    for (uint32_t i = 1; i <= count; ++i) {
        char* name = nullptr;
        char* path = nullptr;
        QString shownName, fullPath;
        if (m_table->getImageFileName && m_table->getImageFileName(i, &name, &path) == 0) {
            // Both strings are copied before the release below, after which the host's pointers
            // may no longer be used.
            shownName = QString::fromUtf8(name ? name : "");
            fullPath = QString::fromUtf8(path ? path : "");
            if (m_table->releaseImageFileName)
                m_table->releaseImageFileName(i, name, path);
        }
        m_names.append(shownName);
        m_paths.append(fullPath);
        m_list->addItem(shownName);
    }
    m_status->setText(count == 1 ? tr("1 picture") : tr("%1 pictures").arg(count));
}

// Loads one thumbnail and queues itself for the next, so that input is handled between pictures.
// It also runs inside the nested loop of a save, which is why saveImage gives its picture back
// before that loop starts.
void MendraEngineWindow::loadNextIcon()
{
    // Tested before the table is touched: a call still queued when the run ends would find m_table
    // null.
    if (m_ended || m_nextIcon >= m_names.size())
        return;
    const uint32_t index = uint32_t(m_nextIcon + 1);
    MendraImageData data {};
    data.width = 64;
    data.height = 64;
    BITMAPINFOHEADER* header = nullptr;
    void* pixels = nullptr;
    if (m_table->getImage && m_table->getImage(index, &data, &header, &pixels) == 0) {
        const QImage icon = pictureOfBitmap(header, pixels);
        if (m_table->releaseImage)
            m_table->releaseImage(index);
        if (!icon.isNull())
            m_list->item(m_nextIcon)->setIcon(QIcon(QPixmap::fromImage(icon)));
    }
    // The counter moves on after a failure too, so an unreadable picture keeps its place without
    // an icon and does not hold up the rest.
    ++m_nextIcon;
    QTimer::singleShot(0, this, &MendraEngineWindow::loadNextIcon);
}

void MendraEngineWindow::showPreview(int row)
{
    if (m_ended)
        return;
    m_previewRow = row;
    // Cleared before loading, so that after a failure updateAfter finds no source and cannot show
    // the previous picture's result beside the error text.
    m_before = {};
    m_after = {};
    if (row < 0 || row >= m_names.size()) {
        m_beforeView->clear();
        m_afterView->clear();
        return;
    }
    const uint32_t index = uint32_t(row + 1);
    MendraImageData data {};
    // Twice the view's minimum size is asked for; fitted() then scales the picture to the label's
    // actual size.
    data.width = kPreviewWidth * 2;
    data.height = kPreviewHeight * 2;
    BITMAPINFOHEADER* header = nullptr;
    void* pixels = nullptr;
    if (m_table->getImage && m_table->getImage(index, &data, &header, &pixels) == 0) {
        m_before = pictureOfBitmap(header, pixels);
        if (m_table->releaseImage)
            m_table->releaseImage(index);
    }
    if (m_before.isNull()) {
        m_beforeView->setText(tr("This picture cannot be read."));
        m_afterView->clear();
        return;
    }
    m_beforeView->setPixmap(fitted(m_before, m_beforeView->width(), m_beforeView->height()));
    updateAfter();
}

CorrectionOptions MendraEngineWindow::options() const
{
    CorrectionOptions o;
    if (isEffectsMode()) {
        // The check boxes are not created in effects mode, so they must not be read there.
        o.levels = o.whiteBalance = o.contrast = false;
        return o;
    }
    o.levels = m_levels->isChecked();
    o.whiteBalance = m_whiteBalance->isChecked();
    o.contrast = m_contrast->isChecked();
    o.vivid = m_vivid->isChecked();
    o.noise = m_noise->isChecked();
    o.redEye = m_redEye->isChecked();
    return o;
}

// Works on a copy and returns it, for the preview as well as for a save, so both go through the
// same steps. The matrix shares the result's memory, so the in-place work lands in the returned
// image.
QImage MendraEngineWindow::corrected(const QImage& source, bool night) const
{
    QImage result = source.convertToFormat(QImage::Format_RGB888);
    // A picture already in RGB888 comes out of the conversion sharing its pixels with the source;
    // the result needs its own, as the source must stay unchanged.
    result.detach();
    cv::Mat mat = matOf(result);
    if (isEffectsMode()) {
        MendraEffects::apply(mat, MendraEffects::Effect(m_effect->currentData().toInt()));
    } else {
        CorrectionOptions o = options();
        o.nightScene = night;
        MendraCorrection::correct(mat, o);
    }
    return result;
}

// Starts from m_before each time, so switching options on and off does not pile one correction on
// another.
void MendraEngineWindow::updateAfter()
{
    if (m_before.isNull())
        return;
    m_after = corrected(m_before, false);
    m_afterView->setPixmap(fitted(m_after, m_afterView->width(), m_afterView->height()));
}

// A missing callback, a failed call or a null block all count as no night scene. The block is
// parsed before it is released, and the answer comes from the parsed result.
bool MendraEngineWindow::exifSaysNight(uint32_t index)
{
    if (!m_table->getExifHeader)
        return false;
    void* block = nullptr;
    uint32_t size = 0;
    if (m_table->getExifHeader(index, &block, &size) != 0 || !block)
        return false;
    const MendraExif exif = MendraExif::fromApp1(block, size);
    if (m_table->releaseExifHeader)
        m_table->releaseExifHeader(index, block);
    return exif.nightScene;
}

// Runs the work on a thread and returns when it is done, handling events meanwhile. Callers must
// set the busy state first, or a click could start a second save or end the run in the middle of
// this one.
void MendraEngineWindow::runAside(const std::function<void()>& work)
{
    QEventLoop loop;
    std::thread worker([&] {
        work();
        // Queued, so that the quit is delivered inside exec(). Called directly by a very quick
        // worker, it could come before the loop had started and be lost, leaving exec() waiting.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    // Joined before the loop and the captured references go out of scope.
    worker.join();
}

void MendraEngineWindow::setBusy(bool busy, const QString& text)
{
    m_busy = busy;
    for (QWidget* w : std::initializer_list<QWidget*> { m_save, m_saveAll, m_close, m_list })
        w->setEnabled(!busy);
    m_status->setText(text);
    // A quit that closeEvent refused is asked for again here. It is queued, so that it does not
    // start closing windows inside this call.
    if (!busy && m_refusedQuit) {
        m_refusedQuit = false;
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    }
}

// Picks the first free name beside the source, so an existing file is not chosen. IMG.PNG shown as
// IMG gives IMG_corrected.jpg, then IMG_corrected_0001.jpg, up to _9999; with all of these taken
// the result is empty and saveImage gives up.
QString MendraEngineWindow::savePathFor(const QString& sourcePath, bool effects, const QString& shownName)
{
    const QFileInfo source(sourcePath);
    const QString suffix = source.suffix().toLower();
    // TIFF sources stay TIFF, and every other format is written as JPEG.
    const QString extension = suffix == QLatin1String("tif") || suffix == QLatin1String("tiff") ? QStringLiteral("tiff")
                                                                                               : QStringLiteral("jpg");
    // Only the name's last part counts: a shown name cannot lead the copy anywhere else.
    QString stem = QFileInfo(shownName).completeBaseName();
    if (stem.isEmpty() || stem == QLatin1String(".") || stem == QLatin1String(".."))
        stem = source.completeBaseName();
    const QString base = stem + (effects ? QStringLiteral("_effect") : QStringLiteral("_corrected"));
    for (int n = 0; n < 10000; ++n) {
        const QString name = n == 0 ? base : QStringLiteral("%1_%2").arg(base).arg(n, 4, 10, QLatin1Char('0'));
        if (!QFileInfo::exists(source.absolutePath() + QLatin1Char('/') + name + QLatin1Char('.') + extension))
            return source.absolutePath() + QLatin1Char('/') + name + QLatin1Char('.') + extension;
    }
    return {};
}

// Saves one picture and returns 0 on success, 1 when it fails before the host is asked to write,
// or else the host's own code. Both outcomes after the busy state is set clear it again, since the
// window could not be closed otherwise.
uint32_t MendraEngineWindow::saveImage(int row)
{
    if (m_ended || row < 0 || row >= m_paths.size() || !m_table->getImage || !m_table->saveImage)
        return 1;
    const uint32_t index = uint32_t(row + 1);
    const QString target = savePathFor(m_paths.at(row), isEffectsMode(), m_names.at(row));
    if (target.isEmpty())
        return 1;
    setBusy(true, tr("Saving %1…").arg(m_names.at(row)));
    const bool night = !isEffectsMode() && exifSaysNight(index);
    MendraImageData data {};
    BITMAPINFOHEADER* header = nullptr;
    void* pixels = nullptr;
    // Stays 1 if the picture cannot be fetched or read, so those cases end in the failure message.
    uint32_t result = 1;
    if (m_table->getImage(index, &data, &header, &pixels) == 0) {
        QImage picture = pictureOfBitmap(header, pixels);
        if (m_table->releaseImage)
            m_table->releaseImage(index);
        if (!picture.isNull()) {
            QImage out;
            // Other events run during this call, yet m_table stays valid: endRun does nothing
            // while m_busy is set.
            runAside([&] { out = corrected(picture, night); });
            BITMAPINFOHEADER outHeader {};
            outHeader.biSize = 40;
            outHeader.biWidth = out.width();
            // Negative because QImage keeps its top row first; a positive height would declare the
            // rows bottom-up and turn the picture over.
            outHeader.biHeight = -out.height();
            outHeader.biPlanes = 1;
            outHeader.biBitCount = 24;
            // Counts the padded rows: 5 pixels take 15 bytes but fill 16, so 10 rows make 160.
            outHeader.biSizeImage = uint32_t(out.bytesPerLine()) * uint32_t(out.height());
            MendraImageData outData {};
            outData.width = uint32_t(out.width());
            outData.height = uint32_t(out.height());
            outData.index = index;
            outData.customProcessed = 1;
            const QFileInfo t(target);
            // The host takes name, folder and format apart, so the extension is stripped and
            // becomes the format below. The byte arrays are named variables to keep their text
            // alive through the call.
            const QByteArray name = t.completeBaseName().toUtf8();
            const QByteArray folder = t.absolutePath().toUtf8();
            const uint32_t format = t.suffix() == QLatin1String("tiff") ? kMendraSaveTIFF : kMendraSaveJPEG;
            result = m_table->saveImage(index, name.constData(), folder.constData(), format, &outData, &outHeader,
                                        out.bits());
        }
    }
    // The mark goes on the list item while m_names keeps the plain name, so saving again adds no
    // second mark and does not alter the file name.
    if (result == 0) {
        // The mark is seen; a screen reader hears the picture's name and that it was saved.
        m_list->item(row)->setText(m_names.at(row) + QStringLiteral("  ✓"));
        m_list->item(row)->setData(Qt::AccessibleTextRole, m_names.at(row));
        m_list->item(row)->setData(Qt::AccessibleDescriptionRole, tr("saved"));
        setBusy(false, tr("Saved as %1").arg(QFileInfo(target).fileName()));
    } else {
        // Code 4 is told apart as a full disk; other failures share one message.
        setBusy(false, result == 4 ? tr("%1 cannot be saved: the disk is full").arg(m_names.at(row))
                                   : tr("%1 cannot be saved").arg(m_names.at(row)));
    }
    return result;
}

// Saves the rows in order and carries on after a failure, counting it. The summary is set last,
// replacing the message that the final saveImage left.
void MendraEngineWindow::saveAll()
{
    m_progress->setRange(0, int(m_paths.size()));
    m_progress->setValue(0);
    m_progress->setVisible(true);
    int failed = 0;
    for (int row = 0; row < m_paths.size() && !m_ended; ++row) {
        if (saveImage(row) != 0)
            ++failed;
        m_progress->setValue(row + 1);
    }
    m_progress->setVisible(false);
    if (!m_ended)
        m_status->setText(failed == 0 ? tr("Every picture was saved.") : failed == 1 ? tr("1 picture could not be saved.") : tr("%1 pictures could not be saved.").arg(failed));
}

QString MendraEngineWindow::status() const
{
    return m_status->text();
}

// The single way out, shared by the Close button, the window's close and reject(). It refuses
// while a save runs, and a second call does nothing.
void MendraEngineWindow::endRun()
{
    if (m_ended || m_busy)
        return;
    // Set before anything is called, so that a close arriving from within the steps below cannot
    // tell the host twice.
    m_ended = true;
    if (m_table->saveWindowPos) {
        // Taken before hiding, in the same terms in which the constructor applies them: position
        // by move, size by resize.
        MendraWindowPos position { x(), y(), width(), height() };
        m_table->saveWindowPos(&position);
    }
    hide();
    // Read out of the table first, because the table is given up before the call is made.
    MRAPI_ImageProcess_EndProc end = m_table->imageProcessEnd;
    // The table is the host's and may be gone once the run has ended.
    m_table = nullptr;
    if (end)
        end();
    // Deferred, as this may be running inside a button's signal or the close event, which still
    // use the window after it returns.
    deleteLater();
}

void MendraEngineWindow::closeEvent(QCloseEvent* event)
{
    if (m_busy) {
        // A picture is being saved. A quit the system asked for stops at this refusal; it
        // goes ahead once the save has ended.
        event->ignore();
        if (platform::QuitOnSignals::wasAsked())
            m_refusedQuit = true;
        return;
    }
    // The close is taken, so that a quit asked meanwhile goes on once the run has ended.
    endRun();
    event->accept();
}

// Escape arrives here. Ending the run replaces the dialog's usual hiding, so the host hears of it
// and a save in progress is not interrupted.
void MendraEngineWindow::reject()
{
    endRun();
}

} // namespace mendra
