/*
 * Holds a page object's place, turn, ids and type, and carries them to and from the data model's
 * dictionary as text. controlInfo() writes the values and setControlInfoWithProject() reads them
 * back, sending frame and rotation through the virtual setters so that a subclass override sees
 * loaded geometry too. The page manager is a plain pointer that the destructor still follows, so
 * it must be alive then or have been set to null.
 */
#include "editor/model/PageObjectControllerBase.h"

#include "editor/model/EditDataKeys.h"
#include "editor/model/IEditPageManager.h"
#include "editor/page/EditPageManagerBase.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/GeometryStrings.h"

LUMENO_REGISTER_CLASS(PageObjectControllerBase, platform::Object)

using namespace editkeys;

PageObjectControllerBase::~PageObjectControllerBase()
{
    // The subclass parts are already destroyed here, so forgetObject() can use the pointer only to
    // identify the object or to reach base members.
    if (EditPageManagerBase* page = editablePageManager())
        page->forgetObject(this);
}

void PageObjectControllerBase::initWithFrame(const QRectF& controlFrame, const QRectF& pageFrame,
                                             IEditPageManager* pageManager, qint32 objectType)
{
    m_controlFrame = controlFrame;
    m_pageFrame = pageFrame;
    m_pageManager = pageManager;
    m_kObjType = objectType;
    if (pageManager)
        m_pageID = pageManager->pageID();
}

QVariantMap PageObjectControllerBase::controlInfo() const
{
    // An entry name that was never set is null and gives way to the id; an empty but non-null one
    // is written as it stands.
    QVariantMap info {
        { kObjectOrigin, platform::stringFromPoint(m_controlFrame.topLeft()) },
        { kObjectSize, platform::stringFromSize(m_controlFrame.size()) },
        { kObjectRotate, QString::asprintf("%f", double(m_controlRotation)) },
        { kObjectType, QString::number(m_kObjType) },
        { kObjectEntryName, m_entryName.isNull() ? m_controlID : m_entryName },
    };
    if (!m_controlID.isNull())
        info.insert(kObjectID, m_controlID);
    if (!m_pageID.isNull())
        info.insert(kObjectPageID, m_pageID);
    return info;
}

QVariantMap PageObjectControllerBase::controlInfoForCopy() const
{
    QVariantMap info = controlInfo();
    info.remove(kObjectID);
    info.remove(kObjectPageID);
    info.remove(kObjectEntryName);
    return info;
}

void PageObjectControllerBase::setControlInfoWithProject(const QVariantMap& info)
{
    if (info.contains(kObjectOrigin) || info.contains(kObjectSize)) {
        // Both keys go into one copy, so setControlFrame() runs once, with the finished frame.
        QRectF frame = m_controlFrame;
        if (info.contains(kObjectOrigin))
            frame.moveTopLeft(platform::pointFromString(info.value(kObjectOrigin).toString()));
        if (info.contains(kObjectSize))
            frame.setSize(platform::sizeFromString(info.value(kObjectSize).toString()));
        setControlFrame(frame);
    }
    if (info.contains(kObjectEntryName))
        m_entryName = info.value(kObjectEntryName).toString();
    if (info.contains(kObjectID))
        m_controlID = info.value(kObjectID).toString();
    if (info.contains(kObjectPageID))
        m_pageID = info.value(kObjectPageID).toString();
    if (info.contains(kObjectRotate))
        setControlRotation(info.value(kObjectRotate).toFloat());
    if (info.contains(kObjectType))
        m_kObjType = info.value(kObjectType).toInt();
}

void PageObjectControllerBase::setControlInfoWithLayout(const QVariantMap&)
{
}
