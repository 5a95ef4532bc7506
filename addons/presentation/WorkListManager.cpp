/*
 * Keeps the record of proposed works and hands out the numbered slots their files live in. Slot
 * numbers run upwards and start again at 0 after the last one, so an old work gives way when its
 * number comes round. New works are held apart from the loaded list until save() merges them,
 * drops surplus old ones and writes the file; until then they can be cancelled. The expected order
 * is load(), then creating or cancelling works, then save(). File clean-up goes by slot number,
 * not by the paths stored in the XML.
 */
#include "addons/presentation/WorkListManager.h"

#include "addons/presentation/ScenarioDefine.h"
#include "platform/core/SecureFile.h"
#include "platform/xml/XmlDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <QXmlStreamWriter>

#include <algorithm>

// Puts first what save() throws away first: the largest priority number, and among equals the
// oldest work. Of priorities 1, 3, 3 the older 3 is dropped first and the 1 last.
bool WorkInfo::compareWorkInfo(const WorkInfo& a, const WorkInfo& b)
{
    if (a.priority != b.priority)
        return a.priority > b.priority;
    return a.createTime < b.createTime;
}

WorkListManager::WorkListManager(const QString& presentationFolder, const QString& showcaseFolder)
    : m_presentationFolder(presentationFolder)
    , m_showcaseFolder(showcaseFolder)
{
}

// Pads to five digits, so 7 gives "PRInfo00007". ShowcaseLists recognises works by the same
// prefix, so the two have to change together.
QString WorkListManager::slotName(qint32 index)
{
    return QStringLiteral("PRInfo%1").arg(index, 5, 10, QLatin1Char('0'));
}

QString WorkListManager::timeString(const QDateTime& when)
{
    // Converted to UTC first because the offset is fixed text: 14:30 at +02:00 is written as
    // 12:30:00+0000. Milliseconds are lost. An invalid time becomes a bare "+0000", which
    // parseTimeString reads back as invalid.
    return when.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) + QStringLiteral("+0000");
}

QDateTime WorkListManager::parseTimeString(const QString& text)
{
    // "yyyy-MM-ddTHH:mm:ss" followed by the zone offset "+hhmm" (or "Z").
    const QString t = text.trimmed();
    QDateTime local = QDateTime::fromString(t.left(19), QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    if (!local.isValid())
        return {};
    // Dropping the colon lets "+09:00" and "+0900" be read alike. Any other ending, including "Z"
    // or none, leaves the offset at 0.
    const QString zone = t.mid(19).remove(u':');
    int offset = 0;
    if (zone.size() == 5 && (zone[0] == u'+' || zone[0] == u'-')) {
        // In seconds: "+0930" gives (9 * 60 + 30) * 60 = 34200.
        offset = (zone.mid(1, 2).toInt() * 60 + zone.mid(3, 2).toInt()) * 60;
        if (zone[0] == u'-')
            offset = -offset;
    }
    // Attaches the zone without moving the clock time, so the digits read above keep their value.
    local.setTimeZone(QTimeZone(offset));
    return local;
}

QString WorkListManager::filePath() const
{
    return m_presentationFolder + QStringLiteral("/WorkLists.xml");
}

QByteArray WorkListManager::serializeWorkList(const WorkList& list)
{
    QByteArray data;
    QXmlStreamWriter xml(&data);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartElement(QStringLiteral("WorkList"));
    xml.writeTextElement(QStringLiteral("LastIndex"), QString::number(list.lastIndex));
    xml.writeStartElement(QStringLiteral("WorkInfoCollection"));
    for (const WorkInfo& w : list.workInfoList) {
        xml.writeStartElement(QStringLiteral("WorkInfo"));
        xml.writeTextElement(QStringLiteral("Index"), QString::number(w.index));
        xml.writeTextElement(QStringLiteral("WorkPath"), w.workPath);
        xml.writeTextElement(QStringLiteral("WorkListPath"), w.workListPath);
        xml.writeTextElement(QStringLiteral("PreviewPath"), w.previewPath);
        xml.writeTextElement(QStringLiteral("CreateTime"), timeString(w.createTime));
        xml.writeTextElement(QStringLiteral("Priority"), QString::number(w.priority));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    // The writer was never told to start a document, so the declaration is put in front by hand.
    // Trimming removes blank space left by the formatting, and the file ends with exactly one
    // newline.
    return QByteArray("<?xml version=\"1.0\"?>\n") + data.trimmed() + '\n';
}

WorkList WorkListManager::deserializeWorkList(const QByteArray& data)
{
    WorkList list;
    const auto document = platform::XmlDocument::fromData(data, platform::XmlDocument::Repair::UnclosedElements);
    if (!document)
        return list;
    const platform::XmlElement root = document->child(QStringLiteral("WorkList"));
    const platform::XmlElement last = root ? root.child(QStringLiteral("LastIndex")) : platform::XmlElement();
    // Without a LastIndex element the whole list counts as empty, even if works follow it.
    if (!last)
        return list;
    list.lastIndex = ScenarioDefine::codeValue(last.text());
    for (const platform::XmlElement& collection : root.children(QStringLiteral("WorkInfoCollection"))) {
        for (const platform::XmlElement& element : collection.children(QStringLiteral("WorkInfo"))) {
            WorkInfo w;
            // Unknown elements are ignored and absent ones leave the defaults. A negative Priority
            // is raised to 0, since -1 as unsigned would be 4294967295 and put the work first in
            // line for removal.
            for (const platform::XmlElement& child : element.children()) {
                const QString name = child.name();
                if (name == u"Index")
                    w.index = ScenarioDefine::codeValue(child.text());
                else if (name == u"WorkPath")
                    w.workPath = child.text();
                else if (name == u"WorkListPath")
                    w.workListPath = child.text();
                else if (name == u"PreviewPath")
                    w.previewPath = child.text();
                else if (name == u"CreateTime")
                    w.createTime = parseTimeString(child.text());
                else if (name == u"Priority")
                    w.priority = unsigned(std::max(0, ScenarioDefine::codeValue(child.text())));
            }
            list.workInfoList.append(w);
        }
    }
    return list;
}

// A file that cannot be opened gives an empty list. Works whose list file or folder is gone, for
// instance after ShowcaseLists::removePresentationDataByXML, are left out; the file on disk still
// names them until the next save().
void WorkListManager::load()
{
    QFile file(filePath());
    m_workList = file.open(QIODevice::ReadOnly) ? deserializeWorkList(file.readAll()) : WorkList();
    QList<WorkInfo> kept;
    for (const WorkInfo& w : std::as_const(m_workList.workInfoList)) {
        if (QFileInfo(w.workListPath).isFile() && QFileInfo(w.workPath).isDir())
            kept.append(w);
    }
    m_workList.workInfoList = kept;
    // Replaces the number read from the file with that of the last surviving work. This relies on
    // save() adding new works at the end of the list. With nothing left, -1 makes the next work
    // start at slot 0.
    m_workList.lastIndex = kept.isEmpty() ? -1 : kept.last().index;
}

QString WorkListManager::getWorkInfoDirectory(const WorkInfo* work) const
{
    if (!work)
        return {};
    return m_showcaseFolder + QLatin1Char('/') + slotName(work->index);
}

void WorkListManager::removeWorkFiles(const WorkInfo& work) const
{
    // Only what lies in our own slot: the slot folder and its list file, by number.
    const QString slot = getWorkInfoDirectory(&work);
    QDir(slot).removeRecursively();
    QFile::remove(slot + QStringLiteral(".xml"));
}

// The manager owns the returned work; the pointer holds until that work is cancelled or save() is
// called. A null result means the slot folder could not be made, and the number stays used up.
WorkInfo* WorkListManager::createWorkInfo(unsigned priority)
{
    // After kLastSlot the count goes back to 0.
    const qint32 index = m_workList.lastIndex >= kLastSlot ? 0 : m_workList.lastIndex + 1;
    m_workList.lastIndex = index;
    auto work = std::make_shared<WorkInfo>();
    work->index = index;
    work->priority = priority;
    const QString slot = getWorkInfoDirectory(work.get());
    // The slot may still belong to an older work. Its entry has to go along with its folder: two
    // entries with one number would share their files, and cleaning up one would delete the
    // other's.
    if (QFileInfo::exists(slot)) {
        for (qsizetype i = 0; i < m_workList.workInfoList.size(); ++i) {
            if (getWorkInfoDirectory(&m_workList.workInfoList.at(i)) == slot) {
                m_workList.workInfoList.removeAt(i);
                break;
            }
        }
        QDir(slot).removeRecursively();
    }
    if (!QDir().mkpath(slot))
        return nullptr;
    const QString name = slotName(index);
    work->workPath = QStringLiteral("%1/%2.lmq").arg(slot, name);
    work->workListPath = QStringLiteral("%1/%2.xml").arg(m_showcaseFolder, name);
    work->previewPath = QStringLiteral("%1/%2.png").arg(slot, name);
    m_newWorks.append(work);
    return work.get();
}

const QList<WorkInfo*> WorkListManager::newWorkInfoList() const
{
    QList<WorkInfo*> out;
    for (const auto& w : m_newWorks)
        out.append(w.get());
    return out;
}

// Meant for the work created last, because the counter goes back by one whichever work is passed.
// Cancelling slot 5 right after creating it makes the next work use 5 again.
void WorkListManager::cancel(const WorkInfo* work)
{
    if (!work)
        return;
    // The files go first: taking the work out of the list below may destroy the object that the
    // pointer refers to.
    removeWorkFiles(*work);
    for (qsizetype i = 0; i < m_newWorks.size(); ++i) {
        if (m_newWorks.at(i).get() == work) {
            m_newWorks.removeAt(i);
            break;
        }
    }
    // Stepping back from 0 lands on kLastSlot, from which createWorkInfo moves on to 0 again.
    m_workList.lastIndex = m_workList.lastIndex <= 0 ? kLastSlot : m_workList.lastIndex - 1;
}

void WorkListManager::cancel()
{
    for (const auto& w : std::as_const(m_newWorks))
        removeWorkFiles(*w);
}

bool WorkListManager::save()
{
    const qsizetype existing = m_workList.workInfoList.size();
    const qsizetype added = m_newWorks.size();
    if (existing + added > kMaxWorks) {
        // Sorted as a copy, so that the real list keeps its order of creation, which load()
        // depends on.
        QList<WorkInfo> order = m_workList.workInfoList;
        std::stable_sort(order.begin(), order.end(), &WorkInfo::compareWorkInfo);
        // Two works over the limit means that the first two in removal order go. Only works
        // already in the list are given up, never the new ones, hence the cap at existing.
        const qsizetype drop = std::min(existing, existing + added - kMaxWorks);
        for (qsizetype i = 0; i < drop; ++i) {
            const WorkInfo& gone = order.at(i);
            // Files are deleted before the shortened list is written. If the write then fails,
            // load() leaves out the entries whose files are gone.
            removeWorkFiles(gone);
            for (qsizetype j = 0; j < m_workList.workInfoList.size(); ++j) {
                if (m_workList.workInfoList.at(j).index == gone.index) {
                    m_workList.workInfoList.removeAt(j);
                    break;
                }
            }
        }
    }
    for (const auto& w : std::as_const(m_newWorks))
        m_workList.workInfoList.append(*w);
    // Pointers from createWorkInfo and newWorkInfoList must not be used from here on. The new
    // works are in the list by now, even if the write below fails.
    m_newWorks.clear();
    if (!QDir().mkpath(m_presentationFolder))
        return false;
    return platform::SecureFile::writeAtomically(filePath(), serializeWorkList(m_workList));
}
