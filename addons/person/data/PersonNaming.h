// Naming faces from a name field, as the unregistered, ignored and registered screens do it:
// the name picked from the completion list (a registered person) takes the faces; a typed
// name that is a registered person's takes them the same way (personChosen), any other typed
// name makes a new registered person of them. Names reach the catalog as they are typed,
// trimmed; nothing is written for a name of blanks. A registered person renamed (in the tree,
// in the profile dialog) to another's name is asked about first (resolveNameClash).
#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class QWidget;
class SurveyWrapper;

class PersonNaming {
public:
    PersonNaming() = delete;

    enum class Result { Nothing, Written, Refused };

    // The faces go to `pickedPersonId` when it is given, else to a new person named `text`.
    static Result nameFaces(const QList<qint64>& faceIds, const QString& text, std::optional<qint64> pickedPersonId,
                            qint32 maxLength, const std::shared_ptr<SurveyWrapper>& survey);
    // The cluster's faces join the picked person (a merge), or the cluster itself is named.
    static Result namePerson(qint64 personId, const QString& text, std::optional<qint64> pickedPersonId,
                             qint32 maxLength, const std::shared_ptr<SurveyWrapper>& survey);
    // The trimmed name; empty when nothing is left or it is longer than the limit (0: none).
    static QString checkedName(const QString& text, qint32 maxLength);
    // The registered person a committed field means: the one picked from the list, else the one
    // whose name the typed text is (letter case aside; the earliest when several share it),
    // never `except`, the person being named. None: the text is a new name.
    static std::optional<qint64> personChosen(const QString& text, std::optional<qint64> pickedPersonId,
                                              qint32 maxLength, qint64 except = -1);
    // Before registered person `personId` takes `name` (trimmed): when another registered
    // person has it (letter case aside), the user is asked whether to merge into that one, so
    // that two people never share a name unasked. Proceed: nobody else has the name; Merged:
    // the person joined the other, whose stored name is `*mergedInto`; Kept: the user kept the
    // old name; Failed: the merge failed, and the user was told.
    enum class Clash { Proceed, Merged, Kept, Failed };
    static Clash resolveNameClash(qint64 personId, const QString& name, QWidget* parentWindow, QString* mergedInto);
    // The name of the person the faces went to: the picked person's stored name, else the
    // checked typed name.
    static QString nameGiven(const QString& text, std::optional<qint64> pickedPersonId, qint32 maxLength);
};
