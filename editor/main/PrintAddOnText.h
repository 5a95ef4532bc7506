// A text of a print add-on's own string table, found through one of its classes; `fallback`
// when the table has none (or the class comes from no bundle, as in the tests).
#pragma once

#include <QString>

namespace PrintAddOnText {

QString text(const QString& className, const char* key, const char* fallback);

} // namespace PrintAddOnText
