#include "platform/graphics/SharedOpenGLContext.h"

#include "platform/core/MainThread.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>

// Qt's own setter of the global context, which Qt WebEngine uses too (not in a public header).
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace platform {

namespace {

// Gone before the platform integration is, as the context Qt makes itself.
void dropContext()
{
    QOpenGLContext* context = QOpenGLContext::globalShareContext();
    qt_gl_set_global_share_context(nullptr);
    delete context;
}

} // namespace

void SharedOpenGLContext::ensure()
{
    MainThread::call([] {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || exists())
            return;
        auto* context = new QOpenGLContext;
        context->setFormat(QSurfaceFormat::defaultFormat());
        // Kept even when it cannot be made, as Qt does: the web engine then renders without it.
        context->create();
        qt_gl_set_global_share_context(context);
        qAddPostRoutine(dropContext);
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    });
}

bool SharedOpenGLContext::exists()
{
    return QOpenGLContext::globalShareContext() != nullptr;
}

} // namespace platform
