// The calendar add-on's service to the proposal add-on: besides the preview of a work's first
// page ("Calendar_PreviewImage"), "Calendar_Work" finishes a freshly copied calendar work (its
// pages for the months asked for, the calendar texts, its settings file).
#pragma once

#include "editor/main/ProposalPreviewExec.h"

class CalendarPrintDataManager;

class CalendarProposalData : public ProposalPreviewExec {
public:
    static inline const QString kWorkAction = QStringLiteral("Calendar_Work");
    static inline const QString kPreviewAction = QStringLiteral("Calendar_PreviewImage");

    CalendarProposalData();
    ~CalendarProposalData() override;

    bool run(const QString& action, const QVariantMap& params) override;
    QString previewAction() const override { return kPreviewAction; }

protected:
    // A data manager of the calendar with its work manager; tests give their own.
    virtual std::unique_ptr<CalendarPrintDataManager> newDataManager() const;
    std::unique_ptr<EditDataManagerBase> newPreviewDataManager() const override;

private:
    bool makeWork(const QVariantMap& params);
};
