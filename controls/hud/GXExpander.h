// A header row that opens and closes the content view below it (its target view): a
// disclosure control at the left, a title, and the target shown while expanded. With two
// parts-image sets it uses a HUD image button instead of the platform disclosure control.
// While folded, the title lights up under the pointer and a press and release on it expands.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <memory>

class GXExpander;
class GXHUDButton;
class GXPartsImage;
class QToolButton;

class GXExpanderDelegate {
public:
    virtual ~GXExpanderDelegate() = default;
    // After every expand, fold, hide or show.
    virtual void expanderDidExpand(GXExpander* expander) = 0;
};

class GXExpander : public QWidget {
    Q_OBJECT
public:
    explicit GXExpander(QWidget* parent = nullptr);
    ~GXExpander() override;

    // Places the disclosure control and the target view (once the header is built).
    void awakeFromNib();

    QWidget* targetView() const { return m_targetView; }
    void setTargetView(QWidget* view) { m_targetView = view; }
    QLabel* titleText() const { return m_titleText; }
    void setTitleText(QLabel* title);
    GXExpanderDelegate* delegate() const { return m_delegate; }
    void setDelegate(GXExpanderDelegate* delegate) { m_delegate = delegate; }
    bool expand() const { return m_expand; }
    // Expands or folds, through the disclosure controls.
    void setExpand(bool expand);
    // Folds without telling the delegate.
    void closeExpand();
    void setVisible(bool visible) override;

    void expandAction(QObject* sender);
    void setDisclosurePartsImage(std::shared_ptr<GXPartsImage> expandImage, std::shared_ptr<GXPartsImage> foldImage);
    void setDisclosurePartsImage(std::shared_ptr<GXPartsImage> expandImage, std::shared_ptr<GXPartsImage> foldImage,
                                 const QPointF& offset);
    void setExpanderColor(bool on);

    QToolButton* disclosure() const { return m_disclosure; }
    GXHUDButton* imageDisclosure() const { return m_imageDisclosure; }
    bool canExpandFromTextField() const { return m_canExpandFromTextField; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressTargetsHeader(const QPointF& point) const;
    void applyTitleColor(bool highlighted);

    QPointer<QWidget> m_targetView;
    QToolButton* m_disclosure;
    GXExpanderDelegate* m_delegate = nullptr;
    bool m_expand = true;
    std::shared_ptr<GXPartsImage> m_expandPartsImage;
    std::shared_ptr<GXPartsImage> m_foldPartsImage;
    GXHUDButton* m_imageDisclosure = nullptr;
    QPointer<QLabel> m_titleText;
    bool m_canExpandFromTextField = false;
    bool m_dragged = false;
};
