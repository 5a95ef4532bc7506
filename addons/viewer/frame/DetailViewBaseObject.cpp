/*
 * Keeps what a viewer is given and supplies do-nothing defaults, so a concrete viewer overrides
 * just the operations it supports.
 */
#include "addons/viewer/frame/DetailViewBaseObject.h"

DetailViewBaseObject::~DetailViewBaseObject() = default;

void DetailViewBaseObject::initWithPath(const QString& path, const QVariantMap& imageDic,
                                        IDiraVudeInterface* diraVudeIF, const QVariantMap& additionalInformation)
{
    m_path = path;
    // A missing key gives an invalid variant, whose toMap() is empty, so an absent image set reads
    // as an empty map.
    m_changeBtnImageDic = imageDic.value(QLatin1String(kThumbnailButtonKey)).toMap();
    m_changeDetailBtnImageDic = imageDic.value(QLatin1String(kDetailViewButtonKey)).toMap();
    m_diraVudeIF = diraVudeIF;
    m_additionalInformation = additionalInformation;
}

quint32 DetailViewBaseObject::createView(QWidget*, QWidget**, QWidget**)
{
    // Neither out-pointer is written, so the caller must set both to null beforehand.
    return 0;
}

void DetailViewBaseObject::setContextMenu(QMenu*)
{
}

void DetailViewBaseObject::changeModePersonRegist(bool)
{
}

bool DetailViewBaseObject::isPersonRegistMode()
{
    return false;
}

bool DetailViewBaseObject::canChangeModePersonRegist()
{
    return false;
}

void DetailViewBaseObject::updateImage()
{
}
