/*
 * Keeps the list of past proposals as XML and counts how often the same proposal was made. Loading
 * reads the file and hands its bytes to the deserializer; saving sorts a copy, serializes it and
 * replaces the file in one step. The update function changes only the list in memory, so a caller
 * has to load first and save afterwards. No state is held between calls: the list passed in
 * carries everything.
 */
#include "addons/presentation/ProposalHistory.h"

#include "addons/presentation/ScenarioDefine.h"
#include "platform/core/SecureFile.h"
#include "platform/xml/XmlDocument.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamWriter>

#include <algorithm>

namespace {

// The sign follows QString::compare, which is case-sensitive here and compares text, not numbers:
// "10" sorts before "9".
int compareOptional(const std::optional<QString>& a, const std::optional<QString>& b)
{
    // A missing value compares equal to anything.
    if (!a || !b)
        return 0;
    return QString::compare(*a, *b);
}

} // namespace

bool ProposalHistory::isEqualProposalContents(const ProposalHistory& other) const
{
    // The count is left out on purpose of this test: records that differ only in proposalNumber
    // are the same proposal, which is what updateProposalHistory relies on to find the earlier
    // one.
    return scenarioId == other.scenarioId && personId == other.personId && eventMasterId == other.eventMasterId
        && eventId == other.eventId && conditionId == other.conditionId && proposalPeriod == other.proposalPeriod;
}

bool ProposalHistory::compareHistoryContents(const ProposalHistory& a, const ProposalHistory& b)
{
    if (const int c = compareOptional(a.scenarioId, b.scenarioId))
        return c < 0;
    // Compared as unsigned numbers, so condition 9 comes before 10, unlike the text fields.
    if (a.conditionId != b.conditionId)
        return a.conditionId < b.conditionId;
    // The order of these member pointers is the sort precedence; rearranging them changes the
    // order of records in the saved file.
    for (const auto member : {&ProposalHistory::proposalPeriod, &ProposalHistory::personId,
                              &ProposalHistory::eventMasterId, &ProposalHistory::eventId}) {
        if (const int c = compareOptional(a.*member, b.*member))
            return c < 0;
    }
    return false;
}

QByteArray ProposalHistorySettingMain::serializeProposalHistory(const QList<ProposalHistory>& records)
{
    QByteArray data;
    QXmlStreamWriter xml(&data);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartElement(QStringLiteral("ArrayOfProposalHistory"));
    for (const ProposalHistory& r : records) {
        xml.writeStartElement(QStringLiteral("ProposalHistory"));
        // A missing optional writes no element, and reading the file back then leaves the field
        // missing too. Writing an empty element instead would turn "missing" into "present", and
        // isEqualProposalContents tells those two apart.
        if (r.scenarioId)
            xml.writeTextElement(QStringLiteral("ScenarioId"), *r.scenarioId);
        xml.writeTextElement(QStringLiteral("ConditionId"), QString::number(r.conditionId));
        if (r.personId)
            xml.writeTextElement(QStringLiteral("PersonId"), *r.personId);
        if (r.eventMasterId)
            xml.writeTextElement(QStringLiteral("EventMasterId"), *r.eventMasterId);
        if (r.eventId)
            xml.writeTextElement(QStringLiteral("EventId"), *r.eventId);
        if (r.proposalPeriod)
            xml.writeTextElement(QStringLiteral("ProposalPeriod"), *r.proposalPeriod);
        xml.writeTextElement(QStringLiteral("ProposalNumber"), QString::number(r.proposalNumber));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    // The writer's own start-document call is not used, so the declaration is put in front by hand
    // below. Trimming first makes the output end in exactly one newline.
    xml.writeEndDocument();
    // The declaration carries a version and no encoding.
    return QByteArray("<?xml version=\"1.0\"?>\n") + data.trimmed() + '\n';
}

bool ProposalHistorySettingMain::deserializeProposalHistory(const QByteArray& data, QList<ProposalHistory>* records)
{
    // Cleared before parsing, so a failure cannot leave the caller with records from an earlier
    // load.
    records->clear();
    const auto document = platform::XmlDocument::fromData(data);
    if (!document || !document->root())
        return false;
    for (const platform::XmlElement& element : document->root().children(QStringLiteral("ProposalHistory"))) {
        // An element absent from the XML leaves its default: no value for the optional fields, 0
        // for the two numbers. Unknown element names are ignored.
        ProposalHistory r;
        for (const platform::XmlElement& child : element.children()) {
            const QString name = child.name();
            const QString text = child.text();
            if (name == u"ScenarioId")
                r.scenarioId = text;
            else if (name == u"ConditionId")
                r.conditionId = unsigned(std::max(0, ScenarioDefine::codeValue(text)));
            else if (name == u"PersonId")
                r.personId = text;
            else if (name == u"EventMasterId")
                r.eventMasterId = text;
            else if (name == u"EventId")
                r.eventId = text;
            else if (name == u"ProposalPeriod")
                r.proposalPeriod = text;
            else if (name == u"ProposalNumber")
                r.proposalNumber = unsigned(std::max(0, ScenarioDefine::codeValue(text)));
        }
        records->append(r);
    }
    return true;
}

quint32 ProposalHistorySettingMain::loadProposalHistorySettings(const QString& path, QList<ProposalHistory>* records)
{
    records->clear();
    // A missing file counts as an empty history, not as an error, which keeps it apart from a file
    // that exists but fails to open or parse.
    if (!QFileInfo::exists(path))
        return 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return kUnreadable;
    return deserializeProposalHistory(file.readAll(), records) ? 0 : kUnreadable;
}

bool ProposalHistorySettingMain::saveProposalHistorySettings(QList<ProposalHistory> records, const QString& path)
{
    if (records.isEmpty())
        return true;
    // The list was taken by value, so sorting does not reorder the caller's records.
    std::stable_sort(records.begin(), records.end(), &ProposalHistory::compareHistoryContents);
    return platform::SecureFile::writeAtomically(path, serializeProposalHistory(records));
}

void ProposalHistorySettingMain::updateProposalHistory(QList<ProposalHistory>* records, ProposalHistory proposal)
{
    // The count passed in by the caller is ignored. A proposal without a matching record starts at
    // 1, while one whose record stands at 2 is stored with 3. A new period key, such as "2024-06"
    // after "2024-05", makes no match and so starts at 1 again.
    proposal.proposalNumber = 1;
    for (qsizetype i = 0; i < records->size(); ++i) {
        if (records->at(i).isEqualProposalContents(proposal)) {
            proposal.proposalNumber = records->at(i).proposalNumber + 1;
            // Removing inside the loop is fine only because the loop ends right after; the index
            // is not used again.
            records->removeAt(i);
            break;
        }
    }
    records->append(proposal);
}
