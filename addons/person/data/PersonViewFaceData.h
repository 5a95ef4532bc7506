// One face of the data manager's model: its thumbnail file as it was when the model was built,
// the person item that holds it (not owned), the file it was found in (owned) and the catalog
// face.
#pragma once

#include "addons/person/data/PersonViewFileData.h"

#include "catalog/objects/CorvexObjectTypes.h"

#include <QString>

#include <memory>

class PersonViewDataItem;

class PersonViewFaceData {
public:
    PersonViewFaceData(const CorvexObjectPtr& face, PersonViewDataItem* item);

    QString thumbnailFilePath() const { return m_thumbnailFilePath; }
    void setThumbnailFilePath(const QString& path) { m_thumbnailFilePath = path; }
    PersonViewDataItem* personViewDataItem() const { return m_item; }
    void setPersonViewDataItem(PersonViewDataItem* item) { m_item = item; }
    PersonViewFileData* personViewFileData() const { return m_file.get(); }
    void setPersonViewFileData(std::unique_ptr<PersonViewFileData> file) { m_file = std::move(file); }
    CorvexObjectPtr faceObject() const { return m_face; }

private:
    QString m_thumbnailFilePath;
    PersonViewDataItem* m_item;
    std::unique_ptr<PersonViewFileData> m_file;
    CorvexObjectPtr m_face;
};

using PersonViewFaceDataPtr = std::shared_ptr<PersonViewFaceData>;
