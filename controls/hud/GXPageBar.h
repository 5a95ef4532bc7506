// The page bar of the PDF screens (the viewer's and PDF Edit's preview): first and previous,
// the page number field, "/ total", next and last, centred in one row. The owner makes the four
// buttons with the pictures and tips of its own bundle and moves through its pages on their
// clicks and on pageEntered(); showPage() tells the bar where it stands. Main thread only.
#pragma once

#include "controls/text/GXNumberFieldDelegate.h"

#include <QWidget>

class GXHUDButton;
class GXNumberField;
class GXNumberFormatter;
class QLabel;

class GXPageBar : public QWidget, public GXNumberFieldDelegate {
    Q_OBJECT
public:
    // The bar takes the buttons as its children, in this order on screen around the field.
    GXPageBar(QWidget* parent, GXHUDButton* first, GXHUDButton* previous, GXHUDButton* next, GXHUDButton* last);

    // Item `index` of `count` is shown, as page `number` of `total`: the buttons that lead
    // elsewhere are enabled (none without items), the field takes 1 to `count` with as many
    // digits; a `number` below 0 leaves the field's text as it is.
    void showPage(qint32 index, qint32 count, qint32 number, qint32 total);

    GXNumberField* numField() const { return m_numField; }
    GXNumberFormatter* numFormatter() const { return m_numFormatter; }
    QLabel* totalPageText() const { return m_totalPageText; }

    void fieldEdited(GXNumberField* field, std::optional<double> formattedValue) override;

signals:
    // The page number typed into the field, once its editing has ended.
    void pageEntered(qint32 number);

private:
    GXHUDButton* m_first;
    GXHUDButton* m_previous;
    GXHUDButton* m_next;
    GXHUDButton* m_last;
    GXNumberField* m_numField = nullptr;
    GXNumberFormatter* m_numFormatter = nullptr;
    QLabel* m_totalPageText = nullptr;
};
