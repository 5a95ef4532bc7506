// Whether a saved print work reopens whole, judged from its files alone: what the soak checks
// after each save it sees and at its end.
#pragma once

#include <QString>
#include <QStringList>

namespace journey {

// The print works of every add-on below a catalog folder: <folder>/AddOn/<add-on>/work/<id>.lmq.
QStringList savedWorks(const QString& catalogFolder);

// What keeps the work in `projectFolder` from reopening whole: an identifier (without which it
// is not listed) or settings that do not read, a page sequence that is missing while pages
// are there, that does not read or names no page, a page it names outside the work, missing or
// cut short. Each XML file must read to its end: the program's own reader closes what a cut
// file leaves open, and would take half a page for a page. Empty for a whole work.
QStringList damageOfSavedWork(const QString& projectFolder);

// The names, sizes and times of the files a reopening reads: it changes with every save.
QString savedWorkSignature(const QString& projectFolder);

} // namespace journey
