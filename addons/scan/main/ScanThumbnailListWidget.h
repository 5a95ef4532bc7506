// The scan add-on's thumbnail list, which drags its selected pages out. A drop on a folder of
// the navigation tree gets the tree's payload naming the pages; before the tree copies them,
// the pages are written, turned and trimmed, into a private folder and the payload names
// those copies. The file manager asks for files, which are written the same way when asked.
#pragma once

#include "common/contract/IDragSrc.h"
#include "platform/core/Object.h"

#include <QListWidget>
#include <QStringList>

#include <functional>

class ScanThumbnailListWidget : public QListWidget, public platform::Object, public IDragSrc {
    Q_OBJECT
public:
    static constexpr const char* kSource = "SCAN";

    explicit ScanThumbnailListWidget(QWidget* parent = nullptr);

    // The selected pages' files, and the writer of the selected pages as edited into a
    // folder (the paths written).
    void setSelectedPaths(std::function<QStringList()> paths) { m_selectedPaths = std::move(paths); }
    void setPageWriter(std::function<QStringList(const QString&)> writer) { m_writer = std::move(writer); }
    // Whether a page's name is being edited.
    bool isEditing() const { return state() == EditingState; }
    // Asked first about every key; true when it took the key.
    void setKeyHandler(std::function<bool(QKeyEvent*)> handler) { m_keyHandler = std::move(handler); }

    // The drag's data: the tree's payload and the files the file manager may ask for.
    QMimeData* newDragData();
    // The folder the last drop's copies were written to; empty when none.
    QString exportFolder() const { return m_exportFolder; }

    StatusCode prepareDrop(QMimeData* pasteboard, const QVariantMap& nodeInfo) override;
    StatusCode disposeDrop(QMimeData* pasteboard, const QVariantMap& nodeInfo, bool isDropSucceed) override;

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // A fresh private folder with the selected pages written into it; empty on failure.
    QStringList writeToPrivateFolder(QString* folder) const;

    std::function<QStringList()> m_selectedPaths;
    std::function<QStringList(const QString&)> m_writer;
    std::function<bool(QKeyEvent*)> m_keyHandler;
    QString m_exportFolder;
};
