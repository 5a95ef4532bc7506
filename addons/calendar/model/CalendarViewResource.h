// The constants the calendar reads from its shipped property list "Resource": limits, the
// thumbnail slider's geometry, the default sorts and event display, and the table from launch
// function keywords to the print add-ons they open. A missing file or key reads as 0 (no
// table); the callers' fallbacks decide what that means.
#pragma once

#include <QString>
#include <QVariantMap>

class CalendarViewResource {
public:
    // Reads the add-on bundle's "Resource.plist".
    CalendarViewResource();
    // Reads the given dictionary (the file's contents).
    explicit CalendarViewResource(const QVariantMap& values);

    qint32 eventNameMaxLength() const { return m_eventNameMaxLength; }
    double thumbnailMinSize() const { return m_thumbnailMinSize; }
    double thumbnailMaxSize() const { return m_thumbnailMaxSize; }
    double thumbnailDefaultSliderPos() const { return m_thumbnailDefaultSliderPos; }
    double zoomOutValue() const { return m_zoomOutValue; }
    double zoomInValue() const { return m_zoomInValue; }
    qint32 sortTypeDefault() const { return m_sortTypeDefault; }
    qint32 sortOrderDefault() const { return m_sortOrderDefault; }
    qint32 showEventDefault() const { return m_showEventDefault; }
    // Launch function keyword -> liaison action type.
    QVariantMap execOptionAndLiaisonType() const { return m_execOptionAndLiaisonType; }
    double sliderMinValue() const { return m_sliderMinValue; }
    double sliderMaxValue() const { return m_sliderMaxValue; }
    double sliderLogicConvertValue() const { return m_sliderLogicConvertValue; }

private:
    void fill(const QVariantMap& values);

    qint32 m_eventNameMaxLength = 0;
    double m_thumbnailMinSize = 0;
    double m_thumbnailMaxSize = 0;
    double m_thumbnailDefaultSliderPos = 0;
    double m_zoomOutValue = 0;
    double m_zoomInValue = 0;
    qint32 m_sortTypeDefault = 0;
    qint32 m_sortOrderDefault = 0;
    qint32 m_showEventDefault = 0;
    QVariantMap m_execOptionAndLiaisonType;
    double m_sliderMinValue = 0;
    double m_sliderMaxValue = 0;
    double m_sliderLogicConvertValue = 0;
};
