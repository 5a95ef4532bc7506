// The add-on's lasting preferences and recent keywords ("PermanentSettings.plist"). The
// connection counts, time-outs and the keyword bound are fixed: they are never read from the file.
#pragma once

#include "platform/core/KeyedArchive.h"

#include <QStringList>

class PhotoSharingPermanentSettings : public platform::Object, public platform::Archivable {
public:
    // Most recent first, no two equal ignoring case, at most maxRecentKeywordCount.
    void addRecentKeyword(const QString& keyword);
    void removeAllRecentKeywords() { recentKeywords.clear(); }

    // Answers false (and keeps the values) for a missing or unreadable file.
    bool load();
    bool save() const;
    static QString propertyFileDirectory();
    static QString propertyFilePath();

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(const platform::KeyedUnarchiver& coder) override;

    QStringList recentKeywords;
    bool noMoreCopyrightAlert = false;
    int maxThumbnailConnection = 4;
    int thumbnailConnectTimeout = 1800;
    int maxPictureConnection = 4;
    int pictureConnectTimeout = 1800;
    int maxRecentKeywordCount = 20;
    double zoomSliderValue = 0;
    int searchSort = 0;
    int searchLicenseBit = 0;
};
