#include "platform/corvex/SqliteValue.h"

#include "platform/corvex/ArrayCodec.h"

#include <QDateTime>
#include <QLoggingCategory>

#include <sqlite3.h>

#include <cstring>
#include <limits>

Q_DECLARE_LOGGING_CATEGORY(lcCorvex)

namespace corvex {

namespace {

int refuse(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return SQLITE_MISMATCH;
}

const char* kindName(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Integer: return "number";
    case ColumnKind::Real: return "number";
    case ColumnKind::Text: return "text";
    case ColumnKind::Date: return "date";
    case ColumnKind::Data: return "data";
    case ColumnKind::Array: return "list";
    }
    return "?";
}

// The string as UTF-8 in the parameter's buffer: plain ASCII is narrowed in place, without
// a new allocation per row; anything else is converted.
const QByteArray& utf8Text(const QString& text, int param, BindHolder& holder)
{
    QByteArray& buffer = holder.textBuffer(param);
    const qsizetype n = text.size();
    const ushort* in = text.utf16();
    buffer.resize(n);
    char* out = buffer.data();
    for (qsizetype i = 0; i < n; ++i) {
        if (in[i] >= 0x80) {
            buffer = text.toUtf8();
            return buffer;
        }
        out[i] = char(in[i]);
    }
    return buffer;
}

} // namespace

int bindValue(sqlite3_stmt* stmt, int param, const QVariant& value, ColumnKind kind, BindHolder& holder, QString* error)
{
    const int type = value.metaType().id();
    // The usual kinds straight from the variant's storage, without its conversions.
    switch (type) {
    case QMetaType::LongLong:
        if (kind != ColumnKind::Date && kind != ColumnKind::Array)
            return sqlite3_bind_int64(stmt, param, *static_cast<const qlonglong*>(value.constData()));
        break;
    case QMetaType::Int:
        if (kind != ColumnKind::Date && kind != ColumnKind::Array)
            return sqlite3_bind_int64(stmt, param, *static_cast<const int*>(value.constData()));
        break;
    case QMetaType::Double:
        if (kind != ColumnKind::Date && kind != ColumnKind::Array)
            return sqlite3_bind_double(stmt, param, *static_cast<const double*>(value.constData()));
        break;
    case QMetaType::QString:
        if (kind != ColumnKind::Date && kind != ColumnKind::Array) {
            const QByteArray& text = utf8Text(*static_cast<const QString*>(value.constData()), param, holder);
            // A non-null pointer even for the empty string: a null one would bind NULL.
            return sqlite3_bind_text(stmt, param, text.isNull() ? "" : text.constData(), int(text.size()), SQLITE_STATIC);
        }
        break;
    case QMetaType::QDateTime:
        if (kind == ColumnKind::Date) {
            const QDateTime& dt = *static_cast<const QDateTime*>(value.constData());
            return dt.isValid() ? sqlite3_bind_int64(stmt, param, dt.toMSecsSinceEpoch()) : sqlite3_bind_null(stmt, param);
        }
        break;
    default:
        break;
    }
    if (type == QMetaType::UnknownType || type == QMetaType::Nullptr)
        return sqlite3_bind_null(stmt, param);

    if (kind == ColumnKind::Array) {
        if (type != QMetaType::QVariantList && type != QMetaType::QStringList)
            return refuse(error, QStringLiteral("a list column cannot hold a value of type %1").arg(QString::fromLatin1(value.typeName())));
        QString why;
        const std::optional<QByteArray> bytes = ArrayCodec::encode(value, &why);
        if (!bytes)
            return refuse(error, why);
        const QByteArray& kept = holder.keep(*bytes);
        return sqlite3_bind_blob(stmt, param, kept.constData(), int(kept.size()), SQLITE_STATIC);
    }
    if (type == QMetaType::QDateTime) {
        if (kind != ColumnKind::Date)
            return refuse(error, QStringLiteral("a date cannot be stored in a %1 column").arg(QString::fromLatin1(kindName(kind))));
        const QDateTime dt = value.toDateTime();
        if (!dt.isValid())
            return sqlite3_bind_null(stmt, param);
        return sqlite3_bind_int64(stmt, param, dt.toMSecsSinceEpoch());
    }
    if (kind == ColumnKind::Date)
        return refuse(error, QStringLiteral("a date column cannot hold a value of type %1").arg(QString::fromLatin1(value.typeName())));

    switch (type) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return sqlite3_bind_int64(stmt, param, value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong v = value.toULongLong();
        if (v > qulonglong(std::numeric_limits<qint64>::max()))
            return refuse(error, QStringLiteral("the number %1 is beyond the signed 64-bit range").arg(v));
        return sqlite3_bind_int64(stmt, param, qint64(v));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(stmt, param, value.toDouble());
    case QMetaType::QString: {
        const QByteArray& text = utf8Text(value.toString(), param, holder);
        return sqlite3_bind_text(stmt, param, text.isNull() ? "" : text.constData(), int(text.size()), SQLITE_STATIC);
    }
    case QMetaType::QByteArray: {
        const QByteArray& kept = holder.keep(value.toByteArray());
        if (kept.isEmpty())
            return sqlite3_bind_zeroblob(stmt, param, 0);
        return sqlite3_bind_blob(stmt, param, kept.constData(), int(kept.size()), SQLITE_STATIC);
    }
    default:
        return refuse(error, QStringLiteral("a value of type %1 cannot be stored").arg(QString::fromLatin1(value.typeName())));
    }
}

namespace {

QVariant valueOf(sqlite3_value* value, ColumnKind kind)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_value_int64(value);
        if (kind == ColumnKind::Date)
            return QVariant(QDateTime::fromMSecsSinceEpoch(v, Qt::UTC));
        return QVariant(qlonglong(v));
    }
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(value));
    case SQLITE_TEXT: {
        const char* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        const int n = sqlite3_value_bytes(value);
        return QVariant(QString::fromUtf8(text, n));
    }
    case SQLITE_BLOB: {
        const void* blob = sqlite3_value_blob(value);
        const int n = sqlite3_value_bytes(value);
        QByteArray bytes = n > 0 ? QByteArray(static_cast<const char*>(blob), n) : QByteArray("");
        if (kind == ColumnKind::Array) {
            QString why;
            if (std::optional<QVariantList> list = ArrayCodec::decode(bytes, &why))
                return QVariant(*list);
            // Keep what is there rather than lose it: the caller sees data, not a list.
            qCWarning(lcCorvex).noquote() << "a stored list cannot be read:" << why;
        }
        return QVariant(bytes);
    }
    default:
        return {};
    }
}

} // namespace

// Through the column's value: one call into the statement per column instead of one per
// question asked of it (type, then content, then length). The value is read at once, on the
// thread that holds the statement.
QVariant columnValue(sqlite3_stmt* stmt, int column, ColumnKind kind)
{
    return valueOf(sqlite3_column_value(stmt, column), kind);
}

QVariant RowReader::columnValue(sqlite3_stmt* stmt, int column, ColumnKind kind)
{
    sqlite3_value* value = sqlite3_column_value(stmt, column);
    if (kind != ColumnKind::Text || sqlite3_value_type(value) != SQLITE_TEXT)
        return valueOf(value, kind);
    const char* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    const qsizetype n = sqlite3_value_bytes(value);
    if (std::size_t(column) >= m_columns.size())
        m_columns.resize(std::size_t(column) + 1);
    Texts& texts = m_columns[std::size_t(column)];
    if (!texts.sharing)
        return QVariant(QString::fromUtf8(text, n));
    // After a first stretch, a column with more than one text in eight distinct stops
    // sharing: the lookups would cost more than they save.
    constexpr qsizetype kTrialRows = 4096;
    if (++texts.rows >= kTrialRows && texts.seen.size() * 8 > texts.rows) {
        texts.sharing = false;
        texts.seen = {};
        return QVariant(QString::fromUtf8(text, n));
    }
    const auto at = texts.seen.constFind(QByteArray::fromRawData(text, n));
    if (at != texts.seen.constEnd())
        return QVariant(*at);
    const QString read = QString::fromUtf8(text, n);
    texts.seen.insert(QByteArray(text, n), read);
    return QVariant(read);
}

} // namespace corvex
