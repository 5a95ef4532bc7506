// Which finished work a show-case launch may open. The path comes from another process, so it
// is taken only as a project in the add-on's own work folder or as a proposed work in our own
// Showcase folder ("Showcase/PRInfoNNNNN/PRInfoNNNNN.lmq") whose list file hands it to this
// add-on's launch keyword. A refused or deleted work is told to the user, from the event loop.
#pragma once

#include <QString>

class IDiraVudeMessage;

class ShowCaseCheck {
public:
    ShowCaseCheck() = delete;

    // `workFolder`: the add-on's work folder; `keyword`: its show-case launch keyword.
    static bool isOpenable(IDiraVudeMessage* message, const QString& path, const QString& workFolder,
                           const QString& keyword);
    // Whether `path` lies below `folder`, links resolved where the path exists.
    static bool isInside(const QString& path, const QString& folder);
};
