// One item of a preview: the picture it shows (kept in colour, shown in its monochrome look
// while grayscale printing is on) and the copies spin box, whose value is bound to the copies
// of whatever the item shows: the minus and plus buttons and the typed number write through
// the binding, and the field follows it.
#pragma once

#include "controls/text/GXNumberFieldDelegate.h"

#include "common/image/ImageMemory.h"

#include <QImage>
#include <QObject>

#include <functional>
#include <utility>

class GXHUDButton;
class GXNumberField;
class GXNumberFormatter;
class QWidget;

class PreviewItemController : public QObject, public GXNumberFieldDelegate {
    Q_OBJECT
public:
    explicit PreviewItemController(QObject* parent = nullptr);
    ~PreviewItemController() override;

    // The spin box made into `parent`; its range 1 to 99 unless set otherwise.
    QWidget* makeCopiesBox(QWidget* parent);
    void setCopiesRange(int minimum, int maximum);

    void bindCopies(std::function<int()> getter, std::function<void(int)> setter);
    void unbindCopies();
    bool isCopiesBound() const { return bool(m_getter); }
    // Shows the bound value.
    void refreshCopies();
    int copiesValue() const;

    void reduceButtonAction();
    void increaseButtonAction();
    void setEnabledNumCopiesButton();
    void fieldChanged(GXNumberField* field, std::optional<double> formattedValue) override;
    void fieldEdited(GXNumberField* field, std::optional<double> formattedValue) override;

    QImage colorImage() const { return m_colorImage; }
    void setColorImage(const QImage& image) { m_colorImage = image; }
    // The page's picture is let go on a worker: a page drawn at the paper's size is megabytes.
    void freeImage() { imagememory::releaseOnWorker(std::exchange(m_colorImage, QImage())); }

    GXHUDButton* reduceNumCopiesButton() const { return m_reduceButton; }
    GXHUDButton* increaseNumCopiesButton() const { return m_increaseButton; }
    GXNumberField* numCopiesText() const { return m_numCopiesText; }

private:
    void write(int value);

    GXHUDButton* m_reduceButton = nullptr;
    GXHUDButton* m_increaseButton = nullptr;
    GXNumberField* m_numCopiesText = nullptr;
    GXNumberFormatter* m_formatter = nullptr;
    std::function<int()> m_getter;
    std::function<void(int)> m_setter;
    QImage m_colorImage;
};
