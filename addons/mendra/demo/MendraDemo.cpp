// The correction engine's window over two generated photographs, as the library starts it,
// for a look under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x800x24" build/addons/mendra/demo/lumeno-mendra shot.png
#include "addons/mendra/MendraView.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString shot = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("mendra.png");
    QTemporaryDir dir;
    QVariantList paths;
    const QColor casts[] = { QColor(255, 190, 120), QColor(140, 170, 255) };
    for (int i = 0; i < 2; ++i) {
        QImage image(640, 427, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient sky(0, 0, 0, 300);
        sky.setColorAt(0, QColor(90, 140, 200));
        sky.setColorAt(1, QColor(200, 210, 220));
        painter.fillRect(image.rect(), sky);
        painter.fillRect(QRect(0, 280, 640, 147), QColor(70, 120, 60));
        painter.setBrush(QColor(180, 60, 50));
        painter.drawEllipse(QPoint(200 + i * 200, 250), 60, 60);
        // A colour cast and a flat contrast laid over it.
        painter.fillRect(image.rect(), QColor(casts[i].red(), casts[i].green(), casts[i].blue(), 90));
        painter.end();
        const QString path = dir.filePath(QStringLiteral("photo%1.jpg").arg(i + 1));
        image.save(path);
        paths.append(path);
    }
    MendraView view;
    view.initialize();
    view.setDataSource(paths);
    view.execAddOn(nullptr);
    QTimer::singleShot(2500, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->inherits("mendra::MendraEngineWindow")) {
                widget->grab().save(shot);
                widget->close();
            }
        }
        app.quit();
    });
    return app.exec();
}
