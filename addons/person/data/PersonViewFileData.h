// The file a face of the data manager's model was found in: its rating when the model was
// built and the catalog file itself.
#pragma once

#include "catalog/objects/CorvexObjectTypes.h"

#include <QVariant>

class PersonViewFaceData;

class PersonViewFileData {
public:
    PersonViewFileData(const CorvexObjectPtr& file, PersonViewFaceData* face);

    QVariant rating() const { return m_rating; }
    // The face that holds this file data; not owned.
    PersonViewFaceData* personViewFaceData() const { return m_face; }
    CorvexObjectPtr fileObject() const { return m_file; }

private:
    QVariant m_rating;
    PersonViewFaceData* m_face;
    CorvexObjectPtr m_file;
};
