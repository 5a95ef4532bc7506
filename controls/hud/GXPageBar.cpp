/*
 * Lays out four buttons made by the owner around a number field and a total label, and keeps them
 * in step with the owner's position. Control goes in a circle: the field reports an edit to
 * fieldEdited, which emits pageEntered, and the owner moves and calls showPage, which sets
 * buttons, text and limits. The bar keeps no page position of its own.
 */
#include "controls/hud/GXPageBar.h"

#include "common/util/GXNumberFormatter.h"
#include "controls/hud/GXHUDButton.h"
#include "controls/text/GXHUDTextFieldCell.h"
#include "controls/text/GXNumberField.h"

#include <QHBoxLayout>
#include <QLabel>

#include <cmath>

namespace {

// The number of decimal digits of a count; one for none.
int digitsOf(qint32 count)
{
    // Counts divisions by ten: 250 goes to 25, then to 2, which gives 3. Anything below 10 skips
    // the loop and gives 1.
    int digits = 1;
    for (qint32 rest = count; rest >= 10; rest /= 10)
        ++digits;
    return digits;
}

} // namespace

GXPageBar::GXPageBar(QWidget* parent, GXHUDButton* first, GXHUDButton* previous, GXHUDButton* next, GXHUDButton* last)
    : QWidget(parent)
    , m_first(first)
    , m_previous(previous)
    , m_next(next)
    , m_last(last)
{
    m_numField = new GXNumberField(this);
    m_numField->setObjectName(QStringLiteral("numField"));
    m_numField->setCell(std::make_unique<GXHUDTextFieldCell>());
    m_numField->setAlignment(Qt::AlignCenter);
    m_numField->setFixedSize(44, 20);
    m_numFormatter = new GXNumberFormatter(m_numField);
    m_numFormatter->setAcceptsDecimal(false);
    m_numFormatter->setAcceptsMinus(false);
    m_numFormatter->setAcceptsEmpty(false);
    m_numField->setFormatter(m_numFormatter);
    m_numField->setDelegate(this);
    m_totalPageText = new QLabel(this);
    m_totalPageText->setStyleSheet(QStringLiteral("color: rgb(200,200,200);"));
    auto* bar = new QHBoxLayout(this);
    bar->setContentsMargins(8, 0, 8, 0);
    bar->setSpacing(6);
    bar->addStretch(1);
    // The layout makes the bar the parent of the buttons, so they are deleted with it.
    bar->addWidget(m_first, 0, Qt::AlignVCenter);
    bar->addWidget(m_previous, 0, Qt::AlignVCenter);
    bar->addWidget(m_numField, 0, Qt::AlignVCenter);
    bar->addWidget(m_totalPageText, 0, Qt::AlignVCenter);
    bar->addWidget(m_next, 0, Qt::AlignVCenter);
    bar->addWidget(m_last, 0, Qt::AlignVCenter);
    bar->addStretch(1);
}

void GXPageBar::showPage(qint32 index, qint32 count, qint32 number, qint32 total)
{
    // With 3 items, index 0 turns off the two backward buttons and index 2 the two forward ones. A
    // single item is both ends at once, so all four are off.
    m_first->setEnabled(count > 0 && index != 0);
    m_previous->setEnabled(count > 0 && index != 0);
    m_next->setEnabled(count > 0 && index != count - 1);
    m_last->setEnabled(count > 0 && index != count - 1);
    if (number >= 0)
        m_numField->setText(QString::number(number));
    m_totalPageText->setText(QStringLiteral("/ %1").arg(total));
    // The limits follow count, not total: 250 items allow 1 to 250 in 3 digits, and no items leave
    // 0 as both limits.
    m_numField->setMinValue(count > 0 ? 1 : 0);
    m_numField->setMaxValue(count);
    m_numFormatter->setMaxLength(digitsOf(count));
}

void GXPageBar::fieldEdited(GXNumberField* field, std::optional<double> formattedValue)
{
    // An edit that yields no value emits nothing. The field works in doubles, so the value is
    // rounded to a whole page number.
    if (field == m_numField && formattedValue)
        emit pageEntered(qint32(std::lround(*formattedValue)));
}
