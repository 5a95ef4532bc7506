// A small program of the harness's own with the journeys' probe in it, for the journey of the
// harness itself (HarnessJourneys.cpp): each button of its window shows, without a modal loop,
// one kind of window a failure comes in, or a plain window that reports nothing.
#include "app/probe/JourneyProbe.h"
#include "common/ui/AlertPanel.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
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
    window.show();
    return application.exec();
}
