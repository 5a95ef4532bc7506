// make-jpeg-library: writes a generated library of JPEGs with EXIF shooting dates spread
// over two years.
//
//   make-jpeg-library DEST [COUNT [WIDTH HEIGHT]]
#include "tools/catalog/JpegLibrary.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    // Qt reads this when the application object is constructed, so it has to be set first; no
    // display is needed then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // Three arguments would mean a width without a height.
    if (args.isEmpty() || args.size() == 3 || args.size() > 4) {
        std::fputs("usage: make-jpeg-library DEST [COUNT [WIDTH HEIGHT]]\n", stderr);
        return 1;
    }
    jpeglibrary::Options options;
    if (args.size() >= 2)
        options.count = args.at(1).toInt();
    if (args.size() == 4) {
        options.width = args.at(2).toInt();
        options.height = args.at(3).toInt();
    }
    // toInt gives 0 for text that is not a number, so this check turns away such arguments as well
    // as zero and negative ones.
    if (options.count <= 0 || options.width <= 0 || options.height <= 0) {
        std::fputs("make-jpeg-library: counts and sizes must be positive\n", stderr);
        return 1;
    }
    // Progress goes to stderr, which leaves stdout to the closing summary.
    const int made = jpeglibrary::make(args.first(), options,
                                       [](int n) { std::fprintf(stderr, "%d files\n", n); });
    if (made < 0) {
        std::fputs("make-jpeg-library: a file could not be written\n", stderr);
        return 2;
    }
    std::printf("%d files in %s\n", made, args.first().toUtf8().constData());
    return 0;
}
