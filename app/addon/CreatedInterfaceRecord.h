// One interface object that the host keeps beyond a single call: a view shown in the right
// pane, a job that runs, a liaison target. The add-on's main object owns the object; the
// record only points at it and is dropped when the object is handed back.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

namespace platform {
class Object;
}

struct CreatedInterfaceRecord {
    // The interface name the object was made under ("IExecAddOn" for jobs).
    QString ifClassName;
    platform::Object* instance = nullptr;
    // The view the object created; none for a job.
    QPointer<QWidget> viewInstance;
};

using CreatedInterfaceRecordPtr = std::shared_ptr<CreatedInterfaceRecord>;
