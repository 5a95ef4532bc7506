// One way a picture is read by the program, in a process of its own, for the tests that weigh
// it: the process's address space may grow by the headroom given and no more, and what it
// prints is whether the route gave a picture, how much the peak resident size grew, and what
// the decode layer said.
//
//   picture-route ROUTE PATH HEADROOM-MB
//
// Routes: "thumbnail" (the grid's 288-pixel thumbnail), "screen" (the viewer's picture for a
// 1920-pixel screen), "reduced" (a print page's or the editor's 1200-pixel copy), "whole",
// "size" (the print dialog's size check), "faces" (the picture face sensing opens), "reader"
// (Qt's reader at 288 pixels). Prints one JSON object: "answered", "growth", "said".
#include "common/image/CGImageUtility.h"
#include "common/image/FaceImageUtility.h"
#include "common/image/NSImageUtility.h"
#include "platform/imageio/PictureReader.h"
#include "platform/imageio/tests/DecodeWatch.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

bool answered(const QByteArray& route, const QString& path)
{
    if (route == "thumbnail")
        return !NSImageUtility::newNSImageAtPath(path, 288, nullptr, true, false).isNull();
    if (route == "screen") {
        QSize shown;
        return !CGImageUtility::newScreenCGImageAtPath(path, 1920, &shown).isNull();
    }
    if (route == "reduced")
        return !CGImageUtility::newCGImageAtPath(path, nullptr, true, true, 1200).isNull();
    if (route == "whole")
        return !CGImageUtility::newCGImageAtPath(path, nullptr).isNull();
    if (route == "size")
        return !CGImageUtility::imageSizeAtPath(path).isEmpty();
    if (route == "faces") {
        int orientation = 0;
        return !FaceImageUtility::openImageWithPath(path, QSizeF(32, 32), QSizeF(50000, 50000), false, &orientation, 4096)
                    .isNull();
    }
    platform::PictureReader reader(path);
    const QSize size = reader.size();
    if (size.isValid())
        reader.setScaledSize(size.scaled(288, 288, Qt::KeepAspectRatio));
    return !reader.read().isNull();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: picture-route ROUTE PATH HEADROOM-MB\n");
        return 2;
    }
    if (!decodewatch::prepare(atoi(argv[3])))
        return 3;
    const qint64 before = decodewatch::statusValue("VmHWM:");
    const bool gave = answered(QByteArray(argv[1]), QString::fromLocal8Bit(argv[2]));
    const qint64 growth = decodewatch::statusValue("VmHWM:") - before;
    QJsonObject out;
    out.insert(QStringLiteral("answered"), gave);
    out.insert(QStringLiteral("growth"), double(growth));
    out.insert(QStringLiteral("said"), QJsonArray::fromStringList(decodewatch::said()));
    std::printf("%s\n", QJsonDocument(out).toJson(QJsonDocument::Compact).constData());
    return 0;
}
