// The welcome window's list of folders: adds a chosen folder unless the list already names
// it (links resolved), removes the selected rows, and tells its delegate after each change.
#pragma once

#include "app/welcome/AnalyzeFolderInfo.h"

#include <QAbstractListModel>
#include <QList>

class AnalyzeFolderArrayController;

class AnalyzeFolderArrayControllerDelegate {
public:
    virtual ~AnalyzeFolderArrayControllerDelegate() = default;
    virtual void didChangedObjects(const QList<AnalyzeFolderInfo>& objects) = 0;
};

class AnalyzeFolderArrayController : public QAbstractListModel {
public:
    explicit AnalyzeFolderArrayController(QObject* parent = nullptr);

    AnalyzeFolderArrayControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(AnalyzeFolderArrayControllerDelegate* delegate) { m_delegate = delegate; }

    QList<AnalyzeFolderInfo> arrangedObjects() const { return m_objects; }
    void addObject(const AnalyzeFolderInfo& info);
    // The add action: a folder the user chooses; `parent` owns the folder panel.
    void add(QWidget* parent);
    // The remove action: the given rows.
    void remove(const QList<int>& rows);
    bool folderExistsInArrayController(const AnalyzeFolderInfo& info) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<AnalyzeFolderInfo> m_objects;
    AnalyzeFolderArrayControllerDelegate* m_delegate = nullptr;
};
