// An object that asked the scan add-on for photos and takes them when the scanning program
// hands them back to the project.
#pragma once

#include <QString>
#include <QStringList>

class IScanRequester {
public:
    virtual ~IScanRequester() = default;
    virtual void scanDidDone(const QStringList& paths, const QString& projectId) = 0;
};
