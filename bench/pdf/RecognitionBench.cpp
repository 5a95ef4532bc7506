// Text recognition of the same ten rendered pages (A4, 300 dpi, a page of text each) into
// a searchable PDF: our capture engine against the tesseract program, side by side. Each
// side runs as its own process, reads the pages from PNG files and loads its models, so
// both pay the same fixed costs. Rounds alternate; the median of each side is compared.
//
//   pdf_recognition_bench [rounds]      (default 3)
//
// OMP_THREAD_LIMIT is set to 1 for both sides unless it is already set, so that the
// figures do not depend on how busy the other cores are.
#include "bench/BenchTargets.h"
#include "platform/pdf/CaptureEngine.h"
#include "tools/pdf/PdfFixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The parent writes page0.png to page9.png and the child rebuilds the same names from this count,
// so both must run with the same value.
constexpr int kPages = 10;

QStringList pageLines(int page)
{
    // Each page stacks four consecutive samples with an empty line after each: page 3 holds
    // samples 3, 4, 5 and 6. Neighbouring pages therefore share text, but each starts with its own
    // sample number.
    QStringList lines;
    for (int block = 0; block < 4; ++block)
        lines << pdffixtures::sampleLines(page + block) << QString();
    return lines;
}

// Child: one capture job over the PNG files, as the save job would run it.
int runOurs(const QStringList& pngs, const QString& output)
{
    if (DRFC_changepath("/") != DRFC_OK || DRFC_exmodeset(DRFC_MODE_NORMAL, DRFC_LANG_ENGLISH, 0) != DRFC_OK)
        return 1;
    const DRFCSUBMODE0 b0;
    const DRFCSUBMODE30 b30;
    const DRFCSUBMODE150 b150;
    // Submodes 0 and 30 are set before the output is opened and 150 after it, so from the open
    // onwards each failing path has to close the job too.
    if (DRFC_submodeset(DRFC_SUBMODE_0, &b0) != 0 || DRFC_submodeset(DRFC_SUBMODE_30, &b30) != 0)
        return 1;
    if (DRFC_exopen(output.toStdString().c_str(), DRFC_OPT_SEARCHABLE, 0) != DRFC_OK)
        return 1;
    if (DRFC_submodeset(DRFC_SUBMODE_150, &b150) != 0) {
        DRFC_exclose(1);
        return 1;
    }
    for (const QString& png : pngs) {
        const QImage image = QImage(png).convertToFormat(QImage::Format_Grayscale8);
        // QImage pads each row to a multiple of four bytes, so a 2481-pixel grey row takes 2484.
        // Copying row by row drops the padding, which is what lets rowBytes equal the width below.
        std::vector<unsigned char> pixels(std::size_t(image.width()) * image.height());
        for (int y = 0; y < image.height(); ++y)
            std::memcpy(pixels.data() + std::size_t(y) * image.width(), image.constScanLine(y), std::size_t(image.width()));
        DRTIMG rec{};
        // The record only points into the vector, which is freed at the end of this pass of the
        // loop.
        rec.data = pixels.data();
        rec.rowBytes = image.width();
        rec.width = image.width();
        rec.height = image.height();
        // Must match the resolution main renders the pages at.
        rec.xResolution = rec.yResolution = 300;
        rec.pixelType = DRTIMG_PIXEL_GRAY8;
        if (DRFC_spmake(&rec, 0) != DRFC_OK) {
            DRFC_exclose(1);
            return 1;
        }
    }
    return DRFC_exclose(0) == DRFC_OK ? 0 : 1;
}

// Wall time in seconds, process start and model loading included, or -1 on failure. A program that
// cannot be started also ends up there, since waitForFinished then returns false.
double timed(const QString& program, const QStringList& args)
{
    QElapsedTimer timer;
    timer.start();
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(program, args);
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
        return -1;
    }
    return timer.nsecsElapsed() / 1e9;
}

// Takes a copy because sorting reorders it. The vector must not be empty; with an even count the
// upper middle value is returned, so four rounds give the third smallest.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Counts the pages whose first sample line appears exactly, anywhere in the PDF's text; one
// misread character loses the line.
int wordsFound(const QString& pdf)
{
    const QString text = pdffixtures::pdfText(pdf);
    int found = 0;
    for (int page = 0; page < kPages; ++page)
        for (const QString& line : pdffixtures::sampleLines(page).mid(0, 1))
            found += text.contains(line);
    return found;
}

} // namespace

int main(int argc, char** argv)
{
    // The child branches off before any of the parent's setup; it needs no GUI application and
    // inherits OMP_THREAD_LIMIT from the parent's environment.
    if (argc == 4 && std::strcmp(argv[1], "--ours") == 0) {
        QCoreApplication app(argc, argv);
        const QDir dir(QString::fromLocal8Bit(argv[2]));
        QStringList pngs;
        for (int i = 0; i < kPages; ++i)
            pngs << dir.filePath(QStringLiteral("page%1.png").arg(i));
        return runOurs(pngs, QString::fromLocal8Bit(argv[3]));
    }
    // Has to precede the QGuiApplication, which picks its platform plugin when constructed. Pages
    // can then be rendered without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("OMP_THREAD_LIMIT"))
        qputenv("OMP_THREAD_LIMIT", "1");
    QGuiApplication app(argc, argv);
    // Text that is not a number, zero and negatives all become one round, which keeps median() off
    // an empty vector.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;

    QTemporaryDir dir;
    QFile list(dir.filePath(QStringLiteral("pages.txt")));
    if (!list.open(QIODevice::WriteOnly))
        return 1;
    for (int i = 0; i < kPages; ++i) {
        const QString png = dir.filePath(QStringLiteral("page%1.png").arg(i));
        if (!pdffixtures::renderTextPage(pageLines(i), 300, QSizeF(210, 297)).save(png))
            return 1;
        list.write(png.toUtf8() + '\n');
    }
    // Closing flushes the list, one path per line, before tesseract reads it.
    list.close();

    const QString self = QCoreApplication::applicationFilePath();
    const QString ours = dir.filePath(QStringLiteral("ours.pdf"));
    // No extension here, because tesseract appends .pdf itself.
    const QString theirsBase = dir.filePath(QStringLiteral("tesseract"));
    std::vector<double> oursTimes, theirsTimes;
    // Every round overwrites the same two PDFs, so the lines counted afterwards come from the last
    // round.
    for (int r = 0; r < rounds; ++r) {
        const double t1 = timed(self, {QStringLiteral("--ours"), dir.path(), ours});
        const double t2 = timed(QStringLiteral("tesseract"), {list.fileName(), theirsBase, QStringLiteral("pdf")});
        if (t1 < 0 || t2 < 0)
            return 1;
        oursTimes.push_back(t1);
        theirsTimes.push_back(t2);
        std::printf("round %d: ours %.2f s, tesseract %.2f s\n", r + 1, t1, t2);
    }
    const double mo = median(oursTimes), mt = median(theirsTimes);
    std::printf("pages: %d (A4, 300 dpi, grey), OMP_THREAD_LIMIT=%s, median of %d rounds\n", kPages,
                qgetenv("OMP_THREAD_LIMIT").constData(), rounds);
    std::printf("ours (capture engine, searchable PDF): %.2f s, %.3f pages/s, first lines found %d/%d\n", mo,
                kPages / mo, wordsFound(ours), kPages);
    std::printf("tesseract program (pdf output):         %.2f s, %.3f pages/s, first lines found %d/%d\n", mt,
                kPages / mt, wordsFound(theirsBase + QStringLiteral(".pdf")), kPages);
    // Below 1 our engine is faster: 5.5 s against 5.0 s gives 1.10 and meets the target.
    const double ratio = mo / mt;
    std::printf("time ratio ours / tesseract: %.3f (target <= 1.2): %s\n", ratio, bench::target("text recognition <= 1.2 x the tesseract program", ratio <= 1.2));
    return bench::targetsExitCode();
}
