// The print flow a user waits on: 24 different photos of 12 megapixels (cut from the system's
// wallpapers, every third portrait) printed through the image print dialog to a photo printer
// the user added the usual way: an IPP Everywhere queue of a private CUPS scheduler (lpadmin
// -m everywhere) for an ippeveprinter photo printer (600 dpi) that prints at once. Timed from
// the call that opens the dialog over the program's window, through its previews and two
// setting changes (4 x 6 in paper, then the date stamp; borderless is the printer's default),
// each waited for until the preview shows it, to Print and the job completed at the queue; with
// Auto Photo Fix ticked (the default) and with it unticked (a third change). The dialog opens over
// a window that shows the first photos, as the program's folder view does. Beside it, in the
// same run, the reference: a plain program that decodes each photo with Qt at the size that
// covers the page at 600 dpi and draws it with its date into a QPdfWriter (then hands the PDF
// to the same queue with lp, timed to its job completed, for a second ratio). Each side runs in
// a process of its own so that its peak memory is its own; the sides take turns, round after
// round, and the medians are compared. Throughout our flow a timer on the main thread measures
// the longest time its event loop did not turn (a click waits that long), the opening (before
// the window is on screen) told apart and judged by itself, in every round, the first too.
//
// Targets: at most 1.2 times the reference's decode and PDF with Auto Photo Fix, at most 1.0
// times without; the dialog on screen within 50 ms of the call, and with it on screen the main
// thread never held for more than 50 ms, in every round; at most 1 GiB peak memory. A missed
// target, or a flow that did not print 24 borderless 4 x 6 in pages, exits non-zero.
// PRINT_BENCH_STALLS=1 tells each side's stalls of more than 20 ms (with the main thread's own
// work in each) and the time of each step.
//
//   print_bench [ROUNDS]              (all sides, the ratios; 5 rounds unless told)
//   print_bench --make <folder>       (the photos only)
//   print_bench --serve               (the photos and the queue, kept until Return)
//   print_bench --ours|--ours-plain|--reference <folder> <queue>   (one side; CUPS_SERVER set)
#include "bench/BenchClock.h"
#include "bench/BenchTargets.h"
#include "printplugin/base/PrintDialogControllerBase.h"
#include "printplugin/base/PrintOrderManager.h"
#include "printplugin/format/HorizontalPrintLayoutFormatView.h"
#include "printplugin/image/ImagePrintDialogController.h"
#include "printplugin/image/ImagePrintSource.h"
#include "printplugin/preview/EditablePreviewController.h"
#include "printplugin/preview/EditablePreviewItemController.h"
#include "printplugin/preview/ThumbnailPreviewController.h"
#include "printplugin/tree/PrinterSettingTreeController.h"
#include "printplugin/tree/PrinterSettingTreeValue.h"

#include "controls/hud/GXExpander.h"
#include "controls/hud/GXHUDButton.h"
#include "printplugin/tree/PaperSizePopUpButton.h"

#include "platform/testsupport/IppTestPrinter.h"
#include "platform/testsupport/PrivateCupsd.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kPhotos = 24;
constexpr double kStallTargetMs = 50;
// The photo printer's resolution (printer-resolution-default of ippeveprinter's photo printer).
constexpr int kPrinterDpi = 600;
const QString kPaper = QStringLiteral("4 x 6 in");

// Nanoseconds of the system's monotonic clock, the same in every process.
qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Peak resident memory of this process in MiB.
double peakMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// The distinct wallpapers of at least 2560 pixels (a picture reached by several names once).
QStringList wallpapers()
{
    QStringList sources;
    QSet<QByteArray> seen;
    QDirIterator it(QStringLiteral("/usr/share/wallpapers"), {QStringLiteral("*.jpg"), QStringLiteral("*.png")}, QDir::Files,
                    QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    QStringList paths;
    while (it.hasNext())
        paths << QFileInfo(it.next()).canonicalFilePath();
    paths.removeDuplicates();
    paths.sort();
    for (const QString& path : std::as_const(paths)) {
        if (QImageReader(path).size().width() < 2560)
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray hash = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
        if (seen.contains(hash))
            continue;
        seen.insert(hash);
        sources << path;
    }
    return sources;
}

// 4000 x 3000 photos (every third 3000 x 4000), each from another wallpaper; false when the
// system has too few.
bool makePhotos(const QString& folder)
{
    const QStringList sources = wallpapers();
    if (sources.size() < kPhotos) {
        std::fprintf(stderr, "print_bench: %lld distinct wallpapers of 2560 pixels or more, %d needed "
                             "(plasma-workspace-wallpapers)\n",
                     qlonglong(sources.size()), kPhotos);
        return false;
    }
    for (int i = 0; i < kPhotos; ++i) {
        const bool portrait = i % 3 == 2;
        const QSize size = portrait ? QSize(3000, 4000) : QSize(4000, 3000);
        const QImage photo = QImage(sources.at(i))
                                 .convertToFormat(QImage::Format_RGB32)
                                 .scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                                 .copy(QRect(QPoint(0, 0), size));
        if (photo.isNull() || !photo.save(QStringLiteral("%1/photo%2.jpg").arg(folder).arg(i, 2, 10, QLatin1Char('0')), "JPEG", 90))
            return false;
    }
    return true;
}

QStringList photosIn(const QString& folder)
{
    QStringList photos;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("photo*.jpg")}, QDir::Files, QDir::Name))
        photos << QDir(folder).filePath(name);
    return photos;
}

// The longest the main thread's event loop went without turning, and in which step: a timer
// that should fire every 2 ms, in whatever loop runs (the dialog's, a message's, the print's).
class StallMeter {
public:
    StallMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(2);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = nowNs();
            const double ms = double(now - m_last) / 1e6 - 2;
            // The main thread's own processor time over the stall tells its work from a wait
            // for a core on a busy machine.
            const double cpu = bench::threadCpuSeconds();
            const double workMs = (cpu - m_lastCpu) * 1e3;
            if (m_tell && ms > 20)
                std::fprintf(stderr, "stall %.0f ms (the main thread's work %.1f ms) while %s, ending %.3f s after the start\n",
                             ms, workMs, m_step, double(now - m_started) / 1e9);
            if (ms > m_longest) {
                m_longest = ms;
                m_where = m_step;
            }
            m_longestWork = std::max(m_longestWork, workMs);
            m_last = now;
            m_lastCpu = cpu;
        });
    }
    void start()
    {
        m_started = m_last = nowNs();
        m_lastCpu = bench::threadCpuSeconds();
        m_timer.start();
    }
    void stop() { m_timer.stop(); }
    void setStep(const char* step) { m_step = step; }
    // The window is on screen: what came before was its opening, which is told apart.
    void windowShown()
    {
        const qint64 now = nowNs();
        m_opening = std::max(m_longest, double(now - m_last) / 1e6);
        m_longest = 0;
        m_longestWork = 0;
        // The stall up to here was the opening's: the next tick must not count it again.
        m_last = now;
        m_lastCpu = bench::threadCpuSeconds();
        m_step = "looking at the preview";
    }
    double openingMs() const { return m_opening; }
    double longestMs() const { return m_longest; }
    // The main thread's largest processor time within one stall with the window on screen.
    double longestWorkMs() const { return m_longestWork; }
    const char* where() const { return m_where; }

private:
    QTimer m_timer;
    // PRINT_BENCH_STALLS=1: every stall of more than 20 ms told on the standard error.
    const bool m_tell = qEnvironmentVariableIntValue("PRINT_BENCH_STALLS") == 1;
    qint64 m_started = 0;
    qint64 m_last = 0;
    double m_lastCpu = 0;
    double m_longest = 0;
    double m_longestWork = 0;
    double m_opening = 0;
    const char* m_step = "opening";
    const char* m_where = "";
};

// Whether the dialog's preview shows the pictures of its current settings.
bool previewShown(ImagePrintDialogController* dialog)
{
    // The printer is looked for as the window opens; the user waits for it before choosing.
    if (dialog->isPreviewPending() || dialog->treeController()->printerSearchResult() != 1)
        return false;
    if (auto* grid = dynamic_cast<ThumbnailPreviewController*>(dialog->currentViewController()))
        return !grid->isLoading();
    if (auto* slot = dynamic_cast<EditablePreviewController*>(dialog->currentViewController()))
        return !slot->itemController()->isLoading();
    return false;
}

struct Flow {
    qint64 started = 0;
    qint64 shown = 0;
    qint64 pressed = 0;
    qint64 returned = 0;
    bool printed = false;
    bool borderless = false;
    bool stamp = false;
    bool corrected = false;
    unsigned pages = 0;
    QString failure;
};

// The dialog's flow as a user goes through it: each step once the preview shows the last.
Flow ours(const QStringList& photos, const QString& settings, bool autoPhotoFix, StallMeter* stalls)
{
    Flow flow;
    std::vector<std::function<bool(ImagePrintDialogController*)>> steps;
    steps.push_back([&](ImagePrintDialogController* dialog) {
        stalls->setStep("choosing the paper");
        PaperSizePopUpButton* sizes = dialog->treeController()->paperSizePopUpButton();
        const int index = sizes->findText(kPaper);
        if (index < 0) {
            flow.failure = QStringLiteral("the queue offers no ") + kPaper;
            return false;
        }
        sizes->setCurrentIndex(index);
        emit sizes->activated(index);
        return true;
    });
    steps.push_back([&](ImagePrintDialogController* dialog) {
        stalls->setStep("ticking the date stamp");
        dialog->treeController()->detailExpander()->setExpand(true);
        dialog->treeController()->datePrintCheckBox()->click();
        return true;
    });
    if (!autoPhotoFix) {
        steps.push_back([&](ImagePrintDialogController* dialog) {
            stalls->setStep("unticking Auto Photo Fix");
            dialog->treeController()->imageCorrectionCheckBox()->click();
            return true;
        });
    }
    steps.push_back([&](ImagePrintDialogController* dialog) {
        stalls->setStep("printing");
        PrinterSettingTreeValue* values = dialog->sharedTreeValue();
        flow.borderless = values->enableEdgeToEdgeValue().toBool();
        flow.stamp = values->enableDatePrintValue().toBool();
        flow.corrected = values->isEnabledImageCorrect();
        flow.pages = dialog->printSource()->printPageCount();
        flow.pressed = nowNs();
        dialog->printPushButton()->click();
        return true;
    });

    size_t next = 0;
    QTimer poll;
    poll.setInterval(2);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        ImagePrintDialogController* dialog = ImagePrintDialogController::current();
        if (!dialog || !dialog->window() || !dialog->window()->isVisible() || next >= steps.size())
            return;
        if (!flow.shown) {
            flow.shown = nowNs();
            stalls->windowShown();
        }
        if (QApplication::activeModalWidget() != dialog->window() || !previewShown(dialog))
            return;
        const size_t step = next++;
        const qint64 before = nowNs();
        const bool went = steps[step](dialog);
        if (qEnvironmentVariableIntValue("PRINT_BENCH_STALLS") == 1)
            std::fprintf(stderr, "step %zu took %.0f ms\n", step, double(nowNs() - before) / 1e6);
        if (!went) {
            next = steps.size();
            dialog->cancelButton();
        }
    });
    // The guide and any message are answered at once, as a quick user does.
    QTimer answer;
    answer.setInterval(2);
    QObject::connect(&answer, &QTimer::timeout, [] {
        QWidget* modal = QApplication::activeModalWidget();
        ImagePrintDialogController* dialog = ImagePrintDialogController::current();
        if (modal && (!dialog || modal != dialog->window()) && modal->objectName() != QLatin1String("OMRAProgressPanel")
            && modal->objectName() != QLatin1String("OMRAPrinterWaitWindow"))
            if (auto* box = qobject_cast<QDialog*>(modal))
                box->accept();
    });
    // The dialog opens over the program's window, as Print... opens it: a window that shows the
    // selected photos, as the program's folder view does (so that, as there, pictures have been
    // read in this process before the dialog opens).
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Lumeno"));
    auto* grid = new QWidget;
    auto* row = new QHBoxLayout(grid);
    for (int i = 0; i < std::min(4, int(photos.size())); ++i) {
        QImageReader reader(photos.at(i));
        reader.setScaledSize(reader.size().scaled(160, 160, Qt::KeepAspectRatio));
        auto* thumbnail = new QLabel;
        thumbnail->setPixmap(QPixmap::fromImage(reader.read()));
        row->addWidget(thumbnail);
    }
    row->addWidget(new QLabel(QStringLiteral("%1 photos selected").arg(photos.size())));
    window.setCentralWidget(grid);
    window.resize(1200, 800);
    window.show();
    QEventLoop shown;
    QTimer::singleShot(200, &shown, &QEventLoop::quit);
    shown.exec();
    poll.start();
    answer.start();
    stalls->start();
    flow.started = nowNs();
    flow.printed = PrintOrderManager::imagePrintDialog(&window, settings, photos);
    flow.returned = nowNs();
    stalls->stop();
    return flow;
}

// The plain program: each photo decoded by Qt at the size that covers the 6 x 4 in page at the
// printer's resolution (600 dpi, at which the dialog makes its pages too), drawn centred over the
// page with its date in the lower right corner, into a QPdfWriter; the time when the PDF is
// written.
qint64 referencePdf(const QStringList& photos, const QString& pdf)
{
    QPdfWriter writer(pdf);
    writer.setResolution(kPrinterDpi);
    writer.setPageSize(QPageSize(QSizeF(6, 4), QPageSize::Inch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    const QRect page(0, 0, 6 * kPrinterDpi, 4 * kPrinterDpi);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(kPrinterDpi / 6);
    painter.setFont(font);
    for (int i = 0; i < photos.size(); ++i) {
        if (i > 0)
            writer.newPage();
        QImageReader reader(photos.at(i));
        reader.setAutoTransform(true);
        QSize size = reader.size();
        const bool portrait = size.height() > size.width();
        if (portrait)
            size.transpose();
        const QSize cover = size.scaled(page.size(), Qt::KeepAspectRatioByExpanding);
        reader.setScaledSize(portrait ? cover.transposed() : cover);
        QImage image = reader.read();
        if (image.height() > image.width())
            image = image.transformed(QTransform().rotate(-90));
        const QSize placed = image.size().scaled(page.size(), Qt::KeepAspectRatioByExpanding);
        painter.drawImage(QRect(QPoint((page.width() - placed.width()) / 2, (page.height() - placed.height()) / 2), placed),
                          image);
        painter.setPen(QColor(255, 140, 0));
        painter.drawText(page.adjusted(0, 0, -kPrinterDpi / 5, -kPrinterDpi / 7), Qt::AlignRight | Qt::AlignBottom,
                         QLocale().toString(QFileInfo(photos.at(i)).lastModified().date(), QLocale::ShortFormat));
    }
    painter.end();
    return nowNs();
}

// Hands the PDF to the queue as a plain program does; the time when lp has given it over.
qint64 referenceSend(const QString& pdf, const QString& queue, QString* failure)
{
    QProcess lp;
    lp.start(QStringLiteral("lp"), {QStringLiteral("-d"), queue, QStringLiteral("-o"), QStringLiteral("media=na_index-4x6_4x6in"), pdf});
    if (!lp.waitForFinished(120000) || lp.exitCode() != 0)
        *failure = QStringLiteral("lp: ") + QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
    return nowNs();
}

struct Side {
    qint64 started = 0;
    qint64 shown = 0;
    qint64 pressed = 0;
    qint64 handedOver = 0; // the dialog returned, or lp did
    qint64 pdfWritten = 0;
    double stallMs = 0;
    double stallWorkMs = 0; // the main thread's own work in one stall at most
    double openingStallMs = 0;
    QString stallWhere;
    double peak = 0;
    unsigned pages = 0;
    qint64 completed = 0; // by the parent: the job completed at the queue
};

int runSide(const QString& side, const QString& folder, const QString& queue)
{
    const QStringList photos = photosIn(folder);
    QString failure;
    Side s;
    if (side == QLatin1String("--reference")) {
        const QString pdf = folder + QStringLiteral("/reference.pdf");
        s.started = nowNs();
        s.pdfWritten = referencePdf(photos, pdf);
        s.handedOver = referenceSend(pdf, queue, &failure);
        s.pages = unsigned(photos.size());
    } else {
        QTemporaryDir settings(folder + QStringLiteral("/settings-XXXXXX"));
        StallMeter stalls;
        const Flow flow = ours(photos, settings.path(), side == QLatin1String("--ours"), &stalls);
        if (!flow.failure.isEmpty())
            failure = flow.failure;
        else if (!flow.printed)
            failure = QStringLiteral("the dialog did not print");
        else if (!flow.borderless || !flow.stamp || flow.corrected != (side == QLatin1String("--ours")))
            failure = QStringLiteral("printed with borderless %1, date stamp %2, Auto Photo Fix %3")
                          .arg(flow.borderless)
                          .arg(flow.stamp)
                          .arg(flow.corrected);
        s.started = flow.started;
        s.shown = flow.shown;
        s.pressed = flow.pressed;
        s.handedOver = flow.returned;
        s.stallMs = stalls.longestMs();
        s.stallWorkMs = stalls.longestWorkMs();
        s.openingStallMs = stalls.openingMs();
        s.stallWhere = QString::fromLatin1(stalls.where());
        s.pages = flow.pages;
    }
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "print_bench %s: %s\n", qPrintable(side), qPrintable(failure));
        return 1;
    }
    s.peak = peakMiB();
    std::printf("%lld %lld %lld %lld %lld %.3f %.1f %u %s %.3f %.3f\n", s.started, s.shown, s.pressed, s.handedOver, s.pdfWritten,
                s.stallMs, s.peak, s.pages, qPrintable(s.stallWhere.isEmpty() ? QStringLiteral("-") : s.stallWhere.replace(' ', '_')),
                s.openingStallMs, s.stallWorkMs);
    return 0;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

QString pageCountOf(const QString& pdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished(60000);
    for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed();
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args.at(1) == QLatin1String("--make"))
        return makePhotos(args.at(2)) ? 0 : 1;
    if (args.size() >= 4 && args.at(1).startsWith(QLatin1String("--")))
        return runSide(args.at(1), args.at(2), args.at(3));

    const int rounds = args.size() >= 2 && args.at(1) != QLatin1String("--serve") ? std::max(1, args.at(1).toInt()) : 5;
    QString missing;
    if (!testsupport::IppTestPrinter::isAvailable(&missing) || !testsupport::PrivateCupsd::canAddQueues(&missing)) {
        std::fprintf(stderr, "print_bench: %s is not installed\n", qPrintable(missing));
        return 1;
    }
    QTemporaryDir dir;
    std::printf("making %d photos of 12 megapixels...\n", kPhotos);
    std::fflush(stdout);
    if (!makePhotos(dir.path()))
        return 1;

    // The photo printer and its queue, added as a user adds a printer.
    testsupport::IppTestPrinter printer(QStringLiteral("Bench Photo"), testsupport::IppTestPrinter::photoPrinterAttributes());
    // It prints at once: the job completes when the printer has the whole document.
    printer.setPrintCommand(QStandardPaths::findExecutable(QStringLiteral("true")));
    testsupport::PrivateCupsd cupsd;
    const QString queue = QStringLiteral("Photo_Printer");
    QString error;
    if (!printer.start(&error) || !cupsd.start({}, &error) || !cupsd.addQueue(queue, printer.uri(), &error, true)) {
        std::fprintf(stderr, "print_bench: no queue: %s\n", qPrintable(error));
        return 1;
    }
    if (args.value(1) == QLatin1String("--serve")) {
        // For looking at one side by hand: the photos and the queue stay until Return.
        std::printf("photos in %s\nCUPS_SERVER=%s, queue %s\n", qPrintable(dir.path()), qPrintable(cupsd.server()),
                    qPrintable(queue));
        std::fflush(stdout);
        std::getchar();
        return 0;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CUPS_SERVER"), cupsd.server());
    environment.remove(QStringLiteral("LUMENO_PRINT_BACKEND"));
    environment.remove(QStringLiteral("LUMENO_IPP_PRINTERS"));

    int jobs = 0;
    // One side, then its job waited for until the queue has completed it.
    auto run = [&](const char* side, Side* s) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(app.applicationFilePath(), {QLatin1String(side), dir.path(), queue});
        if (!process.waitForFinished(600000) || process.exitCode() != 0) {
            std::fprintf(stderr, "print_bench: %s failed: %s\n", side, process.readAllStandardError().constData());
            return false;
        }
        const QStringList f = QString::fromUtf8(process.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
        // What a side told of its stalls (PRINT_BENCH_STALLS=1), under its name.
        for (const QByteArray& line : process.readAllStandardError().split('\n'))
            if (line.startsWith("stall ") || line.startsWith("step "))
                std::fprintf(stderr, "  %s: %s\n", side, line.constData());
        if (f.size() < 11)
            return false;
        s->started = f[0].toLongLong();
        s->shown = f[1].toLongLong();
        s->pressed = f[2].toLongLong();
        s->handedOver = f[3].toLongLong();
        s->pdfWritten = f[4].toLongLong();
        s->stallMs = f[5].toDouble();
        s->peak = f[6].toDouble();
        s->pages = f[7].toUInt();
        s->stallWhere = f[8];
        s->openingStallMs = f[9].toDouble();
        s->stallWorkMs = f[10].toDouble();
        ++jobs;
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            if (cupsd.completedJobCount() >= jobs) {
                s->completed = nowNs();
                return true;
            }
            const QString trouble = cupsd.trouble();
            if (!trouble.isEmpty() || waited.elapsed() > 300000) {
                std::fprintf(stderr, "print_bench: the job of %s was not completed: %s\n", side,
                             qPrintable(trouble.isEmpty() ? QStringLiteral("time-out") : trouble));
                return false;
            }
            QThread::msleep(5);
        }
    };
    auto seconds = [](qint64 from, qint64 to) { return double(to - from) / 1e9; };

    // A round first that is not counted: it warms the file cache.
    std::vector<double> fixed, plain, reference, referencePdfOnly, fixedRatio, plainRatio, fixedQueueRatio, plainQueueRatio;
    std::vector<double> opened, toPrint, printing, queued;
    double peak = 0, refPeak = 0, longestStall = 0, longestWork = 0;
    std::vector<double> stalls, openings;
    QString stallWhere;
    unsigned pages = kPhotos;
    for (int round = 0; round <= rounds; ++round) {
        Side a, b, c;
        if (!run("--ours", &a) || !run("--ours-plain", &b) || !run("--reference", &c))
            return 1;
        pages = std::min({pages, a.pages, b.pages});
        peak = std::max({peak, a.peak, b.peak});
        refPeak = std::max(refPeak, c.peak);
        // The dialog's first opening in its process, the first round's on a cold file cache
        // too: each is what a user waits on after Print...
        for (const Side* s : {&a, &b})
            openings.push_back(s->openingStallMs);
        // The main thread is never to be held: every round's stalls are judged, the first's too.
        for (const Side* s : {&a, &b}) {
            if (s->stallMs > longestStall) {
                longestStall = s->stallMs;
                stallWhere = s->stallWhere;
            }
            stalls.push_back(s->stallMs);
            longestWork = std::max(longestWork, s->stallWorkMs);
        }
        if (round == 0)
            continue;
        fixed.push_back(seconds(a.started, a.completed));
        plain.push_back(seconds(b.started, b.completed));
        reference.push_back(seconds(c.started, c.completed));
        referencePdfOnly.push_back(seconds(c.started, c.pdfWritten));
        fixedRatio.push_back(fixed.back() / referencePdfOnly.back());
        plainRatio.push_back(plain.back() / referencePdfOnly.back());
        fixedQueueRatio.push_back(fixed.back() / reference.back());
        plainQueueRatio.push_back(plain.back() / reference.back());
        opened.push_back(seconds(a.started, a.shown));
        toPrint.push_back(seconds(a.shown, a.pressed));
        printing.push_back(seconds(a.pressed, a.handedOver));
        queued.push_back(seconds(a.handedOver, a.completed));
        std::printf("round %d: Auto Photo Fix %.3f s (open %.3f, previews and changes %.3f, print %.3f, queue %.3f; longest "
                    "stall %.0f ms), without %.3f s (longest stall %.0f ms); reference %.3f s to the job completed (decode + PDF "
                    "%.3f)\n",
                    round, fixed.back(), opened.back(), toPrint.back(), printing.back(), queued.back(), a.stallMs, plain.back(),
                    b.stallMs, reference.back(), referencePdfOnly.back());
        std::fflush(stdout);
    }
    // What the printer received of our two sides' jobs (the first round's): 24 pages each, on
    // 4 x 6 in paper without margins.
    bool printedRight = pages == kPhotos;
    const QStringList received = printer.documents(jobs, 0);
    for (int job = 1; job <= 2; ++job) {
        const QString media = printer.jobAttributes(job).value(QStringLiteral("media-col"));
        const QString document = received.value(job - 1);
        const QString count = document.isEmpty() ? QString() : pageCountOf(document);
        const bool right = media.contains(QLatin1String("x-dimension=10160")) && media.contains(QLatin1String("y-dimension=15240"))
            && media.contains(QLatin1String("media-bottom-margin=0")) && media.contains(QLatin1String("media-left-margin=0"))
            && count == QString::number(kPhotos);
        std::printf("job %d: %s pages received, media %s%s\n", job, qPrintable(count), qPrintable(media),
                    right ? "" : " (NOT as asked)");
        printedRight = printedRight && right;
    }

    const double fixRatio = median(fixedRatio), plainRatioMedian = median(plainRatio);
    std::printf("image print flow to the job completed at the queue, %u pages (medians of %d rounds): Auto Photo Fix %.3f s "
                "(open %.3f, previews and changes %.3f, print %.3f, queue %.3f), without %.3f s; peak %.0f MiB\n",
                pages, rounds, median(fixed), median(opened), median(toPrint), median(printing), median(queued), median(plain),
                peak);
    std::printf("reference: Qt decode + QPdfWriter %.3f s; with lp to the job completed %.3f s; peak %.0f MiB\n",
                median(referencePdfOnly), median(reference), refPeak);
    std::printf("ratio to the reference with its job completed at the queue too: with Auto Photo Fix %.2f, without %.2f\n",
                median(fixedQueueRatio), median(plainQueueRatio));
    std::printf("opening the dialog (the call to the window on screen, no event turn meanwhile; every round): median %.0f ms, at most %.0f "
                "ms; with the dialog on screen the longest stall of each flow: median %.0f ms, at most %.0f ms (the main "
                "thread's own work in one stall at most %.1f ms)\n",
                median(openings), openings.empty() ? 0.0 : *std::max_element(openings.begin(), openings.end()), median(stalls),
                longestStall, longestWork);
    QStringList each;
    for (const double ms : openings)
        each << QString::number(ms, 'f', 0);
    std::printf("each opening in ms, round by round (with Auto Photo Fix, without): %s\n", qPrintable(each.join(QLatin1Char(' '))));
    const double longestOpening = openings.empty() ? 0.0 : *std::max_element(openings.begin(), openings.end());
    const bool fixMet = fixRatio <= 1.2, plainMet = plainRatioMedian <= 1.0, stallMet = longestStall <= kStallTargetMs,
               memoryMet = peak <= 1024, openingMet = longestOpening <= kStallTargetMs;
    std::printf("ratio to Qt decode + QPdfWriter with Auto Photo Fix %.2f (target <= 1.20): %s; without %.2f (target <= 1.00): "
                "%s; longest main-thread stall with the dialog on screen %.0f ms while %s (target <= %.0f): %s; peak memory %s "
                "1024 MiB\n",
                fixRatio, bench::target("print with Auto Photo Fix <= 1.2 x Qt decode + QPdfWriter", fixMet), plainRatioMedian,
                bench::target("print without Auto Photo Fix <= 1.0 x Qt decode + QPdfWriter", plainMet), longestStall,
                qPrintable(stallWhere.replace('_', ' ')), kStallTargetMs,
                bench::target("print dialog's main thread never held over 50 ms", stallMet), memoryMet ? "within" : "OVER");
    std::printf("longest opening of the dialog, every round's first included, %.0f ms (target <= %.0f): %s\n", longestOpening,
                kStallTargetMs, bench::target("print dialog on screen within 50 ms of Print...", openingMet));
    bench::target("print peak memory <= 1 GiB", memoryMet);
    bench::target("print: 24 borderless 4 x 6 in pages at the queue", printedRight);
    return bench::targetsExitCode();
}
