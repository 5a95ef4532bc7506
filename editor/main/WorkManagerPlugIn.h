// The work-manager plug-in of a print add-on: a bundle beside the add-on's main bundle whose
// principal class is a kind of WorkManager. Without it, or with a class of another kind, the
// add-on has no work manager; nothing is reported.
#pragma once

#include <QString>

#include <memory>

class WorkManager;

namespace WorkManagerPlugIn {

// The plug-in `fileName` ("kslmqcardprintworkmanager.plugin") in the folder that holds the
// bundle of the class `className`.
std::unique_ptr<WorkManager> load(const QString& className, const QString& fileName);
// The same from a bundle path.
std::unique_ptr<WorkManager> loadFrom(const QString& bundlePath);

} // namespace WorkManagerPlugIn
