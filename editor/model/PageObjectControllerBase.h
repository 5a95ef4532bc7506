// The base of every page object (image slot, text box, page background): its place on the
// page, its turn, its ids and type, and the object information dictionary through which the
// data model stores it. Page objects are created by class name (CommonEditHelper maps object
// types to class names), then placed with initWithFrame(). The drawing, selection and anchor
// behaviour of the page objects extends this class.
#pragma once

#include "platform/core/Object.h"

#include <QRectF>
#include <QString>
#include <QVariantMap>

class IEditPageManager;

class PageObjectControllerBase : public platform::Object {
public:
    PageObjectControllerBase() = default;
    ~PageObjectControllerBase() override;

    // Keeps the frames, the page manager (not owned; may be null for an object that only
    // turns layout attributes into object information) and the type, and takes the page
    // manager's page id.
    virtual void initWithFrame(const QRectF& controlFrame, const QRectF& pageFrame, IEditPageManager* pageManager,
                               qint32 objectType);

    // "objectData_origin", "objectData_size", "objectData_rotate" ("%f"), "objectData_objType"
    // ("%d"), "objectData_entryName" (the control id when there is no entry name), and
    // "objectData_ID" and "objectData_pageObjID" when set. Subclasses add their own keys.
    virtual QVariantMap controlInfo() const;
    // controlInfo() without the id, the page id and the entry name.
    QVariantMap controlInfoForCopy() const;
    // Applies the keys present: origin and size set the frame (a missing one keeps its
    // value), then entry name, id, page id, rotation and type.
    virtual void setControlInfoWithProject(const QVariantMap& info);
    // The attributes of the layout entry the object comes from; nothing in the base.
    virtual void setControlInfoWithLayout(const QVariantMap& info);

    IEditPageManager* pageManager() const { return m_pageManager; }
    void setPageManager(IEditPageManager* pageManager) { m_pageManager = pageManager; }
    const QString& controlID() const { return m_controlID; }
    void setControlID(const QString& id) { m_controlID = id; }
    const QString& pageID() const { return m_pageID; }
    void setPageID(const QString& id) { m_pageID = id; }
    const QString& entryName() const { return m_entryName; }
    void setEntryName(const QString& name) { m_entryName = name; }
    qint32 kObjType() const { return m_kObjType; }
    void setKObjType(qint32 type) { m_kObjType = type; }
    const QRectF& controlFrame() const { return m_controlFrame; }
    virtual void setControlFrame(const QRectF& frame) { m_controlFrame = frame; }
    const QRectF& pageFrame() const { return m_pageFrame; }
    float controlRotation() const { return m_controlRotation; }
    virtual void setControlRotation(float degrees) { m_controlRotation = degrees; }

private:
    IEditPageManager* m_pageManager = nullptr;
    QString m_entryName;
    QString m_controlID;
    QString m_pageID;
    qint32 m_kObjType = 0;
    QRectF m_controlFrame;
    QRectF m_pageFrame;
    float m_controlRotation = 0;
};
