// The edit view that the print add-ons share: what sets one kind apart from another is its
// Traits (launch keywords, usage counters, tree icon, cast section) and its data model. It
// serves the launch options in one of three forms, counts the add-on's starts, and makes new
// projects from a theme of the user's or the add-on's own template folders with the photos
// the "Move" liaison or the host's selection hand over.
#pragma once

#include "editor/view/ThemeProjectEditView.h"

#include <QString>
#include <QStringList>

class PrintAddOnEditView : public ThemeProjectEditView {
public:
    enum class LaunchForm {
        None,  // the base's answer to every launch string
        Short, // the scanning program's return only
        Full,  // the scan return, or the show-case keyword with a project file
    };
    struct Traits {
        LaunchForm form = LaunchForm::None;
        QString scanKeyword;     // "ZUL_WorkShop_<add-on>:"
        QString showCaseKeyword; // full form only
        const char* counterFile = nullptr;
        const char* launchCounter = nullptr;
        const char* showCaseCounter = nullptr;
        QString iconBaseName;    // the tree icons, from the bundle of `viewClass`
        QString viewClass;
        bool displayCast = true;
    };

    explicit PrintAddOnEditView(Traits traits);

    const Traits& traits() const { return m_traits; }

    void initialize() override;
    StatusCode createView(QWidget* ownerWindow, QWidget** addOnView, QWidget** controlView, QMenu** menu) override;
    StatusCode setExecParameters(const QString& launchOptions) override;
    StatusCode createProject(QVariantMap* project) override;
    std::shared_ptr<GXPartsImage> partsImageOfWorkshopIcon() override;

    // One count of `counter` in the usage-counter file `file`.
    static void countUsage(const char* file, const char* counter);

private:
    // The scanning program's return naming one of this add-on's projects; kStatusInvalidArgument
    // when the -f value is not the add-on's scan keyword.
    StatusCode takeScanReturn(const QStringList& options);
    // The show-case request: -f exactly the keyword, -d a file whose first line names a
    // project folder inside the add-on's work folder.
    StatusCode takeShowCase(const QStringList& options);

    Traits m_traits;
};
