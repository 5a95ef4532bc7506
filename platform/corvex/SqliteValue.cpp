/*
 * Converts values between Qt variants and SQLite in both directions. On the way in, bindValue()
 * lets the column's kind decide what is accepted and parks text and bytes in a BindHolder, because
 * SQLite is given pointers and not copies. On the way out, a SQLite value becomes a Cell that
 * borrows its bytes, and valueOf() turns the Cell into a variant. RowBatch copies cells so that
 * they can be converted after the statement has moved on, and RowReader lets equal texts of a
 * column share one string.
 */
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

// Returns the code as well as filling in the reason, so a caller can refuse in a single return
// statement. The error pointer may be null.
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
    // Each parameter has its own buffer, since the texts of all parameters must stay in place
    // together until the statement has run.
    QByteArray& buffer = holder.textBuffer(param);
    const qsizetype n = text.size();
    const ushort* in = text.utf16();
    buffer.resize(n);
    char* out = buffer.data();
    for (qsizetype i = 0; i < n; ++i) {
        // The first character beyond ASCII drops the work so far and converts the whole string: in
        // "Zoë" two characters are narrowed, then toUtf8() gives all four bytes.
        if (in[i] >= 0x80) {
            buffer = text.toUtf8();
            return buffer;
        }
        out[i] = char(in[i]);
    }
    return buffer;
}

} // namespace

// Tries the common types first, then the general rules. Only Date and Array columns are strict
// about type; a text given to an Integer column is bound as text. The holder must outlive the
// statement's use of the parameters, as SQLITE_STATIC tells SQLite not to copy.
int bindValue(sqlite3_stmt* stmt, int param, const QVariant& value, ColumnKind kind, BindHolder& holder, QString* error)
{
    const int type = value.metaType().id();
    // The usual kinds straight from the variant's storage, without its conversions.
    switch (type) {
    case QMetaType::LongLong:
        // For the two strict kinds the value falls through to the checks below, which refuse it
        // with a reason.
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
            // Dates are stored as milliseconds since the epoch, so one second after it is 1000. An
            // invalid date becomes NULL.
            return dt.isValid() ? sqlite3_bind_int64(stmt, param, dt.toMSecsSinceEpoch()) : sqlite3_bind_null(stmt, param);
        }
        break;
    default:
        break;
    }
    // Comes before the checks by kind, so that none is accepted as NULL in a column of any kind.
    if (type == QMetaType::UnknownType || type == QMetaType::Nullptr)
        return sqlite3_bind_null(stmt, param);

    if (kind == ColumnKind::Array) {
        if (type != QMetaType::QVariantList && type != QMetaType::QStringList)
            return refuse(error, QStringLiteral("a list column cannot hold a value of type %1").arg(QString::fromLatin1(value.typeName())));
        QString why;
        const std::optional<QByteArray> bytes = ArrayCodec::encode(value, &why);
        if (!bytes)
            return refuse(error, why);
        // The encoded bytes are local to this block, while SQLite keeps the pointer after the
        // return, so the holder's copy is the one bound.
        const QByteArray& kept = holder.keep(*bytes);
        return sqlite3_bind_blob(stmt, param, kept.constData(), int(kept.size()), SQLITE_STATIC);
    }
    if (type == QMetaType::QDateTime) {
        // Stored as a bare number, the date would come back from such a column as a number.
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
    // A bool is stored as 0 or 1 and reads back as a number.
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
        // The cast below would turn 9223372036854775808, one past the signed maximum, into a
        // negative number.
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
        // Keeps an empty array apart from none: it is stored as a blob of length zero, not as
        // NULL.
        if (kept.isEmpty())
            return sqlite3_bind_zeroblob(stmt, param, 0);
        return sqlite3_bind_blob(stmt, param, kept.constData(), int(kept.size()), SQLITE_STATIC);
    }
    default:
        return refuse(error, QStringLiteral("a value of type %1 cannot be stored").arg(QString::fromLatin1(value.typeName())));
    }
}

namespace {

// The bytes still belong to SQLite and go away when the statement steps on, so they must be copied
// or converted before that. For NULL only the type is set.
Cell cellOf(sqlite3_value* value)
{
    Cell cell;
    cell.type = sqlite3_value_type(value);
    switch (cell.type) {
    case SQLITE_INTEGER: cell.integer = sqlite3_value_int64(value); break;
    case SQLITE_FLOAT: cell.real = sqlite3_value_double(value); break;
    case SQLITE_TEXT:
        // The text first, then its length: asking for the length first may convert it.
        cell.bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
        // A length in UTF-8 bytes, not in characters.
        cell.size = sqlite3_value_bytes(value);
        break;
    case SQLITE_BLOB:
        cell.bytes = static_cast<const char*>(sqlite3_value_blob(value));
        cell.size = sqlite3_value_bytes(value);
        break;
    default: break;
    }
    return cell;
}

// The type found in the cell decides the result. The kind matters only for an integer in a Date
// column and a blob in an Array column, so a text in a Date column comes back as a string.
QVariant valueOf(const Cell& cell, ColumnKind kind)
{
    switch (cell.type) {
    case SQLITE_INTEGER:
        // The stored number carries no time zone, so the date is given in UTC whatever zone it was
        // bound with.
        if (kind == ColumnKind::Date)
            return QVariant(QDateTime::fromMSecsSinceEpoch(cell.integer, Qt::UTC));
        return QVariant(qlonglong(cell.integer));
    case SQLITE_FLOAT:
        return QVariant(cell.real);
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(cell.bytes, cell.size));
    case SQLITE_BLOB: {
        // An empty blob may come with a null pointer; QByteArray("") is empty but not null.
        QByteArray bytes = cell.size > 0 ? QByteArray(cell.bytes, cell.size) : QByteArray("");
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
    return valueOf(cellOf(sqlite3_column_value(stmt, column)), kind);
}

// Copies the statement's current row, cell by cell in column order, behind the rows already held.
// The statement must stand on a row.
void RowBatch::append(sqlite3_stmt* stmt)
{
    for (int column = 0; column < m_columns; ++column) {
        const Cell cell = cellOf(sqlite3_column_value(stmt, column));
        Stored stored {0, cell.size, cell.type};
        switch (cell.type) {
        case SQLITE_INTEGER: stored.payload = cell.integer; break;
        // The double's bits are copied as they are; a conversion to the integer payload would cut
        // 2.5 to 2.
        case SQLITE_FLOAT: std::memcpy(&stored.payload, &cell.real, sizeof cell.real); break;
        case SQLITE_TEXT:
        case SQLITE_BLOB:
            // An offset, not a pointer, because m_bytes may move as it grows. After "ab" at offset
            // 0, the next text starts at 2.
            stored.payload = qint64(m_bytes.size());
            if (cell.size > 0)
                m_bytes.insert(m_bytes.end(), cell.bytes, cell.bytes + cell.size);
            break;
        default: break;
        }
        m_cells.push_back(stored);
    }
}

Cell RowBatch::cell(qsizetype row, int column) const
{
    // Rows lie one after another: with 4 columns, row 2 column 1 is entry 9. The indexes are not
    // checked, and the returned bytes point into m_bytes, so they hold only until the next append.
    const Stored& stored = m_cells[std::size_t(row * m_columns + column)];
    Cell cell;
    cell.type = stored.type;
    cell.size = stored.size;
    switch (stored.type) {
    case SQLITE_INTEGER: cell.integer = stored.payload; break;
    case SQLITE_FLOAT: std::memcpy(&cell.real, &stored.payload, sizeof cell.real); break;
    case SQLITE_TEXT:
    case SQLITE_BLOB:
        // An empty text is empty, not none, as SQLite's own pointer says.
        cell.bytes = stored.size > 0 ? m_bytes.data() + stored.payload : "";
        break;
    default: break;
    }
    return cell;
}

QVariant RowReader::columnValue(sqlite3_stmt* stmt, int column, ColumnKind kind)
{
    return value(cellOf(sqlite3_column_value(stmt, column)), column, kind);
}

// Only texts in Text columns are shared; everything else takes the plain conversion. QString is
// implicitly shared, so equal texts handed out from here use one buffer.
QVariant RowReader::value(const Cell& cell, int column, ColumnKind kind)
{
    if (kind != ColumnKind::Text || cell.type != SQLITE_TEXT)
        return valueOf(cell, kind);
    const char* text = cell.bytes;
    const qsizetype n = cell.size;
    // The state of a column is made when its first text arrives.
    if (std::size_t(column) >= m_columns.size())
        m_columns.resize(std::size_t(column) + 1);
    Texts& texts = m_columns[std::size_t(column)];
    if (!texts.sharing)
        return QVariant(QString::fromUtf8(text, n));
    // After a first stretch, a column with more than one text in two distinct stops sharing:
    // the lookups would cost more than they save.
    constexpr qsizetype kTrialRows = 512;
    // At row 512, 257 distinct texts stop the sharing (514 > 512) and 256 do not. The test goes on
    // for later rows, and once stopped a column does not start again.
    if (++texts.rows >= kTrialRows && texts.seen.size() * 2 > texts.rows) {
        texts.sharing = false;
        texts.seen = {};
        return QVariant(QString::fromUtf8(text, n));
    }
    // A run of equal texts is answered without hashing. The null test keeps an empty first text
    // from matching the still empty lastBytes.
    if (!texts.last.isNull() && texts.lastBytes.size() == n && std::memcmp(texts.lastBytes.constData(), text, std::size_t(n)) == 0)
        return QVariant(texts.last);
    // Wraps the cell's bytes without a copy, which is enough for a lookup. The key inserted below
    // is a real copy, as it must outlast the cell.
    const auto at = texts.seen.constFind(QByteArray::fromRawData(text, n));
    if (at != texts.seen.constEnd()) {
        texts.lastBytes = at.key();
        texts.last = *at;
    } else {
        texts.lastBytes = QByteArray(text, n);
        texts.last = QString::fromUtf8(text, n);
        texts.seen.insert(texts.lastBytes, texts.last);
    }
    return QVariant(texts.last);
}

} // namespace corvex
