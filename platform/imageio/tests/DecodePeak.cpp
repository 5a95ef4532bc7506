// One decode in a process of its own, for the tests that weigh it: the process's address space
// may grow by the headroom given and no more (a decode let through by mistake cannot take the
// machine), and what it prints is how much its peak resident size grew while the picture was
// decoded, beside what the decode layer said of it.
//
//   decode-peak source|reader PATH WIDTH HEIGHT HEADROOM-MB
//
// "source" decodes through ImageSource, "reader" through PictureReader; a size of 0 x 0 is the
// whole picture. Prints one JSON object: "opened", "decoded" (width x height or ""), "growth"
// (bytes), "said" (the decode layer's messages).
#include "platform/imageio/ImageSource.h"
#include "platform/imageio/PictureReader.h"
#include "platform/imageio/tests/DecodeWatch.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: decode-peak source|reader PATH WIDTH HEIGHT HEADROOM-MB\n");
        return 2;
    }
    const QByteArray mode(argv[1]);
    const QString path = QString::fromLocal8Bit(argv[2]);
    const QSize size(atoi(argv[3]), atoi(argv[4]));
    const QSize scaled = size.isEmpty() ? QSize() : size;
    if (!decodewatch::prepare(atoi(argv[5])))
        return 3;
    const qint64 before = decodewatch::statusValue("VmHWM:");
    bool opened = false;
    QImage picture;
    if (mode == "source") {
        const auto source = platform::ImageSource::open(path);
        opened = source != nullptr;
        if (source)
            picture = source->decode(scaled);
    } else {
        platform::PictureReader reader(path);
        opened = reader.opened();
        reader.setScaledSize(scaled);
        picture = reader.read();
    }
    const qint64 growth = decodewatch::statusValue("VmHWM:") - before;
    QJsonObject out;
    out.insert(QStringLiteral("opened"), opened);
    out.insert(QStringLiteral("decoded"),
               picture.isNull() ? QString() : QStringLiteral("%1 x %2").arg(picture.width()).arg(picture.height()));
    out.insert(QStringLiteral("growth"), double(growth));
    out.insert(QStringLiteral("said"), QJsonArray::fromStringList(decodewatch::said()));
    std::printf("%s\n", QJsonDocument(out).toJson(QJsonDocument::Compact).constData());
    return 0;
}
