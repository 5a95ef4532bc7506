#include "online/album/nyra/NyraDownLoadAPPAppDelegate.h"

#include <QFile>

QString NyraDownLoadAPPAppDelegate::handleAEStartApplication(const QString& prdt, const SetUp& setUp)
{
    if (prdt.isNull() || prdt.toUtf8().size() > kMaxPathBytes)
        return {};
    AlbumParameters parameters;
    QString folder;
    if (AlbumParameters::readFile(prdt, &parameters))
        folder = NyraDownLoad::NyraDownLoadStart(parameters, setUp);
    // Only a parameter file of ours is deleted: the path comes from whoever started us.
    if (AlbumParameters::isOurParameterFile(prdt))
        QFile::remove(prdt);
    return folder;
}
