/*
 * Builds the copies box and keeps its number field and two buttons in step with a value held
 * elsewhere, reached through a bound getter and setter. A button click reads the value, writes it
 * one lower or higher and then reloads the field from the getter. Typing takes another path:
 * fieldChanged passes the number to the setter, and fieldEdited reloads the field. Until
 * makeCopiesBox has run there is no field, and the range and button methods do nothing.
 */
#include "printplugin/preview/PreviewItemController.h"

#include "printplugin/base/PrintHelperBundle.h"

#include "common/util/GXNumberFormatter.h"
#include "controls/hud/GXHUDButton.h"
#include "controls/text/GXNumberField.h"

#include <QHBoxLayout>
#include <QWidget>

#include <cmath>

PreviewItemController::PreviewItemController(QObject* parent)
    : QObject(parent)
{
}

PreviewItemController::~PreviewItemController() = default;

QWidget* PreviewItemController::makeCopiesBox(QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("copiesBox"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    m_reduceButton = new GXHUDButton(box);
    m_reduceButton->setObjectName(QStringLiteral("reduceNumCopiesButton"));
    m_reduceButton->setPartsImage(PrintHelperBundle::partsImage(QStringLiteral("PlusMinusSpinBox_MinusButton")));
    m_reduceButton->setFixedSize(20, 20);
    m_reduceButton->setToolTip(PrintHelperBundle::localizedString(QStringLiteral("ToolTipPrintReduceCopies")));
    m_increaseButton = new GXHUDButton(box);
    m_increaseButton->setObjectName(QStringLiteral("increaseNumCopiesButton"));
    m_increaseButton->setPartsImage(PrintHelperBundle::partsImage(QStringLiteral("PlusMinusSpinBox_PlusButton")));
    m_increaseButton->setFixedSize(20, 20);
    m_increaseButton->setToolTip(PrintHelperBundle::localizedString(QStringLiteral("ToolTipPrintIncreaseCopies")));
    m_numCopiesText = new GXNumberField(box);
    m_numCopiesText->setObjectName(QStringLiteral("numCopiesText"));
    m_numCopiesText->setFixedSize(32, 20);
    m_numCopiesText->setAccessibleName(PrintHelperBundle::localizedString(QStringLiteral("PrintOrderCopiesName")));
    m_numCopiesText->setAlignment(Qt::AlignCenter);
    m_numCopiesText->setStyleSheet(QStringLiteral("color: #101010; background: white;"));
    m_formatter = new GXNumberFormatter(m_numCopiesText);
    m_formatter->setAcceptsDecimal(false);
    m_formatter->setAcceptsMinus(false);
    m_numCopiesText->setFormatter(m_formatter);
    m_numCopiesText->setDelegate(this);
    // Must come after both buttons and the formatter are made: it uses the formatter and updates
    // the buttons, testing only the field for null.
    setCopiesRange(1, 99);
    row->addWidget(m_reduceButton);
    row->addWidget(m_numCopiesText);
    row->addWidget(m_increaseButton);
    connect(m_reduceButton, &QAbstractButton::clicked, this, [this] { reduceButtonAction(); });
    connect(m_increaseButton, &QAbstractButton::clicked, this, [this] { increaseButtonAction(); });
    setEnabledNumCopiesButton();
    return box;
}

void PreviewItemController::setCopiesRange(int minimum, int maximum)
{
    if (!m_numCopiesText)
        return;
    m_numCopiesText->setMinValue(minimum);
    m_numCopiesText->setMaxValue(maximum);
    // Limits typing to the digits of the maximum: 99 allows two characters, 100 three.
    m_formatter->setMaxLength(int(QString::number(maximum).size()));
    setEnabledNumCopiesButton();
}

void PreviewItemController::bindCopies(std::function<int()> getter, std::function<void(int)> setter)
{
    m_getter = std::move(getter);
    m_setter = std::move(setter);
    refreshCopies();
}

// With no getter, copiesValue falls back to the number left in the field.
void PreviewItemController::unbindCopies()
{
    m_getter = {};
    m_setter = {};
}

void PreviewItemController::refreshCopies()
{
    if (m_numCopiesText && m_getter)
        m_numCopiesText->setText(QString::number(m_getter()));
    setEnabledNumCopiesButton();
}

int PreviewItemController::copiesValue() const
{
    if (m_getter)
        return m_getter();
    return m_numCopiesText ? int(m_numCopiesText->doubleValue()) : 0;
}

void PreviewItemController::write(int value)
{
    if (m_setter)
        m_setter(value);
    // Reads the value back instead of showing the one passed in, so the field shows what the
    // setter really stored.
    refreshCopies();
}

void PreviewItemController::reduceButtonAction()
{
    // With a minimum of 1, a value of 2 is written as 1, after which the button is disabled
    // because 1 is not above the minimum.
    if (m_numCopiesText && copiesValue() > m_numCopiesText->minValue())
        write(copiesValue() - 1);
    setEnabledNumCopiesButton();
}

void PreviewItemController::increaseButtonAction()
{
    if (m_numCopiesText && copiesValue() < m_numCopiesText->maxValue())
        write(copiesValue() + 1);
    setEnabledNumCopiesButton();
}

void PreviewItemController::setEnabledNumCopiesButton()
{
    if (!m_numCopiesText)
        return;
    const int value = copiesValue();
    m_reduceButton->setEnabled(value > m_numCopiesText->minValue());
    m_increaseButton->setEnabled(value < m_numCopiesText->maxValue());
}

// Leaves the field's text alone, so it is not rewritten under the user's typing. Text that gives
// no number, such as an emptied field, leaves the bound value as it was.
void PreviewItemController::fieldChanged(GXNumberField*, std::optional<double> formattedValue)
{
    if (formattedValue && m_setter)
        m_setter(int(std::lround(*formattedValue)));
    setEnabledNumCopiesButton();
}

void PreviewItemController::fieldEdited(GXNumberField*, std::optional<double> formattedValue)
{
    (void)formattedValue;
    // The passed value is not needed: a number has already gone through fieldChanged, and the
    // reload replaces text that gave none with the bound value.
    refreshCopies();
}
