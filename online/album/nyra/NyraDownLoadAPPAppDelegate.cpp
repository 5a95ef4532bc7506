#include "online/album/nyra/NyraDownLoadAPPAppDelegate.h"

#include <QFile>

QString NyraDownLoadAPPAppDelegate::handleAEStartApplication(const QString& prdt, const SetUp& setUp)
{
    if (prdt.isNull() || prdt.toUtf8().size() > kMaxPathBytes)
        return {};
    // The path comes from whoever started us: only a parameter file of ours is read, acted on
    // and deleted.
    if (!AlbumParameters::isOurParameterFile(prdt))
        return {};
    AlbumParameters parameters;
    QString folder;
    if (AlbumParameters::readFile(prdt, &parameters))
        folder = NyraDownLoad::NyraDownLoadStart(parameters, setUp);
    QFile::remove(prdt);
    return folder;
}
