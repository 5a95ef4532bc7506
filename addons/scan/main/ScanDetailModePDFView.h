// The detail mode of a scanned PDF: a strip of page thumbnails (left, for more than one page),
// the chosen page large, and a bar with first, previous, next and last and the page number.
// Each display() starts again at page 1.
#pragma once

#include <QString>
#include <QWidget>

#include <atomic>
#include <memory>

class QLabel;
class QListWidget;
class QSpinBox;
class QToolButton;
class ScanDetailModeView;

class ScanDetailModePDFView : public QWidget {
    Q_OBJECT
public:
    explicit ScanDetailModePDFView(QWidget* parent = nullptr);
    ~ScanDetailModePDFView() override;

    // Rebuilds the strip for the PDF and shows its first page; a PDF whose first page cannot
    // be rendered shows only the invalid picture.
    void display(const QString& pdfPath);
    void clear();
    void selectPage(int index);
    void moveFirst() { selectPage(0); }
    void movePrevious() { selectPage(currentIndex() - 1); }
    void moveNext() { selectPage(currentIndex() + 1); }
    void moveLast() { selectPage(pageCount() - 1); }

    int pageCount() const { return m_pageCount; }
    int currentIndex() const;
    bool decodeFailed() const { return m_decodeFailed; }
    QListWidget* strip() const { return m_strip; }
    ScanDetailModeView* pageView() const { return m_page; }
    QSpinBox* pageField() const { return m_pageField; }
    QLabel* totalLabel() const { return m_total; }
    QToolButton* firstButton() const { return m_first; }
    QToolButton* previousButton() const { return m_previous; }
    QToolButton* nextButton() const { return m_next; }
    QToolButton* lastButton() const { return m_last; }
    void setScale(double scale);

private:
    void showSelectedPage();
    void loadThumbnails();

    QListWidget* m_strip = nullptr;
    ScanDetailModeView* m_page = nullptr;
    QWidget* m_bar = nullptr;
    QToolButton* m_first = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    QToolButton* m_last = nullptr;
    QSpinBox* m_pageField = nullptr;
    QLabel* m_total = nullptr;
    QString m_path;
    int m_pageCount = 0;
    bool m_decodeFailed = false;
    // Thumbnails of an earlier display() that come back late are dropped by this number.
    int m_generation = 0;
    std::shared_ptr<std::atomic<int>> m_currentGeneration = std::make_shared<std::atomic<int>>(0);
};
