/*
 * Copies the rating once at construction, so later rating changes in the catalog do not show.
 */
#include "addons/person/data/PersonViewFileData.h"

#include "catalog/objects/CorvexFileObject.h"

PersonViewFileData::PersonViewFileData(const CorvexObjectPtr& file, PersonViewFaceData* face)
    : m_face(face)
    , m_file(file)
{
    // Any other object, or null, leaves the rating an invalid QVariant.
    if (const auto f = std::dynamic_pointer_cast<CorvexFileObject>(file))
        m_rating = f->rating();
}
