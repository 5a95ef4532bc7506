// Writes the PDF engines' sample inputs into a folder, for looking at them by hand:
//   lumeno-pdf-fixtures <folder>
#include "tools/pdf/PdfFixtures.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

// Writes five samples in a fixed order, each step running only if the ones before it succeeded. It
// prints "written" or "failed" and returns 0 or 1, or 2 when the folder argument is missing.
int main(int argc, char** argv)
{
    // Read when the application object is built, so it has to come first; no display is needed
    // then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath(QStringLiteral(".")))
        return 1;
    const QImage page = pdffixtures::renderTextPage(pdffixtures::sampleLines());
    bool ok = page.save(dir.filePath(QStringLiteral("text-page.png")));
    ok = ok && pdffixtures::turnAndTilt(page, 1, 3).save(dir.filePath(QStringLiteral("text-page-turned-tilted.png")));
    // The locked and damaged samples below are both made from plain.pdf, so it has to be written
    // before them.
    ok = ok && pdffixtures::writePlainPdf(dir.filePath(QStringLiteral("plain.pdf")), 3, QSizeF(595, 842),
                                          QStringLiteral("Fixture Writer"));
    ok = ok && pdffixtures::encryptPdf(dir.filePath(QStringLiteral("plain.pdf")), dir.filePath(QStringLiteral("locked.pdf")),
                                       QStringLiteral("user"), QStringLiteral("owner"));
    ok = ok && pdffixtures::truncateFile(dir.filePath(QStringLiteral("plain.pdf")), dir.filePath(QStringLiteral("damaged.pdf")), 200);
    std::printf("%s\n", ok ? "written" : "failed");
    return ok ? 0 : 1;
}
