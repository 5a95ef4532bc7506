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

// One value of a row as SQLite holds it; `bytes` lives only as long as its source does.
struct Cell {
    int type = 0; // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL
    qint64 integer = 0;
    double real = 0;
    const char* bytes = nullptr;
    int size = 0;
};

// Rows copied out of a statement as it steps: its texts and blobs live only until its next
// step, and the copies are made into values on another thread.
class RowBatch {
public:
    explicit RowBatch(int columns)
        : m_columns(columns)
    {
    }
    // The statement's current row, its first `columns` result columns.
    void append(sqlite3_stmt* stmt);
    qsizetype rowCount() const { return m_columns > 0 ? qsizetype(m_cells.size()) / m_columns : 0; }
    void reserve(qsizetype rows) { m_cells.reserve(std::size_t(rows * m_columns)); }
    // Empty again, its storage kept for the next rows.
    void clear()
    {
        m_cells.clear();
        m_bytes.clear();
    }
    Cell cell(qsizetype row, int column) const;

private:
    struct Stored {
        qint64 payload; // the number, the real's bits, or where the bytes begin
        qint32 size;
        qint32 type;
    };
    int m_columns;
    std::vector<Stored> m_cells;
    std::vector<char> m_bytes;
};

// Reads the columns of one statement row after row. A text the same column held before
// shares that row's string: the files of one folder hold one copy of its path instead of one
// allocation each, in whatever order the rows come. A column whose texts do not repeat (file
// names) is soon read plainly again. One reader serves one thread.
class RowReader {
public:
    QVariant columnValue(sqlite3_stmt* stmt, int column, ColumnKind kind);
    QVariant value(const Cell& cell, int column, ColumnKind kind);

private:
    struct Texts {
        qsizetype rows = 0;
        bool sharing = true;
        QHash<QByteArray, QString> seen;
        // The row before's, compared first: a folder's files mostly come one after another.
        QByteArray lastBytes;
        QString last;
    };
    std::vector<Texts> m_columns;
};

} // namespace corvex
