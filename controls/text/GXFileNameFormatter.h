// Keeps a new name for a file short enough for the file system: the name with the file's
// extension must stay within 255 bytes and the whole path below 1024 bytes (UTF-8). No
// character is refused or changed; an edit that makes the name too long is refused whole.
#pragma once

#include "common/util/GXFormatter.h"

#include <functional>

class GXFileNameFormatter : public GXFormatter {
public:
    explicit GXFileNameFormatter(QObject* parent = nullptr);

    // The path of the file being renamed (the thumbnail item's file); asked at every check.
    void setFilePathProvider(std::function<QString()> provider) { m_filePath = std::move(provider); }
    QString filePath() const { return m_filePath ? m_filePath() : QString(); }

    QString stringForObjectValue(const QVariant& value) const override;
    bool getObjectValue(QVariant* value, const QString& string, QString* error) const override;
    bool isPartialStringValid(const QString& partialString, QString* newString, QString* error) const override;

private:
    std::function<QString()> m_filePath;
};
