/*
 * Works out a photo's folder and its eligibility from its path, state and type.
 */
#include "addons/presentation/ProposalPhoto.h"

#include <QFileInfo>

QString ProposalPhoto::folder() const
{
    return QFileInfo(path).absolutePath();
}

bool ProposalPhoto::isTarget() const
{
    // Only the last extension counts: "a.b.JPG" qualifies.
    const QString suffix = QFileInfo(path).suffix();
    return fileState >= 10 && fileType == 1
        && (suffix.compare(u"jpg", Qt::CaseInsensitive) == 0 || suffix.compare(u"jpeg", Qt::CaseInsensitive) == 0);
}
