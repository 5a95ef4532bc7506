// The layout information file "layoutinfo.xml": the persons of a work in three groups and
// the time scales of the time slices the design names, rebuilt from the source information
// whenever photographs come and go, with the user's group choices kept.
#include "templates/utility/TemplateUtility.h"

#include "templates/utility/TemplateXML.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using platform::NSXMLDocument;
using platform::NSXMLElement;

namespace {

QString workFile(const QString& project, const char* name)
{
    return QDir(project).filePath(QStringLiteral("work/") + QLatin1String(name));
}

std::vector<NSXMLElement*> childrenNamed(const NSXMLElement* parent, const char* name)
{
    // A null parent gives an empty list, so nested loops simply do nothing where a document has no
    // root.
    return parent ? parent->elementsForName(QLatin1String(name)) : std::vector<NSXMLElement*>();
}

// personGroupList / personGroup / personEntry under the root: entry id to group id, the last
// listing of a person winning.
void readGroups(const NSXMLDocument& doc, TemplateUtility::PersonGroupMap* map, bool onlyKnown)
{
    for (NSXMLElement* list : childrenNamed(doc.rootElement(), "personGroupList"))
        for (NSXMLElement* group : childrenNamed(list, "personGroup"))
            for (NSXMLElement* entry : childrenNamed(group, "personEntry")) {
                const QString id = entry->attribute(QStringLiteral("id"));
                // With onlyKnown the map's keys decide who is taken: a person listed in the file
                // but absent from the map is passed over, so someone no longer in the source
                // information does not return. Without it each listed person is added.
                if (!onlyKnown || map->contains(id))
                    map->insert(id, group->attribute(QStringLiteral("id")));
            }
}

// The time-scale list of an existing layout information file, so that a rebuild of the
// person groups does not lose the calendar's time scales.
std::unique_ptr<NSXMLElement> keptTimeScales(const QString& path)
{
    if (!QFileInfo::exists(path))
        return nullptr;
    auto old = TemplateXML::read(path);
    if (!old || !old->rootElement())
        return nullptr;
    NSXMLElement* list = old->rootElement()->firstChildElement(QStringLiteral("timescaleList"));
    // The copy is needed because the list belongs to the old document, which is destroyed on
    // return.
    return list ? list->plainCopy() : nullptr;
}

} // namespace

// Writes the person groups, the time scales, or both. A null or empty argument leaves its section
// out, and with neither the result is a bare layoutInfo root.
std::optional<QString> TemplateUtility::createLayoutInfoXml(const QString& designPath, const TimeInfo* timeInfo,
                                                            const PersonGroupInfo* personGroupInfo)
{
    auto root = std::make_unique<NSXMLElement>(QStringLiteral("layoutInfo"));
    if (personGroupInfo && !personGroupInfo->personInfos().isEmpty()) {
        auto list = std::make_unique<NSXMLElement>(QStringLiteral("personGroupList"));
        // The groups come in the fixed order main, sub, default, whatever the order of the
        // persons. A group without persons gives null and is skipped.
        for (const QString& group : { PersonGroupInfo::kMainGroup, PersonGroupInfo::kSubGroup, PersonGroupInfo::kDefaultGroup })
            if (auto e = createPersonGroupInfo(group, *personGroupInfo))
                list->addChild(std::move(e));
        root->addChild(std::move(list));
    }
    if (timeInfo && !timeInfo->timescaleIds().isEmpty()) {
        // Time scales are chosen by the names in the design, so without the design there is no
        // result at all, not even the person groups already built.
        if (designPath.isEmpty() || !QFileInfo::exists(designPath))
            return std::nullopt;
        const auto names = getTimeSliceNameList(designPath);
        if (names && !names->isEmpty()) {
            auto list = std::make_unique<NSXMLElement>(QStringLiteral("timescaleList"));
            for (const QString& name : *names)
                list->addChild(createTimeScaleInfo(name, *timeInfo));
            root->addChild(std::move(list));
        }
    }
    TemplateXML::declareSideFileNamespaces(root.get());
    return TemplateXML::documentWithRoot(std::move(root))->xmlString();
}

QString TemplateUtility::createLayoutInfoXml(const PersonGroupInfo& personGroupInfo)
{
    // With no time info the only path to a missing value is not taken, so value_or merely unwraps
    // the text.
    return createLayoutInfoXml(QString(), nullptr, &personGroupInfo).value_or(QString());
}

bool TemplateUtility::createLayoutInfo(const PersonGroupMap& personGroups, const QString& layoutInfoFilePath)
{
    // Persons in the order of their identifiers: the map has none of its own.
    QList<quint32> ids;
    for (auto it = personGroups.cbegin(); it != personGroups.cend(); ++it) {
        bool ok = false;
        // Keys that are not unsigned 32-bit numbers, such as "-1" or "abc", are dropped here and
        // do not reach the file.
        const quint32 id = it.key().toUInt(&ok);
        if (ok)
            ids.append(id);
    }
    // Sorted as numbers, so 9 comes before 10, which a sort of the key texts would reverse.
    std::sort(ids.begin(), ids.end());
    PersonGroupInfo groups;
    for (quint32 id : ids) {
        // The key is rebuilt from the number, so the lookup finds keys in plain decimal form. A
        // person whose group is none of the three is left out.
        const QString group = personGroups.value(QString::number(id));
        if (group == PersonGroupInfo::kMainGroup)
            groups.addMainPerson(id);
        else if (group == PersonGroupInfo::kSubGroup)
            groups.addSubPerson(id);
        else if (group == PersonGroupInfo::kDefaultGroup)
            groups.addOtherPerson(id);
    }
    // The text is parsed back into a document so that the kept time scales can be added below its
    // root.
    auto doc = TemplateXML::parse(createLayoutInfoXml(groups));
    if (!doc || !doc->rootElement())
        return false;
    // The old scales must be fetched before the write, which replaces the very file they are read
    // from.
    if (auto scales = keptTimeScales(layoutInfoFilePath))
        doc->rootElement()->addChild(std::move(scales));
    return TemplateXML::write(*doc, layoutInfoFilePath);
}

bool TemplateUtility::createLayoutInfo(const QString& projectFolderPath)
{
    const QString srcInfo = workFile(projectFolderPath, "srcinfo.xml");
    if (projectFolderPath.isEmpty() || !QFileInfo::exists(srcInfo))
        return false;
    PersonGroupMap groups;
    // Sets who is listed, each with a group worked out from the faces; the old file may only
    // change groups after that. If the source has persons 3 and 5 and the old file lists 3 as sub
    // and 8 as main, the result has 3 as sub, 5 as worked out and no 8.
    getPersonsAtSrcInfo(srcInfo, &groups);
    const QString layoutInfo = workFile(projectFolderPath, "layoutinfo.xml");
    if (QFileInfo::exists(layoutInfo))
        if (auto old = TemplateXML::read(layoutInfo))
            readGroups(*old, &groups, true);
    return createLayoutInfo(groups, layoutInfo);
}

bool TemplateUtility::updateLayoutInfo(const QHash<qint64, QString>& personGroups, const QString& projectFolderPath)
{
    if (personGroups.isEmpty() || projectFolderPath.isEmpty())
        return false;
    const QString layoutInfo = workFile(projectFolderPath, "layoutinfo.xml");
    PersonGroupMap groups;
    // The present groups are the starting point, so persons the caller does not mention keep
    // theirs. If there is no file yet, the given persons are the only ones.
    if (QFileInfo::exists(layoutInfo))
        getPersonGroupAtLayoutInfo(layoutInfo, &groups);
    // The new choices are inserted last and so win over those from the file.
    for (auto it = personGroups.cbegin(); it != personGroups.cend(); ++it)
        groups.insert(QString::number(it.key()), it.value());
    return createLayoutInfo(groups, layoutInfo);
}

void TemplateUtility::getPersonsAtSrcInfo(const QString& srcInfoPath, PersonGroupMap* personInfo)
{
    if (!personInfo)
        return;
    // The map is emptied before reading, so a file that cannot be read leaves no old persons
    // behind.
    personInfo->clear();
    auto doc = TemplateXML::read(srcInfoPath);
    if (!doc)
        return;
    qint64 total = 0;
    QHash<QString, qint64> counts;
    QStringList order;
    bool anyMarked = false;
    for (NSXMLElement* info : childrenNamed(doc->rootElement(), "info"))
        for (NSXMLElement* face : childrenNamed(info, "face"))
            for (NSXMLElement* person : childrenNamed(face, "person")) {
                // Counts each person element, repeats included: the total is the base of the
                // shares worked out below.
                ++total;
                const QString id = person->attribute(QStringLiteral("id"));
                if (counts.contains(id)) {
                    // A repeat raises only the count. State and first group come from the person's
                    // first occurrence, so a later element with another state changes nothing.
                    ++counts[id];
                    continue;
                }
                counts.insert(id, 1);
                order.append(id);
                const bool marked = person->attribute(QStringLiteral("state")) == QLatin1String("2");
                anyMarked = anyMarked || marked;
                personInfo->insert(id, marked ? PersonGroupInfo::kMainGroup : PersonGroupInfo::kDefaultGroup);
            }
    // One person marked by state is enough to switch off the rule by share. With no persons there
    // is nothing to share out.
    if (anyMarked || total == 0)
        return;
    // A share of at least 3 in 10, compared exactly: 3 of 10 faces is a main person.
    for (const QString& id : order)
        if (counts.value(id) * 10 >= total * 3)
            personInfo->insert(id, PersonGroupInfo::kMainGroup);
}

void TemplateUtility::getPersonGroupAtLayoutInfo(const QString& layoutInfoPath, PersonGroupMap* personInfo)
{
    if (!personInfo)
        return;
    // Emptied first, so an unreadable file results in an empty map and not in the caller's old
    // content.
    personInfo->clear();
    if (auto doc = TemplateXML::read(layoutInfoPath))
        readGroups(*doc, personInfo, false);
}

// Lists the persons seen on the given images, one record each, with their group from the layout
// information. False only for missing arguments or a missing source file; a source without
// matching faces still gives true and an empty list. personInfos may be null.
bool TemplateUtility::getPersonList(const QStringList& imagePaths, const QString& projectFolderPath,
                                    QList<QVariantMap>* personInfos)
{
    const QString srcInfo = workFile(projectFolderPath, "srcinfo.xml");
    if (imagePaths.isEmpty() || projectFolderPath.isEmpty() || !QFileInfo::exists(srcInfo))
        return false;
    QSet<QString> names;
    for (const QString& p : imagePaths)
        names.insert(TemplateXML::lastPathComponent(p));
    struct Face {
        qint64 faceId = 0;
        // Optional values keep a missing attribute apart from a real 0, so the record can leave
        // the field out.
        std::optional<qint64> personId, personState;
        QString personName, thumbPath;
        bool hasName = false, hasThumb = false;
    };
    std::vector<Face> faces;
    if (auto doc = TemplateXML::read(srcInfo)) {
        for (NSXMLElement* info : childrenNamed(doc->rootElement(), "info")) {
            for (NSXMLElement* child : info->childElements()) {
                if (child->name() == QLatin1String("originalPath")) {
                    // A path that is not asked for ends the work on this info element. The faces
                    // are filtered only because originalPath stands before them; those of an info
                    // element without originalPath are all taken.
                    if (!names.contains(TemplateXML::lastPathComponent(child->stringValue())))
                        break;
                    continue;
                }
                if (child->name() != QLatin1String("face"))
                    continue;
                Face f;
                f.faceId = child->attribute(QStringLiteral("id")).toLongLong();
                if (NSXMLElement* person = child->firstChildElement(QStringLiteral("person"))) {
                    if (person->hasAttribute(QStringLiteral("id")))
                        f.personId = person->attribute(QStringLiteral("id")).toLongLong();
                    if (person->hasAttribute(QStringLiteral("state")))
                        f.personState = person->attribute(QStringLiteral("state")).toLongLong();
                    if (NSXMLElement* name = person->firstChildElement(QStringLiteral("name"))) {
                        f.personName = name->stringValue();
                        f.hasName = true;
                    }
                }
                if (NSXMLElement* thumb = child->firstChildElement(QStringLiteral("faceThumbPath"))) {
                    f.thumbPath = thumb->stringValue();
                    f.hasThumb = true;
                }
                faces.push_back(f);
            }
        }
    }
    // Each person's face with the smallest face identifier among the given images.
    std::stable_sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) { return a.faceId < b.faceId; });
    std::vector<Face> persons;
    QSet<qint64> seen;
    for (const Face& f : faces) {
        // Faces without a person id share the key -1, so only the one with the smallest face id
        // remains for all of them.
        const qint64 key = f.personId.value_or(-1);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        persons.push_back(f);
    }
    PersonGroupMap groups;
    const QString layoutInfo = workFile(projectFolderPath, "layoutinfo.xml");
    if (QFileInfo::exists(layoutInfo))
        getPersonGroupAtLayoutInfo(layoutInfo, &groups);
    // The highest state comes first, then the lowest person id, so state 2 with id 9 precedes
    // state 1 with id 4. A missing state or id sorts as 0. Face id and thumbnail path settle what
    // is still equal.
    std::stable_sort(persons.begin(), persons.end(), [](const Face& a, const Face& b) {
        if (a.personState.value_or(0) != b.personState.value_or(0))
            return a.personState.value_or(0) > b.personState.value_or(0);
        if (a.personId.value_or(0) != b.personId.value_or(0))
            return a.personId.value_or(0) < b.personId.value_or(0);
        if (a.faceId != b.faceId)
            return a.faceId < b.faceId;
        return a.thumbPath < b.thumbPath;
    });
    if (personInfos) {
        // Old records are removed, so the list holds only this call's result.
        personInfos->clear();
        for (const Face& f : persons) {
            QVariantMap record;
            if (f.personId)
                record.insert(QStringLiteral("personId"), *f.personId);
            if (f.personState)
                record.insert(QStringLiteral("personState"), *f.personState);
            if (f.hasName)
                record.insert(QStringLiteral("personName"), f.personName);
            if (f.hasThumb)
                record.insert(QStringLiteral("faceThumbPath"), f.thumbPath);
            const QString group = f.personId ? groups.value(QString::number(*f.personId)) : QString();
            // A person the layout information does not list, or a face without a person id, is
            // reported in the default group, so each record has a personGroup.
            record.insert(QStringLiteral("personGroup"), group.isEmpty() ? PersonGroupInfo::kDefaultGroup : group);
            personInfos->append(record);
        }
    }
    return true;
}
