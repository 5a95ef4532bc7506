// One correction run's input: the files as the requester gave them, the window the engine
// runs over, its stored place, the mode, and who hears of every saved file and of the end.
#pragma once

#include "platform/mendra/MendraApi.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class IDiraVudeInterface;

class MendraManagerDelegate {
public:
    virtual ~MendraManagerDelegate() = default;
    virtual void mendraManagerDidSaveImage(const QString& sourcePath, const QString& savePath) = 0;
    virtual void mendraManagerDidImageProcessEnd() = 0;
};

struct MendraParameter {
    QStringList filePathArray;
    // What the requester calls each file, by its path, where that is not the file's own name
    // (a work's copy of a photo is known by the photo's name).
    QHash<QString, QString> shownNames;
    QPointer<QWidget> owner;
    MendraWindowPos windowPos { 0, 0, 0, 0 };
    uint32_t flag = kMendraFlagCorrect;
    QString settingsFilePath;
    MendraManagerDelegate* delegate = nullptr;
    IDiraVudeInterface* diraVudeIF = nullptr;
};
