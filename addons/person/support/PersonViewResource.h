// The add-on's read-only limits and defaults, read once from the bundle's "Resource.plist":
// the longest person name, the thumbnail sizes of the zoom formula, the zoom steps and the
// slider range. A missing file or key reads as 0.
#pragma once

#include <QVariantMap>

// Holds plain values that are filled in the constructor and change afterwards only through the
// setters. A setter alters this object alone: nothing is written back to the property list, and a
// second object built from the shipped file starts with the file's values again.
class PersonViewResource {
public:
    // Reads the shipped file.
    PersonViewResource();
    // Reads the values from a dictionary of the file's keys.
    explicit PersonViewResource(const QVariantMap& values);

    // No range is checked on reading or setting, here or in the other accessors, so a limit of 0
    // can mean that the entry was absent. Code that divides by one of these values or uses it as a
    // maximum has to allow for that.
    qint32 personNameMaxLength() const { return m_personNameMaxLength; }
    void setPersonNameMaxLength(qint32 v) { m_personNameMaxLength = v; }
    double thumbnailMinSize() const { return m_thumbnailMinSize; }
    void setThumbnailMinSize(double v) { m_thumbnailMinSize = v; }
    double thumbnailMaxSize() const { return m_thumbnailMaxSize; }
    void setThumbnailMaxSize(double v) { m_thumbnailMaxSize = v; }
    double thumbnailDefaultSliderPos() const { return m_thumbnailDefaultSliderPos; }
    void setThumbnailDefaultSliderPos(double v) { m_thumbnailDefaultSliderPos = v; }
    qint32 unregisteredThumbnailDisplayMode() const { return m_unregisteredThumbnailDisplayMode; }
    void setUnregisteredThumbnailDisplayMode(qint32 v) { m_unregisteredThumbnailDisplayMode = v; }
    qint32 registeredThumbnailDisplayMode() const { return m_registeredThumbnailDisplayMode; }
    void setRegisteredThumbnailDisplayMode(qint32 v) { m_registeredThumbnailDisplayMode = v; }
    double zoomOutValue() const { return m_zoomOutValue; }
    void setZoomOutValue(double v) { m_zoomOutValue = v; }
    double zoomInValue() const { return m_zoomInValue; }
    void setZoomInValue(double v) { m_zoomInValue = v; }
    qint32 defaultRelationship() const { return m_defaultRelationship; }
    void setDefaultRelationship(qint32 v) { m_defaultRelationship = v; }
    qint32 sortTypeDefault() const { return m_sortTypeDefault; }
    void setSortTypeDefault(qint32 v) { m_sortTypeDefault = v; }
    qint32 sortOrderDefault() const { return m_sortOrderDefault; }
    void setSortOrderDefault(qint32 v) { m_sortOrderDefault = v; }
    double sliderMinValue() const { return m_sliderMinValue; }
    void setSliderMinValue(double v) { m_sliderMinValue = v; }
    double sliderMaxValue() const { return m_sliderMaxValue; }
    void setSliderMaxValue(double v) { m_sliderMaxValue = v; }
    double sliderLogicConvertValue() const { return m_sliderLogicConvertValue; }
    void setSliderLogicConvertValue(double v) { m_sliderLogicConvertValue = v; }

private:
    // Assigns every field from the map, so nothing set earlier would survive another call. A new
    // field needs its line there as well, or it keeps the initial 0 whatever the file says.
    void read(const QVariantMap& values);

    // The initial zeros agree with what a missing key reads as.
    qint32 m_personNameMaxLength = 0;
    double m_thumbnailMinSize = 0;
    double m_thumbnailMaxSize = 0;
    double m_thumbnailDefaultSliderPos = 0;
    qint32 m_unregisteredThumbnailDisplayMode = 0;
    qint32 m_registeredThumbnailDisplayMode = 0;
    double m_zoomOutValue = 0;
    double m_zoomInValue = 0;
    qint32 m_defaultRelationship = 0;
    qint32 m_sortTypeDefault = 0;
    qint32 m_sortOrderDefault = 0;
    double m_sliderMinValue = 0;
    double m_sliderMaxValue = 0;
    double m_sliderLogicConvertValue = 0;
};
