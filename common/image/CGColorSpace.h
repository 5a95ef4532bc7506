// The colour space a picture is labelled with: device RGB or grey (no profile, shown as
// is), or a named RGB space. Relabelling a picture never converts its pixels.
#pragma once

#include <QColorSpace>
#include <QString>

#include <optional>

class CGColorSpace {
public:
    static CGColorSpace deviceRGB() { return CGColorSpace(3, QColorSpace(), QStringLiteral("kCGColorSpaceDeviceRGB")); }
    static CGColorSpace deviceGray() { return CGColorSpace(1, QColorSpace(), QStringLiteral("kCGColorSpaceDeviceGray")); }
    // By the system name of a colour space ("kCGColorSpaceSRGB", "kCGColorSpaceAdobeRGB1998",
    // "kCGColorSpaceGenericGray", ...); none for a name it does not know.
    static std::optional<CGColorSpace> withName(const QString& name);

    int numberOfComponents() const { return m_components; }
    // Invalid for the device spaces.
    QColorSpace colorSpace() const { return m_space; }
    QString name() const { return m_name; }

private:
    CGColorSpace(int components, QColorSpace space, QString name)
        : m_components(components), m_space(std::move(space)), m_name(std::move(name))
    {
    }

    int m_components;
    QColorSpace m_space;
    QString m_name;
};
