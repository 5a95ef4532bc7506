// A small program of the harness's own with the journeys' probe in it, for the journeys of the
// harness itself (HarnessJourneys.cpp): each button of its window shows, without a modal loop,
// one kind of window a failure comes in, or a plain window that reports nothing; and a swatch
// turns green in a way that paints it well after the program has stored that it did.
#include "app/probe/JourneyProbe.h"
#include "common/ui/AlertPanel.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include <csignal>
#include <cstdlib>

namespace {

// A window of its own with a line of text and one button that closes it.
void showWindow(const QString& title, const QString& text, QDialogButtonBox::StandardButton button)
{
    auto* window = new QDialog;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(title);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(new QLabel(text));
    auto* buttons = new QDialogButtonBox(button);
    QObject::connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::close);
    QObject::connect(buttons, &QDialogButtonBox::accepted, window, &QDialog::close);
    layout->addWidget(buttons);
    window->show();
}

// A patch of colour turned from grey to green by a queued call, as a change comes from a
// worker: the call stores "green" in the file "swatch" of the working folder at once, and the
// swatch paints after, slowly, as a large picture on a busy machine does. A screenshot taken as
// soon as the file says so shows it grey unless the screenshot waits for the paint.
class Swatch : public QWidget {
public:
    Swatch()
    {
        setAccessibleName(QStringLiteral("Swatch"));
        setMinimumSize(120, 60);
    }

    void turnGreenLater()
    {
        QMetaObject::invokeMethod(this, [this] {
            // Work on the main thread first, long enough for the journey's next look to be
            // waiting when the change comes, in the event loop's next pass: that pass answers
            // the look after the change and before the paint, which waits for the pass after.
            QThread::msleep(1000);
            QMetaObject::invokeMethod(this, [this] {
                m_green = true;
                QFile stored(QStringLiteral("swatch"));
                if (stored.open(QIODevice::WriteOnly | QIODevice::Truncate))
                    stored.write("green");
                update();
            }, Qt::QueuedConnection);
        }, Qt::QueuedConnection);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_green && !m_paintedGreen) {
            QThread::msleep(3000);
            m_paintedGreen = true;
        }
        QPainter(this).fillRect(rect(), m_green ? QColor(0, 200, 0) : QColor(128, 128, 128));
    }

private:
    bool m_green = false;
    bool m_paintedGreen = false;
};

} // namespace

int main(int argc, char** argv)
{
    // The harness ends its program with SIGTERM and takes anything but a clean end for a crash.
    std::signal(SIGTERM, [](int) { std::_Exit(0); });
    QApplication application(argc, argv);
    JourneyProbe::startFromEnvironment(&application);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Stand-in"));
    auto* layout = new QVBoxLayout(&window);
    const auto add = [&](const QString& text, const std::function<void()>& show) {
        auto* button = new QPushButton(text);
        QObject::connect(button, &QPushButton::clicked, &window, show);
        layout->addWidget(button);
    };
    add(QStringLiteral("Error window"), [] {
        showWindow(QStringLiteral("Error"), QStringLiteral("The photo could not be read."), QDialogButtonBox::Ok);
    });
    add(QStringLiteral("Alert panel"), [] {
        AlertPanel* panel = AlertPanel::create(1, QStringLiteral("The catalog refused the change."), {}, {}, {});
        panel->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(panel, &QDialog::finished, panel, &QWidget::close);
        panel->show();
    });
    add(QStringLiteral("Message box"), [] {
        auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Lumeno"), QStringLiteral("The disk is full."), QMessageBox::Ok);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
        box->show();
    });
    add(QStringLiteral("Tips window"), [] {
        showWindow(QStringLiteral("Tips"), QStringLiteral("Drag photos onto a folder to move them."), QDialogButtonBox::Close);
    });
    auto* swatch = new Swatch;
    layout->addWidget(swatch);
    add(QStringLiteral("Turn green"), [swatch] { swatch->turnGreenLater(); });
    window.show();
    return application.exec();
}
