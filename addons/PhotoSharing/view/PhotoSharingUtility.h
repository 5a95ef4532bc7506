// The add-on's texts and the rules that pick them: message keys for relay and download
// failures with their icons, the thumbnail tool tip, keyword trimming, safe local file names
// for remote pictures, and opening a photo's web page.
#pragma once

#include <QSet>
#include <QString>

#include <cstdint>

class PhotoSharingUtility {
public:
    static constexpr int kNotInTable = 0x7fffffff;

    static QString localizedStringForKey(const QString& key);
    static QString localizedStringForKey(const QString& key, const QString& a);
    static QString localizedStringForKey(const QString& key, const QString& a, const QString& b);
    static int messageIconTypeForKey(const QString& key);

    // Empty keys: no message.
    static QString keyForPXQLibError(uint16_t code);
    static QString keyForHttpLibError(long error, int communicationStatus, int httpStatus);
    static QString keyForPSError(int code);

    static QString setToolTipThumbnailImageCell(const QString& title, const QString& authorName, uint16_t license);
    // Without leading and trailing spaces and ideographic spaces; empty when nothing remains.
    static QString createNoSpaceString(const QString& text);

    // One safe file name from the last part of a remote address: no separators, no leading dot,
    // never "." or "..", at most 255 bytes; "photo.jpg" when nothing usable remains. `taken`
    // holds the names already given in this batch (compared ignoring case); the answer is made
    // unique against them and added.
    static QString safeFileNameForURL(const QString& url, QSet<QString>* taken = nullptr);

    // Opens http and https addresses only.
    static bool launchWEBBrowser(const QString& url);
};
