/*
 * Turns an alert id or a ready text into a localized message box and gives back the button
 * pressed. The numbered alerts come from one constant table, while the information and merge boxes
 * build their text here. Every box first looks at the shared responder: when one is set, it gets
 * the id and the final text and its answer is returned in place of a real box.
 */
#include "addons/person/support/PersonViewAlert.h"

#include "addons/person/support/PersonBundle.h"

#include "common/ui/MessageUtility.h"

namespace {

// Alert id n is the entry at index n - 1, so the order is part of the interface: alert 7 is the
// entry of Person_00087. A new alert goes at the end; inserting one earlier would renumber those
// after it. A null alternate button means a box with one button.
constexpr PersonViewAlert::Row kRows[] = {
    {"Person_00081", "Person_00093", nullptr, MessageUtility::kIconCritical},
    {"Person_00082", "Person_00093", nullptr, MessageUtility::kIconCritical},
    {"Person_00083", "Person_00093", nullptr, MessageUtility::kIconCritical},
    {"Person_00084", "Person_00093", nullptr, MessageUtility::kIconCritical},
    {"Person_00085", "Person_00093", nullptr, MessageUtility::kIconCritical},
    {"Person_00086", "Person_00093", nullptr, MessageUtility::kIconCritical},
    {"Person_00087", "Person_00093", nullptr, MessageUtility::kIconCritical},
    {"Person_00088", "Person_00093", nullptr, MessageUtility::kIconInformational},
    {"Person_00089", "Person_00095", "Person_00096", MessageUtility::kIconInformational},
};

// Returns a reference to one function-local object, so what the setter stores is what the dialogs
// later read. Until something is set it is empty and tests as false.
std::function<int(int, const QString&)>& responder()
{
    static std::function<int(int, const QString&)> answer;
    return answer;
}

} // namespace

void PersonViewAlert::setResponderForTesting(std::function<int(int alertId, const QString& message)> answer)
{
    responder() = std::move(answer);
}

bool PersonViewAlert::rowOf(int alertId, Row* row)
{
    // The upper bound follows the table's size, so an added entry is reachable without a change
    // here.
    if (alertId < 1 || alertId > int(std::size(kRows)))
        return false;
    // A null `row` is allowed, for callers that only ask whether the id exists.
    if (row)
        *row = kRows[alertId - 1];
    return true;
}

int PersonViewAlert::showAlertDialog(int alertId, QWidget* parentWindow)
{
    Row row {};
    if (!rowOf(alertId, &row))
        return kUnknown;
    // Reached only with a valid id: an unknown one has already answered kUnknown, and the
    // responder never hears of it.
    if (responder())
        return responder()(alertId, PersonBundle::localizedString(row.message));
    return MessageUtility::showMessage(PersonBundle::localizedString(row.message),
                                       PersonBundle::localizedString(row.defaultButton),
                                       row.alternateButton ? PersonBundle::localizedString(row.alternateButton) : QString(),
                                       QString(), row.iconType, parentWindow);
}

int PersonViewAlert::showInformationDialog(int kind, const QString& value, QWidget* parentWindow)
{
    if (kind != 1)
        return kUnknown;
    // The name is an argument of the text, never a format of its own.
    return showInformationDialogWithString(PersonBundle::localizedString("Person_00109").arg(value), parentWindow);
}

int PersonViewAlert::showInformationDialogWithString(const QString& message, QWidget* parentWindow)
{
    if (responder())
        return responder()(0, message);
    return MessageUtility::showMessage(message, PersonBundle::localizedString("Person_00093"), QString(), QString(),
                                       MessageUtility::kIconInformational, parentWindow);
}

int PersonViewAlert::askToMergeInto(const QString& name, const QString& into, QWidget* parentWindow)
{
    // Both names go in with one call, which replaces the two places in a single pass. With chained
    // calls, a person named "%2" would have that text replaced by the second name.
    const QString message = PersonBundle::localizedString("Person_MergeQuestion").arg(name, into);
    if (responder())
        return responder()(kMergeQuestion, message);
    return MessageUtility::askWithSafeReturn(message, PersonBundle::localizedString("Person_MergeButton"),
                                             PersonBundle::localizedString("Person_00096"),
                                             MessageUtility::kIconInformational, parentWindow);
}
