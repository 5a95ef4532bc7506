/*
 * Walks /proc: processTree follows the children files breadth first from the root, and
 * procKilobytes picks one field's number out of a file of "name: value" lines.
 */
#include "platform/testsupport/ProcessTree.h"

#include <QDir>
#include <QFile>

namespace testsupport {

QList<qint64> processTree(qint64 root)
{
    QList<qint64> found {root};
    // The list grows while it is walked, so grandchildren get their turn; a process already gone
    // has no tasks and adds nothing.
    for (qsizetype i = 0; i < found.size(); ++i) {
        for (const QString& task : QDir(QStringLiteral("/proc/%1/task").arg(found[i])).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile children(QStringLiteral("/proc/%1/task/%2/children").arg(found[i]).arg(task));
            if (!children.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray& child : children.readAll().split(' ')) {
                bool ok = false;
                const qint64 id = child.trimmed().toLongLong(&ok);
                if (ok && !found.contains(id))
                    found.append(id);
            }
        }
    }
    return found;
}

qint64 procKilobytes(const QString& file, const QByteArray& field)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // The colon in the field keeps "Pss:" from matching "Pss_Anon:"; a line "VmRSS:   5120 kB"
    // gives 5120.
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

} // namespace testsupport
