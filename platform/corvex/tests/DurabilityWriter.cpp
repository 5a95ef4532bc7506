// Child process of the durability test: writes to a catalog in a loop until it is killed,
// announcing each call on standard output before it starts ("B first count tag" for an
// add, "U key tag" for a rewrite, "R key" for a removal) and "C" once the call committed.
#include "platform/corvex/CommonBaseTableEntity.h"
#include "platform/corvex/DataBaseConnection.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QRandomGenerator>

#include <unistd.h>

using namespace corvex;

namespace {

void say(const QByteArray& line)
{
    // One write per line: a line reaches the pipe whole or not at all.
    const QByteArray out = line + '\n';
    if (::write(STDOUT_FILENO, out.constData(), std::size_t(out.size())) != out.size())
        ::_exit(3);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const quint32 seed = quint32(QByteArray(argv[2]).toUInt());
    DataBaseConnection db;
    if (db.openConnectionWithPath(path) != kCorvexOK)
        return 1;
    QRandomGenerator rng(seed);
    QVariant maxKey;
    if (db.getMaxData(&maxKey, CommonBaseTableEntity::kType, -1) != kCorvexOK)
        return 1;
    qint64 max = maxKey.toLongLong();
    say("READY");
    for (quint64 tag = quint64(seed) << 20;; ++tag) {
        const quint32 op = rng.bounded(10);
        int rc;
        if (op < 6 || max == 0) {
            const int count = int(rng.bounded(1, 30));
            EntityList rows;
            for (int i = 1; i <= count; ++i) {
                auto row = CommonBaseTableEntity::entityWithPrimaryKey(QVariant(qlonglong(max + i)));
                row->setFileName(QStringLiteral("t%1").arg(tag));
                row->setFolderPath(QString(int(rng.bounded(1, 400)), QLatin1Char('f')));
                rows.push_back(row);
            }
            say("B " + QByteArray::number(max + 1) + ' ' + QByteArray::number(count) + ' ' + QByteArray::number(tag));
            rc = db.addEntities(rows, CommonBaseTableEntity::kType, nullptr);
            if (rc == kCorvexOK)
                max += count;
        } else if (op < 8) {
            const qint64 key = qint64(rng.bounded(quint64(max))) + 1;
            auto row = CommonBaseTableEntity::entityWithPrimaryKey(QVariant(qlonglong(key)));
            row->setFileName(QStringLiteral("t%1").arg(tag));
            say("U " + QByteArray::number(key) + ' ' + QByteArray::number(tag));
            const ColumnIndexes name{CommonBaseTableEntity::kFileName};
            rc = db.updateEntities({row}, CommonBaseTableEntity::kType, &name, nullptr);
        } else {
            // The largest key goes, so the next add gives it again.
            say("R " + QByteArray::number(max));
            rc = db.removeEntities({CommonBaseTableEntity::entityWithPrimaryKey(QVariant(qlonglong(max)))},
                                   CommonBaseTableEntity::kType, nullptr);
            if (rc == kCorvexOK)
                --max;
        }
        if (rc != kCorvexOK)
            return 4;
        say("C");
    }
}
