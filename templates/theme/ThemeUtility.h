// Reader of theme packages. An add-on theme root is a folder whose sub-folder "template"
// holds one theme folder per theme ("<theme id>.lmq"); a theme folder carries its description
// "theme.xml" in its own sub-folder "template".
#pragma once

#include "platform/core/Object.h"

#include <QString>
#include <QStringList>

#include <optional>

class ThemeUtility : public platform::Object {
public:
    // The path of every theme's "theme.xml" (a file, not a folder) below the given theme roots,
    // roots in the given order, themes in name order; nothing is parsed. None for no roots;
    // an empty list when no theme is there.
    std::optional<QStringList> availableThemeList(const QStringList& themeRoots) const;
};
