// Hosts one run of the correction engine: checks the files, then starts the engine over the
// owner window with the table of callbacks through which it asks for the pictures, their EXIF
// blocks and sizes, and hands back each corrected picture to be saved beside its source as a
// new file with the source's metadata. One run at a time; the engine calls back on the main
// thread.
#pragma once

#include "addons/mendra/MendraParameter.h"

#include "common/contract/StatusCode.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

struct MendraCheckResult {
    StatusCode status = 0;
    QStringList files;
    // Text keys of the messages to show, in order; the last one may carry a file name.
    QStringList messages;
    QString transparentFile;
    // Which of the files cannot be corrected and why, in words; the left-out messages say it.
    QString reasons;
};

class MendraManager {
public:
    static constexpr int kMaxFiles = 100;
    // The longer side the check decodes a picture at to see that its content reads.
    static constexpr int kCheckPixel = 256;

    // The check, then the run. 0 when the engine runs; the failure status otherwise (also
    // after the too-many-files message, so that the requester is released).
    static StatusCode imageProcessStartUp(const MendraParameter& parameter);
    static MendraCheckResult checkImageProcessParameter(const QStringList& paths);
    // The text of one of the check's messages, with the file or the reasons it names.
    static QString messageText(const MendraCheckResult& check, const QString& key);
    static bool isExistsFile(const QString& path);
    static bool isAvailableFile(const QString& path);
    // The size of an APP1 block: the whole block when it starts with its marker, else the
    // big-endian segment length at byte 4 plus 4, never more than the block holds.
    static uint32_t app1Size(const QByteArray& block);
    // Whether a run is open.
    static bool isRunning();
    // Texts of the add-on.
    static QString localizedStringForKey(const QString& key);

    ~MendraManager();

    // The callbacks' work.
    uint32_t getImageCount(uint32_t* count);
    uint32_t getImageFileName(uint32_t index, char** name, char** path);
    uint32_t releaseImageFileName(uint32_t index);
    uint32_t getImage(uint32_t index, MendraImageData* data, BITMAPINFOHEADER** header, void** pixels);
    uint32_t saveImage(uint32_t index, const char* name, const char* folder, uint32_t format, MendraImageData* data,
                       BITMAPINFOHEADER* header, void* pixels);
    uint32_t releaseImage(uint32_t index);
    uint32_t getExifHeader(uint32_t index, void** data, uint32_t* size);
    uint32_t releaseExifHeader(uint32_t index);
    uint32_t getImageSize(uint32_t index, uint32_t* width, uint32_t* height, uint32_t* xRes, uint32_t* yRes);
    uint32_t saveWindowPos(MendraWindowPos* position);
    uint32_t imageProcessEnd();

    // The catalog's registration waits while the engine runs; resumed once, by whichever end
    // the engine reports first.
    void pauseRegistration();
    void resumeRegistration();

private:
    struct ImageCache {
        QString filePath;
        BITMAPINFOHEADER* header = nullptr;
        QImage image;
        QByteArray app1;
        QByteArray name, path;
    };

    explicit MendraManager(const QStringList& files);
    ImageCache* cacheOf(uint32_t index);
    void countAndWrite(const char* counter);

    MendraCallbackTable m_table {};
    QList<ImageCache> m_images;
    MendraParameter m_parameter;
    QMap<QString, QVariantMap> m_metadata;
    bool m_registrationPaused = false;
};
