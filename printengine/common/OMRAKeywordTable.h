// The engine's item IDs of the settings a printer names by IPP keyword: media types
// ("photographic-glossy") and paper sources ("rear"). Media IDs are those the print
// plug-in's paper-type table and usage counters use; media the maker's own printers alone
// had (printable discs, fine-art papers, postcards) have no keyword.
#pragma once

#include <QList>
#include <QString>

#include <utility>

struct OMRAKeywordEntry {
    quint32 itemID = 0;
    QString keyword;
    QString name; // English name, used when the printer gives none
};

class OMRAKeywordTable {
public:
    static const OMRAKeywordTable& mediaTypes();
    static const OMRAKeywordTable& paperSources();

    const QList<OMRAKeywordEntry>& entries() const { return m_entries; }
    const OMRAKeywordEntry* forItemID(quint32 itemID) const;
    const OMRAKeywordEntry* forKeyword(const QString& keyword) const;

private:
    explicit OMRAKeywordTable(QList<OMRAKeywordEntry> entries)
        : m_entries(std::move(entries))
    {
    }
    QList<OMRAKeywordEntry> m_entries;
};
