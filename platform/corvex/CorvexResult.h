// Result codes of the catalog database engine. Every call answers 0 on success and one of
// these negative codes on failure; -10007 (a call stopped by its wait handle) is the one
// the object layer tells apart from the rest.
#pragma once

namespace corvex {

enum CorvexResult : int {
    kCorvexOK = 0,
    kCorvexError = -10001,           // an engine or file-system failure without a closer code
    kCorvexInvalidArgument = -10002, // unknown table, bad column index, row without a key, value of a kind the column cannot hold
    kCorvexNotOpen = -10003,         // the connection has no open database
    kCorvexMissing = -10004,         // the database file or its folder does not exist or cannot be opened
    kCorvexReadOnly = -10005,        // the database file or its folder may not be written
    kCorvexCorrupt = -10006,         // the file is damaged or is not a database
    kCorvexCancelled = -10007,       // the call's wait handle was set
    kCorvexLocked = -10008,          // another program holds the database
    kCorvexUnknownFormat = -10009,   // a database of another program, or of a newer catalog version
    kCorvexConstraint = -10010,      // a row with that key exists already
    kCorvexFull = -10011,            // the disk is full
};

} // namespace corvex
