// 24 photos of 12 megapixels (landscape and portrait, made from the system's wallpapers)
// printed as 4 x 6 inch pages at 300 dpi through the image print dialog's flow (Print pressed
// in the real dialog, the fake printer keeping the rendered PDF), with Auto Photo Fix ticked
// and not, beside a plain program that decodes the same photos at the page's size with Qt and
// draws them into a QPdfWriter. Each side runs in a process of its own so that its peak memory
// is its own; the three take turns, round after round, and the medians are compared.
// Targets: at most 1.2 times the reference's time with Auto Photo Fix, at most 1.0 times
// without, at most 1 GiB peak memory.
//
//   print_bench [ROUNDS]        (all sides, the ratios; 5 rounds unless told)
//   print_bench --make|--ours|--ours-plain|--reference <folder>
#include "bench/BenchTargets.h"
#include "printplugin/base/PrintDialogControllerBase.h"
#include "printplugin/base/PrintOrderManager.h"
#include "printplugin/tree/PrinterSettingTreeValue.h"

#include "printengine/common/OMRAFakeControl.h"
#include "printengine/helper/OMRAManagerHelper.h"
#include "printengine/mac/OMRAEngine.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kPhotos = 24;
constexpr quint32 k4x6 = 52;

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

// 4000 x 3000 (every third 3000 x 4000) photos cut from the wallpapers (JPEG and PNG), or
// drawn when there are none.
QStringList makePhotos(const QString& folder)
{
    QStringList sources;
    QDirIterator it(QStringLiteral("/usr/share/wallpapers"), {QStringLiteral("*.jpg"), QStringLiteral("*.png")}, QDir::Files,
                    QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QImageReader(path).size().width() >= 2560)
            sources << path;
    }
    sources.sort();
    QStringList photos;
    for (int i = 0; i < kPhotos; ++i) {
        const bool portrait = i % 3 == 2;
        const QSize size = portrait ? QSize(3000, 4000) : QSize(4000, 3000);
        QImage photo;
        if (!sources.isEmpty())
            photo = QImage(sources.at(i % sources.size()))
                        .scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                        .copy(QRect(QPoint(0, 0), size));
        if (photo.isNull()) {
            photo = QImage(size, QImage::Format_RGB32);
            QPainter p(&photo);
            QLinearGradient g(0, 0, size.width(), size.height());
            g.setColorAt(0, QColor::fromHsv(i * 15, 200, 230));
            g.setColorAt(1, QColor::fromHsv(i * 15 + 120, 160, 90));
            p.fillRect(photo.rect(), g);
        }
        const QString path = QStringLiteral("%1/photo%2.jpg").arg(folder).arg(i, 2, 10, QLatin1Char('0'));
        photo.save(path, "JPEG", 90);
        photos << path;
    }
    return photos;
}

QStringList photosIn(const QString& folder)
{
    QStringList photos;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("photo*.jpg")}, QDir::Files, QDir::Name))
        photos << QDir(folder).filePath(name);
    return photos;
}

// The plain program: each photo decoded at the page's size, drawn fitted on a 6 x 4 in page.
double reference(const QStringList& photos, const QString& pdf)
{
    QElapsedTimer timer;
    timer.start();
    QPdfWriter writer(pdf);
    writer.setResolution(300);
    writer.setPageSize(QPageSize(QSizeF(6, 4), QPageSize::Inch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    const QRect page(0, 0, 1800, 1200);
    for (int i = 0; i < photos.size(); ++i) {
        if (i > 0)
            writer.newPage();
        QImageReader reader(photos.at(i));
        reader.setAutoTransform(true);
        QSize size = reader.size();
        if (size.height() > size.width())
            size.transpose();
        reader.setScaledSize(size.scaled(page.size(), Qt::KeepAspectRatio));
        QImage image = reader.read();
        if (image.height() > image.width())
            image = image.transformed(QTransform().rotate(-90));
        const QSize placed = image.size().scaled(page.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(QPoint((page.width() - placed.width()) / 2, (page.height() - placed.height()) / 2), placed),
                          image);
    }
    painter.end();
    return double(timer.nsecsElapsed()) / 1e9;
}

// The image print dialog with the fake printer at 300 dpi on 4 x 6 paper; the time from
// pressing Print to the job's end.
double ours(const QStringList& photos, const QString& folder, bool autoPhotoFix, int* pages)
{
    OMRAEngine::shared().setBackendName(QStringLiteral("fake"));
    auto* fake = dynamic_cast<OMRAFakeControl*>(OMRAEngine::shared().backend());
    if (!fake)
        return -1;
    QList<OMRAFakePrinter> printers = fake->defaultPrinters();
    for (OMRAFakePrinter& printer : printers)
        printer.resolution = 300;
    fake->setPrinters(printers);

    double seconds = -1;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        PrintDialogControllerBase* dialog = PrintDialogControllerBase::sharedInstance();
        if (!dialog || !dialog->window() || !dialog->window()->isVisible())
            return;
        poll.stop();
        PrinterSettingTreeValue* values = dialog->sharedTreeValue();
        values->setPaperSizeValue(qulonglong(k4x6));
        values->setEnableEdgeToEdgeValue(false);
        values->setImageCorrectionTypeValue(autoPhotoFix ? 1 : 0);
        // The guide and other messages would wait for a click.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->objectName() != QLatin1String("PrintDialog"))
                if (auto* box = qobject_cast<QDialog*>(modal))
                    box->accept();
        });
        answer.start(5);
        QElapsedTimer timer;
        timer.start();
        dialog->printButton();
        seconds = double(timer.nsecsElapsed()) / 1e9;
    });
    poll.start(20);
    const bool printed = PrintOrderManager::imagePrintDialog(nullptr, folder, photos);
    *pages = fake->jobs().isEmpty() ? 0 : fake->jobs().last().pageCount;
    return printed ? seconds : -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args.at(1) == QLatin1String("--make")) {
        makePhotos(args.at(2));
        return 0;
    }
    if (args.size() >= 3 && args.at(1) == QLatin1String("--reference")) {
        const double s = reference(photosIn(args.at(2)), args.at(2) + QStringLiteral("/reference.pdf"));
        std::printf("%.4f %.1f\n", s, peakMiB());
        return 0;
    }
    if (args.size() >= 3 && (args.at(1) == QLatin1String("--ours") || args.at(1) == QLatin1String("--ours-plain"))) {
        int pages = 0;
        const QString settings = args.at(2) + QStringLiteral("/settings");
        QDir().mkpath(settings);
        const double s = ours(photosIn(args.at(2)), settings, args.at(1) == QLatin1String("--ours"), &pages);
        std::printf("%.4f %.1f %d\n", s, peakMiB(), pages);
        return s < 0 ? 1 : 0;
    }

    const int rounds = args.size() >= 2 ? std::max(1, args.at(1).toInt()) : 5;
    QTemporaryDir dir;
    std::printf("making %d photos of 12 megapixels...\n", kPhotos);
    std::fflush(stdout);
    makePhotos(dir.path());
    auto run = [&](const char* side, QStringList* fields) {
        QProcess process;
        process.start(app.applicationFilePath(), {QLatin1String(side), dir.path()});
        if (!process.waitForFinished(600000) || process.exitCode() != 0)
            return false;
        *fields = QString::fromUtf8(process.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
        return fields->size() >= 2;
    };
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    // A round first that is not counted: it warms the file cache.
    std::vector<double> fixed, plain, reference, fixedRatio, plainRatio;
    double peak = 0, refPeak = 0;
    int pages = 0;
    for (int round = 0; round <= rounds; ++round) {
        QStringList a, b, c;
        if (!run("--ours", &a) || !run("--ours-plain", &b) || !run("--reference", &c)) {
            std::fprintf(stderr, "print_bench: a side failed\n");
            return 1;
        }
        pages = std::min(a.value(2).toInt(), b.value(2).toInt());
        peak = std::max({peak, a.at(1).toDouble(), b.at(1).toDouble()});
        refPeak = std::max(refPeak, c.at(1).toDouble());
        if (round == 0)
            continue;
        fixed.push_back(a.at(0).toDouble());
        plain.push_back(b.at(0).toDouble());
        reference.push_back(c.at(0).toDouble());
        fixedRatio.push_back(fixed.back() / reference.back());
        plainRatio.push_back(plain.back() / reference.back());
        std::printf("round %d: Auto Photo Fix %.3f s, without %.3f s, Qt decode + QPdfWriter %.3f s\n", round, fixed.back(),
                    plain.back(), reference.back());
        std::fflush(stdout);
    }
    const double fixRatio = median(fixedRatio), plainRatioMedian = median(plainRatio);
    std::printf("image print flow, %d pages (medians of %d rounds): Auto Photo Fix %.3f s, without %.3f s; peak %.0f MiB\n",
                pages, rounds, median(fixed), median(plain), peak);
    std::printf("Qt decode + QPdfWriter: %.3f s, peak %.0f MiB\n", median(reference), refPeak);
    std::printf("ratio with Auto Photo Fix %.2f (target <= 1.20): %s; without %.2f (target <= 1.00): %s; peak memory %s "
                "1024 MiB\n",
                fixRatio, bench::target("print with Auto Photo Fix <= 1.2 x Qt decode + QPdfWriter", fixRatio <= 1.2),
                plainRatioMedian, bench::target("print without Auto Photo Fix <= 1.0 x Qt decode + QPdfWriter", plainRatioMedian <= 1.0),
                peak <= 1024 ? "within" : "OVER");
    bench::target("print peak memory <= 1 GiB", peak <= 1024);
    return bench::targetsExitCode(pages == kPhotos ? 0 : 1);
}
