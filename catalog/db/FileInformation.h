// What the information panels show for one file: name, work name, author, taken date, size
// in kilobytes, rating, event and person names, image count, paper size and the secured-PDF
// mark. Archived under the root key "FileInfo"; every field may be missing.
#pragma once

#include "platform/core/KeyedArchive.h"
#include "platform/core/Object.h"

#include <QByteArray>
#include <QDateTime>
#include <QVariant>

#include <memory>
#include <mutex>

class FileInformation : public platform::Object, public platform::Archivable {
public:
    FileInformation() = default;
    FileInformation(const FileInformation& other);
    FileInformation& operator=(const FileInformation&) = delete;

#define FILE_INFORMATION_FIELDS(X)       \
    X(QString, fileName, setFileName)     \
    X(QString, workName, setWorkName)     \
    X(QString, author, setAuthor)         \
    X(QDateTime, takenDateTime, setTakenDateTime) \
    X(QVariant, fileSize, setFileSize)    \
    X(QVariant, rating, setRating)        \
    X(QString, eventName, setEventName)   \
    X(QString, personName, setPersonName) \
    X(QVariant, imageCount, setImageCount) \
    X(QString, paperSize, setPaperSize)   \
    X(QVariant, isSecurityPdf, setIsSecurityPdf)

#define FI_ACCESSORS(Type, name, setter) \
    Type name() const;                   \
    void setter(const Type& value);
    FILE_INFORMATION_FIELDS(FI_ACCESSORS)
#undef FI_ACCESSORS

    std::unique_ptr<FileInformation> copy() const { return std::make_unique<FileInformation>(*this); }

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(const platform::KeyedUnarchiver& coder) override;

    // The archive bytes of a record; null for none.
    static QByteArray encodeFileInfo(const FileInformation* info);
    // The record of archive bytes; null for none or bytes that hold no such record.
    static std::unique_ptr<FileInformation> decodeFileInfo(const QByteArray& data);

private:
    mutable std::mutex m_lock;
#define FI_FIELD(Type, name, setter) Type m_##name;
    FILE_INFORMATION_FIELDS(FI_FIELD)
#undef FI_FIELD
};
