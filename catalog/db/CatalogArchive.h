// The archives the catalog keeps inside its rows: one record under one root key, with its
// class name, as a binary property list. Decoding accepts only the one expected class. Not
// part of the library's interface.
#pragma once

#include "platform/core/KeyedArchive.h"

#include <QByteArray>
#include <QPointF>
#include <QString>

#include <memory>

namespace catalogarchive {

// The archive bytes of `object` under `rootKey`; null bytes when it cannot be archived.
QByteArray encode(const platform::Archivable& object, const QString& rootKey);
// The record under `rootKey` when the data is an archive of class `className`, else null.
std::unique_ptr<platform::Object> decode(const QByteArray& data, const QString& rootKey, const QString& className);

// Points as "{x, y}" text, exact for single-precision values.
QString pointString(float x, float y);
// False when the text is not such a point.
bool parsePoint(const QString& text, float* x, float* y);

} // namespace catalogarchive
