// Values between QVariant and SQLite, by the column's kind. Dates are whole milliseconds
// since 1970 UTC (exact for every date QDateTime holds, the year-1 null date included),
// lists go through ArrayCodec, strings are UTF-8 text and byte data a blob; an empty
// string or empty data is stored as such, distinct from none (NULL).
#pragma once

#include "platform/corvex/ColumnKind.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>

#include <string>
#include <vector>

struct sqlite3_stmt;

namespace corvex {

// Keeps the bytes of bound text and blobs alive until the statement has run. Text goes
// through one buffer per parameter that keeps its storage from row to row.
class BindHolder {
public:
    const QByteArray& keep(QByteArray bytes)
    {
        m_kept.push_back(std::move(bytes));
        return m_kept.back();
    }
    QByteArray& textBuffer(int param)
    {
        if (std::size_t(param) >= m_text.size())
            m_text.resize(std::size_t(param) + 1);
        return m_text[std::size_t(param)];
    }
    void clear() { m_kept.clear(); }

private:
    std::vector<QByteArray> m_kept;
    std::vector<QByteArray> m_text;
};

// SQLITE_OK, or an SQLite error; SQLITE_MISMATCH with `error` set for a value the column
// cannot hold (a date outside a date column, a list outside a list column, a map, ...).
int bindValue(sqlite3_stmt* stmt, int param, const QVariant& value, ColumnKind kind, BindHolder& holder, QString* error);
QVariant columnValue(sqlite3_stmt* stmt, int column, ColumnKind kind);

// Reads the columns of one statement row after row. A text the same column held before
// shares that row's string: the files of one folder hold one copy of its path instead of one
// allocation each, in whatever order the rows come. A column whose texts do not repeat (file
// names) is soon read plainly again.
class RowReader {
public:
    QVariant columnValue(sqlite3_stmt* stmt, int column, ColumnKind kind);

private:
    struct Texts {
        qsizetype rows = 0;
        bool sharing = true;
        QHash<QByteArray, QString> seen;
    };
    std::vector<Texts> m_columns;
};

} // namespace corvex
