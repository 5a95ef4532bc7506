// What the proposals made before: one record per distinct proposal with the number of times
// it was made within its period key, kept in ProposalHistory.xml in the add-on's user folder.
#pragma once

#include <QList>
#include <QString>

#include <optional>

struct ProposalHistory {
    std::optional<QString> scenarioId;
    unsigned conditionId = 0;
    std::optional<QString> personId;
    std::optional<QString> eventMasterId;
    std::optional<QString> eventId;
    std::optional<QString> proposalPeriod;
    unsigned proposalNumber = 0;

    // The same proposal: ids, condition and period key alike (a value on one side only differs).
    bool isEqualProposalContents(const ProposalHistory& other) const;
    // The saving order: scenario, condition (as a number), period key, person, master, event.
    static bool compareHistoryContents(const ProposalHistory& a, const ProposalHistory& b);
};

class ProposalHistorySettingMain {
public:
    static constexpr quint32 kUnreadable = 2;

    // 0 with no records when the file does not exist, 0 with the records when it was read,
    // 2 when it exists but cannot be read.
    static quint32 loadProposalHistorySettings(const QString& path, QList<ProposalHistory>* records);
    // Sorts and writes the records atomically; with none the file is left as it is. False when
    // the write failed.
    static bool saveProposalHistorySettings(QList<ProposalHistory> records, const QString& path);
    static QByteArray serializeProposalHistory(const QList<ProposalHistory>& records);
    // Empty and false when the data is no history document.
    static bool deserializeProposalHistory(const QByteArray& data, QList<ProposalHistory>* records);
    // Records the new proposal: the same proposal's record goes and the new one, counted one
    // up from it, is appended.
    static void updateProposalHistory(QList<ProposalHistory>* records, ProposalHistory proposal);
};
