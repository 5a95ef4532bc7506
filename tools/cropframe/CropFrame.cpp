// Shows a drawn picture in the centering view with the crop frame over it. Keys: + and -
// zoom, 0 fits, 1 shows the actual size, R turns left, Shift+R turns right, A switches
// keep-aspect; the wheel zooms. The status line shows the crop in the picture's own pixels.
//
//   lumeno-cropframe [--angle 0|90|180|270] [--scale S | --fit] [--crop x,y,w,h]
//                    [--mode 0|1] [--lines] [--aspect] [--shot file.png --after ms]
#include "controls/preview/GXCenteringTargetView.h"
#include "controls/preview/GXCenteringView.h"
#include "controls/preview/GXTrimmingFrame.h"
#include "controls/preview/IGXCenteringViewDelegate.h"
#include "platform/core/CommandLine.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QStatusBar>
#include <QTimer>
#include <QWheelEvent>

#include <cstdio>

namespace {

// A 640 x 400 picture with a grid, its corners marked, and "TOP" written upright, so that
// the turns and the crop can be read off a screenshot.
QImage makePicture()
{
    // The pixels start uninitialised; the gradient below covers the whole picture, so no separate
    // fill is needed.
    QImage picture(640, 400, QImage::Format_RGB32);
    QLinearGradient gradient(0, 0, 640, 400);
    gradient.setColorAt(0, QColor(70, 110, 170));
    gradient.setColorAt(1, QColor(170, 120, 60));
    QPainter painter(&picture);
    painter.fillRect(picture.rect(), gradient);
    painter.setPen(QColor(255, 255, 255, 70));
    // Lines lie 40 pixels apart, giving 16 x 10 cells. A crop edge on the third line from the left
    // therefore reads as x = 80. The last line, at x = 640, is just outside the picture and is
    // clipped.
    for (int x = 0; x <= 640; x += 40)
        painter.drawLine(x, 0, x, 400);
    for (int y = 0; y <= 400; y += 40)
        painter.drawLine(0, y, 640, y);
    // Each corner mark fills one grid cell and has its own colour, so turns can be told apart: a
    // quarter turn to the right brings red to the top right.
    painter.fillRect(0, 0, 40, 40, Qt::red);
    painter.fillRect(600, 0, 40, 40, Qt::green);
    painter.fillRect(0, 360, 40, 40, Qt::blue);
    painter.fillRect(600, 360, 40, 40, Qt::yellow);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(64);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(picture.rect().adjusted(0, 20, 0, 0), Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("TOP"));
    return picture;
}

// Answers the view's keys and wheel and keeps the status line current. Both pointers are borrowed,
// so the view and the label must outlive this object. The signal is connected by member pointer,
// which works without a Q_OBJECT macro here.
class Owner : public QObject, public IGXCenteringViewDelegate {
public:
    Owner(GXCenteringView* view, QLabel* status)
        : m_view(view)
        , m_status(status)
    {
        connect(view->trimmingFrame(), &GXTrimmingFrame::frameChanged, this, &Owner::show);
    }
    void show()
    {
        // Nothing is cached: the crop, scale, angle and aspect are read anew on each call, so a
        // handler has to change the view first and call show() afterwards.
        const QRectF r = m_view->trimmingFrame()->zeroAngleTrimmingRect();
        m_status->setText(QStringLiteral("crop %1, %2  %3 x %4   scale %5   angle %6%7")
                              .arg(r.x())
                              .arg(r.y())
                              .arg(r.width())
                              .arg(r.height())
                              .arg(m_view->scale(), 0, 'f', 3)
                              .arg(m_view->angle())
                              .arg(m_view->trimmingFrame()->keepAspectRate() ? QStringLiteral("   keep aspect") : QString()));
    }
    void zoom(double factor)
    {
        // Fit is switched off before the scale is read and multiplied. The clamp keeps repeated
        // steps in range: at 16 a further zoom in stays at 16.
        m_view->setFit(false);
        m_view->setScale(std::clamp(m_view->scale() * factor, 0.05, 16.0));
        show();
    }
    void centeringViewKeyDown(GXCenteringView* view, QKeyEvent* event) override
    {
        switch (event->key()) {
        case Qt::Key_Plus:
        // Lets the key zoom in without Shift on layouts where plus shares a key with the equals
        // sign. The factors 1.25 and 0.8 are reciprocal, so one step in and one out give the old
        // scale again, unless the clamp cut in.
        case Qt::Key_Equal: zoom(1.25); break;
        case Qt::Key_Minus: zoom(0.8); break;
        case Qt::Key_0: view->setFit(true); break;
        case Qt::Key_1:
            view->setFit(false);
            view->setScale(1.0);
            break;
        // Adding 270 is a quarter turn the other way without going negative: 0 becomes 270, and 90
        // + 270 wraps to 0.
        case Qt::Key_R: view->setAngle(((view->angle() + (event->modifiers() & Qt::ShiftModifier ? 270 : 90)) % 360)); break;
        case Qt::Key_A: view->trimmingFrame()->setKeepAspectRate(!view->trimmingFrame()->keepAspectRate()); break;
        default: break;
        }
        show();
    }
    bool centeringViewDidWheelUp(GXCenteringView*, QWheelEvent*) override
    {
        // The wheel's distance is not read; each call is one step of 1.1, which the opposite
        // handler undoes by dividing by the same number.
        zoom(1.1);
        return true;
    }
    bool centeringViewDidWheelDown(GXCenteringView*, QWheelEvent*) override
    {
        zoom(1 / 1.1);
        return true;
    }

private:
    GXCenteringView* m_view;
    QLabel* m_status;
};

} // namespace

const char* const kUsage =
    "usage: lumeno-cropframe [--angle A] [--scale S | --fit] [--crop x,y,w,h] [--mode 0|1] [--lines] [--aspect]\n"
    "                        [--shot file.png --after ms]\n"
    "Shows the crop frame in a bare window.\n";

int main(int argc, char** argv)
{
    // Runs before the application object exists, so an option answered here needs no display. The
    // returned value becomes the exit code.
    if (const auto answered = platform::CommandLine::answerStandardOptions("lumeno-cropframe", argc, argv, kUsage))
        return *answered;
    QApplication app(argc, argv);
    // Read from the application object, after Qt has taken out the options it handles itself, such
    // as -platform; they would otherwise be refused as unexpected.
    QStringList args = app.arguments();
    args.removeFirst();
    QString shot;
    int after = 800, angle = 0, mode = 1;
    // Zero stands for fit. Text that is not a number also converts to 0 and so fits, and of
    // several --scale and --fit options the last one counts.
    double scale = 0;
    bool lines = false, aspect = false;
    QRectF crop;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // An option that needs a value but stands last matches none of its branches and ends in
        // the refusal below.
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--shot") && hasValue)
            shot = args[++i];
        else if (a == QLatin1String("--after") && hasValue)
            after = args[++i].toInt();
        else if (a == QLatin1String("--angle") && hasValue)
            angle = args[++i].toInt();
        else if (a == QLatin1String("--scale") && hasValue)
            scale = args[++i].toDouble();
        else if (a == QLatin1String("--fit"))
            scale = 0;
        else if (a == QLatin1String("--mode") && hasValue)
            mode = args[++i].toInt();
        else if (a == QLatin1String("--lines"))
            lines = true;
        else if (a == QLatin1String("--aspect"))
            aspect = true;
        else if (a == QLatin1String("--crop") && hasValue) {
            // The last two numbers are a size, not a corner: 40,40,320,200 reaches to x = 360, y =
            // 240. With any other count of parts the crop stays empty and is not applied.
            const QStringList v = args[++i].split(QLatin1Char(','));
            if (v.size() == 4)
                crop = QRectF(v[0].toDouble(), v[1].toDouble(), v[2].toDouble(), v[3].toDouble());
        } else {
            return platform::CommandLine::refuse("lumeno-cropframe", qPrintable(QStringLiteral("unexpected %1").arg(a)), kUsage);
        }
    }

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Crop"));
    // Created without a parent; setCentralWidget() below hands it to the window, which deletes it.
    // The label goes to the status bar in the same way.
    auto* view = new GXCenteringView;
    view->setStyleSheet(QStringLiteral("background: rgb(40,40,40);"));
    auto* target = new GXCenteringTargetView(view);
    const QImage picture = makePicture();
    target->setImage(picture);
    view->setActualSize(picture.size());
    view->setMargin(20);
    view->setTargetView(target);
    auto* status = new QLabel;
    window.statusBar()->addWidget(status, 1);
    Owner owner(view, status);
    view->setDelegate(&owner);
    window.setCentralWidget(view);
    window.resize(900, 640);
    window.show();

    view->setAngle(angle);
    if (scale > 0)
        view->setScale(scale);
    else
        view->setFit(true);
    GXTrimmingFrame* frame = view->trimmingFrame();
    frame->setMode(mode);
    frame->setAcceptsLineDrag(lines);
    // 40 x 25 has the picture's own ratio, 640 : 400 = 1.6.
    frame->setTrimmingMinSize(QSizeF(40, 25));
    frame->setKeepAspectRate(aspect);
    view->setAcceptsTrimming(true);
    if (!crop.isEmpty())
        frame->setTrimmingRect(crop);
    // Keys reach the view, and through it the Owner, while it has the focus.
    view->setFocus();
    // Fills the status line once at the start, without waiting for a change of the frame.
    owner.show();

    if (!shot.isEmpty()) {
        // The lambda holds references to locals of main(). They stay valid because the timer fires
        // inside exec() below, and quit() then makes exec() return.
        QTimer::singleShot(after, &app, [&] {
            window.grab().save(shot);
            app.quit();
        });
    }
    const int code = app.exec();
    // Locals are destroyed in reverse order, so the Owner goes before the window and its view.
    // Clearing the pointer keeps the view from calling a destroyed delegate while it is torn down.
    view->setDelegate(nullptr);
    return code;
}
