// The temporary and scan folders and the text-recognition choices of the preferences.
//
// Setting displayAppTemporaryPath (the folder the user chose for temporary files) moves the
// temporary folder in use, appTemporaryPath, to a new unique folder inside it, named
// uniqueDirNamePrefix followed by the first free number; the folder is not created here.
#pragma once

#include "platform/core/KeyedArchive.h"
#include "platform/core/Object.h"

#include <QString>
#include <QVariantMap>

#include <memory>
#include <mutex>

// The two pieces of the temporary folder's name; the host deletes folders of earlier runs by
// the prefix.
extern const QString uniqueDirNamePrefix; // "LMQ.tmp"
extern const QString uniqueDirNameNumber; // "%d"

class ScanSettings : public platform::Object, public platform::Archivable {
public:
    ScanSettings();

    void loadDefaultSettings();
    bool isEqualToScanSettings(const ScanSettings& other) const;
    std::unique_ptr<ScanSettings> mutableCopy() const;

    // `folder` joined with `pattern` (one "%d") filled with 0, 1, 2, ...: the first path at
    // which nothing exists; null when the folder is empty or every number is taken.
    static QString createUniqueueDirectory(const QString& folder, const QString& pattern);
    // The desktop entry of the text application named in the shipped defaults, or null.
    static QString defaultOcrAppPath();
    // Looks the application up by "Name", then by "Display Name"; the creator code has no
    // meaning here.
    static bool searchOCRAppWithDictionary(const QVariantMap& application, QString* appPath);
    // The recognition language of the user's first preferred language; 0 when not in the table.
    static qint32 defaultOcrLanguage();
    static qint32 ocrLanguageForLanguageCode(const QString& language);

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(const platform::KeyedUnarchiver& coder) override;

    QString appTemporaryPath() const;
    void setAppTemporaryPath(const QString& path);
    QString displayAppTemporaryPath() const;
    void setDisplayAppTemporaryPath(const QString& path);
    QString scanTemporaryPath() const;
    void setScanTemporaryPath(const QString& path);
    QString ocrAppPath() const;
    void setOcrAppPath(const QString& path);
    bool ocrCombineText() const;
    void setOcrCombineText(bool value);
    qint32 ocrLanguage() const;
    void setOcrLanguage(qint32 language);

private:
    struct Unset {};
    explicit ScanSettings(Unset) { }

    mutable std::mutex m_lock;
    QString m_appTemporaryPath;
    QString m_displayAppTemporaryPath;
    QString m_scanTemporaryPath;
    QString m_ocrAppPath;
    bool m_ocrCombineText = false;
    qint32 m_ocrLanguage = 0;
};
