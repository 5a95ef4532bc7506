/*
 * Keeps the folders in one list that views read as model rows, with each insertion or removal
 * inside the begin/end calls that keep attached views in step. The add and remove actions tell the
 * delegate afterwards; addObject() does not, so code that fills the list directly has to report
 * the change itself.
 */
#include "app/welcome/AnalyzeFolderArrayController.h"

#include "common/util/FileUtility.h"

#include <algorithm>

AnalyzeFolderArrayController::AnalyzeFolderArrayController(QObject* parent)
    : QAbstractListModel(parent)
{
}

void AnalyzeFolderArrayController::addObject(const AnalyzeFolderInfo& info)
{
    beginInsertRows({}, int(m_objects.size()), int(m_objects.size()));
    m_objects.append(info);
    endInsertRows();
}

bool AnalyzeFolderArrayController::folderExistsInArrayController(const AnalyzeFolderInfo& info) const
{
    return std::any_of(m_objects.cbegin(), m_objects.cend(), [&](const AnalyzeFolderInfo& listed) {
        return FileUtility::isEqualPath(listed.folderPath(), info.folderPath());
    });
}

void AnalyzeFolderArrayController::add(QWidget* parent)
{
    const std::optional<AnalyzeFolderInfo> info = AnalyzeFolderInfo::initWithBrowse(parent);
    if (!info || folderExistsInArrayController(*info))
        return;
    addObject(*info);
    if (m_delegate)
        m_delegate->didChangedObjects(m_objects);
}

void AnalyzeFolderArrayController::remove(const QList<int>& rows)
{
    QList<int> sorted = rows;
    // Rows go from the highest down, once each, because a removal shifts the later rows: {1, 3, 1}
    // becomes 3, 1, while taking 1 first would turn the old row 3 into row 2. The delegate is told
    // even when no row was in range.
    std::sort(sorted.begin(), sorted.end(), std::greater<int>());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (int row : std::as_const(sorted)) {
        if (row < 0 || row >= m_objects.size())
            continue;
        beginRemoveRows({}, row, row);
        m_objects.removeAt(row);
        endRemoveRows();
    }
    if (m_delegate)
        m_delegate->didChangedObjects(m_objects);
}

int AnalyzeFolderArrayController::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a row of this flat list, and rows have no children.
    return parent.isValid() ? 0 : int(m_objects.size());
}

QVariant AnalyzeFolderArrayController::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_objects.size())
        return {};
    const AnalyzeFolderInfo& info = m_objects.at(index.row());
    if (role == Qt::DisplayRole)
        return info.displayPath();
    if (role == Qt::ToolTipRole || role == Qt::UserRole)
        return info.folderPath();
    return {};
}
