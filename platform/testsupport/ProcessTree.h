// What the soak and the memory bench read of a running program and the processes it started:
// the process ids below it and the sizes /proc gives for each.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace testsupport {

// `root` and every process below it, found through each thread's children.
QList<qint64> processTree(qint64 root);
// A field of a /proc file in kB ("Pss:", "VmRSS:", "VmHWM:"); -1 when there is none.
qint64 procKilobytes(const QString& file, const QByteArray& field);

} // namespace testsupport
