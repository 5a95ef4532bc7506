/*
 * Fills in a project's content description from plain names, turning the paper size and media
 * group names into the plug-in's own objects.
 */
#include "printplugin/content/PrintContentInfo.h"

#include "printplugin/paper/GXPaperSizeResources.h"
#include "printplugin/paper/GXPaperTypeResources.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(PrintContentInfo, platform::Object)
LUMENO_REGISTER_CLASS(PositioningInfo, platform::Object)

quint32 PrintContentInfo::initWithContentName(const QString& name, quint32 pageCount, const QString& paperSizeName,
                                              bool landscape, const QStringList& mediaGroupNames, qint32 category,
                                              bool proposal)
{
    const std::shared_ptr<GXPaperSize> size = GXPaperSizeResources::paperSizeForPaperName(paperSizeName);
    // Checked before any member is written, so a refused call leaves the object's earlier content
    // whole. A name that gives no paper size is refused just as zero pages are.
    if (pageCount == 0 || !size)
        return kInvalidContent;
    m_name = name;
    m_pageCount = pageCount;
    m_contentPaperSize = size;
    m_landscape = landscape;
    m_mediaGroups = GXPaperTypeResources::paperTypesForGroupNameList(mediaGroupNames);
    m_printCategory = category;
    m_proposal = proposal;
    // Initialising again drops a scaling chosen earlier, while the premium flag and the position
    // limits stay as they were.
    m_scalingType = kScalingNormally;
    return 0;
}
