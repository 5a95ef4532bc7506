// The cells a theme offers for one paper: the entries of one list (layouts, background
// patterns) of every paper entry of that size and orientation, in order, each with its file
// and the thumbnail from the project's folder for that list.
#pragma once

#include "editor/view/ThumbnailViewItemInfo.h"

#include <QList>
#include <QVariantMap>

class ThemePaperThumbnails {
public:
    ThemePaperThumbnails() = delete;

    struct Keys {
        const char* list;      // "layoutList"
        const char* file;      // "LayoutFile"
        const char* thumbnail; // "LayoutThumbnailFile"
        const char* folder;    // "/template/wkx/thmb/", below the project folder
    };
    // A thumbnail name that is not a plain file name loads nothing.
    static QList<ThumbnailViewItemInfo> items(const QVariantMap& theme, const QString& paperName, const QString& orientation,
                                              const QString& projectFolder, const Keys& keys);
};
