// The maker-movie test for path strings: the extension chooses the walk ("mov" the H.264
// QuickTime one, "mp4" the MPEG-4 one), compared without regard to case.
#pragma once

#include <QString>

class IsRalvoH264MP4MovieUtility {
public:
    IsRalvoH264MP4MovieUtility() = delete;

    static bool isRalvoH264Movie(const QString& path);
    static bool isRalvoMP4Movie(const QString& path);
    static bool isSupportedMovie(const QString& path);
};
