// One person of the theme dialog's cast list: the face, the name and the priority chosen
// (0 main, 1 sub, 2 none), with the priority it had when the list was loaded.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

struct CastViewItemInfo {
    static constexpr int kMain = 0;
    static constexpr int kSub = 1;
    static constexpr int kNone = 2;

    QString personId;
    QImage image;
    QString name;
    QStringList groups;
    int selectedGroupIndex = kNone;
    int oldGroupIndex = kNone;
};
