// One candidate of a completion field: the picture and name shown in the list and any value
// of the caller's, handed back when the candidate is picked.
#pragma once

#include <QImage>
#include <QString>
#include <QVariant>

class GXComplementItem {
public:
    GXComplementItem() = default;
    GXComplementItem(QString name, QImage image, QVariant object = {})
        : m_image(std::move(image))
        , m_name(std::move(name))
        , m_object(std::move(object))
    {
    }

    QImage image() const { return m_image; }
    void setImage(const QImage& image) { m_image = image; }
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    QVariant object() const { return m_object; }
    void setObject(const QVariant& object) { m_object = object; }

private:
    QImage m_image;
    QString m_name;
    QVariant m_object;
};
