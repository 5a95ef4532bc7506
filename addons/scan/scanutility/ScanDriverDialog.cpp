/*
 * Builds a form from the options a scanner session reports and writes the edited values back to
 * that session. The constructor stores a copy of each option it shows together with the widget
 * editorFor makes for it; accept later walks those pairs in the order shown and reads the widgets
 * through valueOf. The session is held by reference, so it must outlive the dialog. The edited
 * values reach the device only in accept, so Cancel sends nothing.
 */
#include "addons/scan/scanutility/ScanDriverDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

using platform::ScannerOption;

ScanDriverDialog::ScanDriverDialog(platform::ScannerSession& session, QWidget* parent)
    : QDialog(parent)
    , m_session(session)
{
    setWindowTitle(tr("Scanner Settings — %1").arg(session.deviceName()));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    QFormLayout* form = nullptr;
    // The lambda changes form by reference, so the addRow calls that follow land in the newest
    // group box.
    const auto newGroup = [&](const QString& title) {
        auto* box = new QGroupBox(title.isEmpty() ? tr("Options") : title);
        form = new QFormLayout(box);
        column->addWidget(box);
    };
    for (const ScannerOption& option : session.options()) {
        if (option.type == ScannerOption::Group) {
            newGroup(option.title);
            continue;
        }
        // An editor handles a single value, which rules out options that are not scalar, and
        // buttons, which carry no value at all.
        if (!option.active || !option.settable || !option.scalar || option.type == ScannerOption::Button)
            continue;
        // Options listed before the first group header arrive while form is still null and get a
        // box with the default title.
        if (!form)
            newGroup({});
        QWidget* widget = editorFor(option);
        widget->setToolTip(option.description);
        // A screen reader reads the option's name, not just "check box" or "spin box".
        widget->setAccessibleName(option.title);
        form->addRow(option.title + QLatin1Char(':'), widget);
        m_editors.append({ option, widget });
    }
    column->addStretch();
    auto* scroll = new QScrollArea;
    // The scroll area takes ownership of content, and the layout below makes the scroll area a
    // child of the dialog, so these parentless widgets are freed with it.
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Scan"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
    layout->addWidget(buttons);
    resize(520, 560);
}

// The order of the tests matters: a choice list wins over the numeric types, so an Int limited to
// a list gets a combo box and not a spin box. Whatever no branch claims, such as a free string,
// gets a line edit. A new widget class here needs a matching branch in valueOf.
QWidget* ScanDriverDialog::editorFor(const ScannerOption& option)
{
    if (option.type == ScannerOption::Bool) {
        auto* box = new QCheckBox;
        box->setChecked(option.value.toBool());
        return box;
    }
    if (option.constraint == ScannerOption::List) {
        auto* combo = new QComboBox;
        for (const QVariant& choice : option.choices) {
            // The label is only for reading. The item data keeps the choice as the backend gave
            // it, and that is what valueOf returns.
            combo->addItem(option.type == ScannerOption::String ? choice.toString() : QString::number(choice.toDouble()),
                           choice);
            // qFuzzyCompare is relative and fails near zero, so 1 is added to both sides: 0
            // against 1e-14 becomes 1 against 1.00000000000001 and matches.
            if (choice == option.value || (option.type != ScannerOption::String
                                           && qFuzzyCompare(choice.toDouble() + 1, option.value.toDouble() + 1)))
                combo->setCurrentIndex(combo->count() - 1);
        }
        return combo;
    }
    if (option.type == ScannerOption::Int) {
        auto* spin = new QSpinBox;
        const bool ranged = option.constraint == ScannerOption::Range;
        // The range has to be set before the value: a new spin box covers 0 to 99 and would cut
        // 300 down to 99.
        spin->setRange(ranged ? int(option.minimum) : std::numeric_limits<int>::min(),
                       ranged ? int(option.maximum) : std::numeric_limits<int>::max());
        if (ranged && option.quantum >= 1)
            spin->setSingleStep(int(option.quantum));
        spin->setValue(option.value.toInt());
        return spin;
    }
    if (option.type == ScannerOption::Fixed) {
        auto* spin = new QDoubleSpinBox;
        // Range and value are rounded to the decimals in force, so these come first. The limits
        // used without a range lie within SANE's 16.16 fixed-point type.
        spin->setDecimals(2);
        const bool ranged = option.constraint == ScannerOption::Range;
        spin->setRange(ranged ? option.minimum : -32768.0, ranged ? option.maximum : 32767.0);
        if (ranged && option.quantum > 0)
            spin->setSingleStep(option.quantum);
        spin->setValue(option.value.toDouble());
        return spin;
    }
    auto* line = new QLineEdit(option.value.toString());
    return line;
}

QVariant ScanDriverDialog::valueOf(const Editor& editor) const
{
    if (auto* box = qobject_cast<QCheckBox*>(editor.widget))
        return box->isChecked();
    if (auto* combo = qobject_cast<QComboBox*>(editor.widget))
        return combo->currentData();
    if (auto* spin = qobject_cast<QSpinBox*>(editor.widget))
        return spin->value();
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor.widget))
        return spin->value();
    if (auto* line = qobject_cast<QLineEdit*>(editor.widget))
        return line->text();
    return {};
}

// Stops at the first option the device refuses. Those set before it stay set, and the next attempt
// skips them as long as the device still reports the same value.
void ScanDriverDialog::accept()
{
    for (const Editor& editor : m_editors) {
        const QVariant value = valueOf(editor);
        const ScannerOption now = m_session.option(editor.option.name);
        // Setting one option can switch others off (a mode without a depth, say).
        if (!now.active || !now.settable || value == now.value)
            continue;
        QString error;
        if (!m_session.setOption(editor.option.name, value, &error)) {
            QMessageBox::warning(this, windowTitle(), error);
            return;
        }
    }
    QDialog::accept();
}
