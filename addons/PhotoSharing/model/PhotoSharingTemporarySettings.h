// The view state that outlives a switch to another add-on during one run
// ("Temporary/TemporarySettings.plist", beside the grid pictures written when the view is left).
#pragma once

#include "addons/PhotoSharing/model/SearchData.h"

#include <QList>

class PhotoSharingTemporarySettings : public platform::Object, public platform::Archivable {
public:
    PhotoSharingTemporarySettings();

    bool load();
    bool save() const;
    // Removes the "Temporary" folder if it is there and makes it again, empty.
    bool makeSaveDirectory() const;
    // Removes the "Temporary" folder; false when that fails, also when it is not there.
    bool remove() const;
    static QString propertyFileDirectory();
    static QString propertyFilePath();

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(const platform::KeyedUnarchiver& coder) override;

    SearchData searchData;
    SearchOption displaySearchOption;
    QList<int> selectedIndexes;
    int focusedIndex = 0;
};
