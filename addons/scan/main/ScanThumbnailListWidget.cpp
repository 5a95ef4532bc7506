/*
 * Offers the selected pages to two kinds of drop target. newDragData() puts the paths of the
 * scanned files into the tree's payload at once, but only promises files to the file manager. For
 * the tree, prepareDrop() writes the edited copies and puts their paths into the payload, and
 * disposeDrop() afterwards removes their folder, so the two belong together in that order. Which
 * pages are selected and how they are written comes from the callbacks set by the owner.
 */
#include "addons/scan/main/ScanThumbnailListWidget.h"

#include "controls/collection/GXCollectionView.h"
#include "controls/collection/GXDragPayload.h"
#include "platform/core/TemporaryFolder.h"

#include <QDir>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>

namespace {

QString str(const char* text)
{
    return QString::fromLatin1(text);
}

// Only our own payload: the scan's pages.
std::optional<QVariantMap> readPayload(const QMimeData* data)
{
    std::optional<QVariantMap> payload = GXDragPayload::read(data);
    if (!payload || payload->value(str("Source")).toString() != QLatin1String(ScanThumbnailListWidget::kSource))
        return std::nullopt;
    return payload;
}

QVariantMap payloadOf(const QStringList& paths)
{
    const QVariantMap entry { { str("Type"), str("PathList") }, { str("Content"), paths }, { str("Operation"), str("RenameCopy") } };
    return { { str("Source"), str(ScanThumbnailListWidget::kSource) }, { str("TypeInfoList"), QVariantList { entry } } };
}

// The files the file manager asks for are written only then: a drag that ends on the tree or
// nowhere writes nothing.
class PromisedPages : public QMimeData {
public:
    explicit PromisedPages(std::function<QStringList()> write)
        : m_write(std::move(write))
    {
    }
    QStringList formats() const override
    {
        // The file list is announced though no data is stored for it, so a target can see that
        // files are on offer without causing them to be written.
        QStringList list = QMimeData::formats();
        list.append(str("text/uri-list"));
        return list;
    }
    bool hasFormat(const QString& type) const override
    {
        return type == QLatin1String("text/uri-list") || QMimeData::hasFormat(type);
    }

protected:
    QVariant retrieveData(const QString& type, QMetaType metaType) const override
    {
        if (type != QLatin1String("text/uri-list"))
            return QMimeData::retrieveData(type, metaType);
        // A target may ask several times. The flag is set before writing, so the pages are written
        // once and later requests get the same list, even if it came out empty.
        if (!m_written) {
            m_written = true;
            for (const QString& path : m_write())
                m_list += QUrl::fromLocalFile(path).toEncoded() + "\r\n";
        }
        return m_list;
    }

private:
    std::function<QStringList()> m_write;
    mutable bool m_written = false;
    mutable QByteArray m_list;
};

} // namespace

ScanThumbnailListWidget::ScanThumbnailListWidget(QWidget* parent)
    : QListWidget(parent)
{
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
}

QStringList ScanThumbnailListWidget::writeToPrivateFolder(QString* folder) const
{
    *folder = platform::TemporaryFolder::createFolder(str("LMQ_SCAN_"));
    // Without a folder or a writer the result is empty; the caller can tell the two apart by the
    // folder name it gets back.
    if (folder->isEmpty() || !m_writer)
        return {};
    return m_writer(*folder);
}

QMimeData* ScanThumbnailListWidget::newDragData()
{
    const QStringList paths = m_selectedPaths ? m_selectedPaths() : QStringList();
    if (paths.isEmpty())
        return nullptr;
    // The promise refers to this list directly, so the list has to outlive the data.
    auto* data = new PromisedPages([this] {
        QString folder;
        return writeToPrivateFolder(&folder);
    });
    data->setData(GXCollectionView::kPasteboardType, QByteArray());
    // The data belongs to this method until it is returned, so a failed payload has to be deleted
    // here.
    if (!GXDragPayload::write(data, payloadOf(paths))) {
        delete data;
        return nullptr;
    }
    return data;
}

void ScanThumbnailListWidget::keyPressEvent(QKeyEvent* event)
{
    if (m_keyHandler && m_keyHandler(event)) {
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void ScanThumbnailListWidget::startDrag(Qt::DropActions)
{
    QMimeData* data = newDragData();
    if (!data)
        return;
    auto* drag = new QDrag(this);
    // QDrag takes over the data, so nothing here deletes it after the drag.
    drag->setMimeData(data);
    if (QListWidgetItem* item = currentItem(); item && !item->icon().isNull())
        drag->setPixmap(item->icon().pixmap(iconSize()));
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

StatusCode ScanThumbnailListWidget::prepareDrop(QMimeData* pasteboard, const QVariantMap&)
{
    std::optional<QVariantMap> payload = readPayload(pasteboard);
    if (!payload)
        return kStatusFailure;
    QString folder;
    const QStringList written = writeToPrivateFolder(&folder);
    if (written.isEmpty()) {
        // The folder was made but nothing was written into it. The name is tested first because
        // QDir takes an empty path for the current directory.
        if (!folder.isEmpty())
            QDir(folder).removeRecursively();
        return kStatusFailure;
    }
    // Remembered before the payload is rewritten, so disposeDrop() can find the folder even when
    // that write fails.
    m_exportFolder = folder;
    return GXDragPayload::write(pasteboard, payloadOf(written)) ? kStatusOK : kStatusFailure;
}

StatusCode ScanThumbnailListWidget::disposeDrop(QMimeData* pasteboard, const QVariantMap&, bool)
{
    // The tree has copied what it took; the written pages were only for it.
    if (!m_exportFolder.isEmpty() && platform::TemporaryFolder::contains(m_exportFolder))
        QDir(m_exportFolder).removeRecursively();
    // Forgotten in any case, so that a second call has nothing to remove.
    m_exportFolder.clear();
    return readPayload(pasteboard) ? kStatusOK : kStatusFailure;
}
