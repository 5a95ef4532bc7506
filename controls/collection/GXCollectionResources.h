// The pictures the thumbnail engine takes from the control library's own bundle
// (Frameworks/kslmqgxcontrol.framework/Resources): badges, the failure icon and the drop
// separators. Each is read once per process and kept.
#pragma once

#include <QImage>
#include <QString>

class GXCollectionResources {
public:
    GXCollectionResources() = delete;

    static QString resourcePath(const QString& name, const QString& type);
    // Null when the bundle has no such picture.
    static QImage image(const QString& name, const QString& type = QStringLiteral("png"));
};
