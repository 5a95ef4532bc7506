/*
 * Keeps face and holder; thumbnail path and file data start empty.
 */
#include "addons/person/data/PersonViewFaceData.h"

PersonViewFaceData::PersonViewFaceData(const CorvexObjectPtr& face, PersonViewDataItem* item)
    : m_item(item)
    , m_face(face)
{
}
