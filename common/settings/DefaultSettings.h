// Reading the shipped defaults, "DiraVudeDefaultSettings.plist" in the application folder.
#pragma once

#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace defaultsettings {

// "DefaultSettings" of the shipped file; none when the file or the key is missing.
std::optional<QVariantMap> defaults();
// "DefaultSettings" / "PreferenceSettings".
std::optional<QVariantMap> preferenceSettings();
// "DefaultSettings" / "PreferenceSettings" / `part` ("ViewSettings", ...).
std::optional<QVariantMap> part(const QString& part);

// A boolean or a real of a dictionary that exists: a missing key counts as false or 0.
bool boolValue(const QVariantMap& dictionary, const QString& key);
double realValue(const QVariantMap& dictionary, const QString& key);

} // namespace defaultsettings
