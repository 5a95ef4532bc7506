// The preview area of a print dialog: a view the dialog puts into its preview box, driven
// through arrange, update, monochrome, copies reset and the save and load around a printer
// change. The base holds the page buttons (first, previous, next, last), the current and
// total page guides and the page numbers; each page move updates the preview.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class GXHUDButton;
class QLabel;
class QWidget;

class PreviewControllerBase : public QObject {
    Q_OBJECT
public:
    explicit PreviewControllerBase(QObject* parent = nullptr);
    ~PreviewControllerBase() override;

    // Made on first use.
    QWidget* view();

    virtual void arrangePreviewArea() {}
    virtual void updatePreview() {}
    virtual void updateMonochromeSetting() {}
    virtual void resetCopies() {}
    virtual void saveState() {}
    virtual void loadState() {}
    virtual void currentPageDidChange() {}
    // Stops making pictures in the background (a print begins, which makes its own); true when
    // some were still to come, so that updatePreview must run for them again.
    virtual bool stopLoading() { return false; }

    unsigned totalPageNumber() const { return m_totalPageNumber; }
    virtual void setTotalPageNumber(unsigned total) { m_totalPageNumber = total; }
    unsigned currentPageNumber() const { return m_currentPageNumber; }
    void setCurrentPageNumber(unsigned page) { m_currentPageNumber = page; }

    virtual void setPageNumber();
    void setEnabledPageButton();
    void firstPageButtonAction();
    void previousPageButtonAction();
    void nextPageButtonAction();
    void lastPageButtonAction();
    // Hides or shows the buttons, the guides and the slash.
    void setPageControlsHidden(bool hidden);

    GXHUDButton* firstPageButton() const { return m_firstPageButton; }
    GXHUDButton* previousPageButton() const { return m_previousPageButton; }
    GXHUDButton* nextPageButton() const { return m_nextPageButton; }
    GXHUDButton* lastPageButton() const { return m_lastPageButton; }
    QLabel* currentPageNumberGuide() const { return m_currentGuide; }
    QLabel* totalPageNumberGuide() const { return m_totalGuide; }

protected:
    virtual QWidget* makeView() = 0;
    // The row of page buttons and guides; `groupTips` picks the tool tips of page groups.
    QWidget* makePageBar(QWidget* parent, bool groupTips);

private:
    void pageDidChange();

    QPointer<QWidget> m_view;
    GXHUDButton* m_firstPageButton = nullptr;
    GXHUDButton* m_previousPageButton = nullptr;
    GXHUDButton* m_nextPageButton = nullptr;
    GXHUDButton* m_lastPageButton = nullptr;
    QLabel* m_currentGuide = nullptr;
    QLabel* m_totalGuide = nullptr;
    QLabel* m_slashImage = nullptr;
    unsigned m_totalPageNumber = 1;
    unsigned m_currentPageNumber = 1;
};
