// The shooting-date stamp laid over the visible part of the slot's picture, drawn as the
// printed page draws it (screen mode), sized for the slot's page. Clicks go through it to the
// picture beneath.
#pragma once

#include <QDateTime>
#include <QSizeF>
#include <QWidget>

class PreviewDateView : public QWidget {
public:
    explicit PreviewDateView(QWidget* parent = nullptr);

    QDateTime imageDate() const { return m_imageDate; }
    // Redraws when the date changes.
    void setImageDate(const QDateTime& date);
    // Its longer edge sets the stamp's size.
    QSizeF baseSize() const { return m_baseSize; }
    void setBaseSize(const QSizeF& size) { m_baseSize = size; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QDateTime m_imageDate;
    QSizeF m_baseSize;
};
