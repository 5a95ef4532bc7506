// The application's global OpenGL context, with which the contexts of web views (Qt WebEngine)
// share their resources. Qt makes it while the application object is built when told to
// (Qt::AA_ShareOpenGLContexts), which loads the OpenGL driver and takes a large part of a
// start; only a web view needs it, so it is made here, before the first library with web
// views loads. Needs a running QGuiApplication; from another thread the work hops to the
// main thread.
#pragma once

namespace platform {

class SharedOpenGLContext {
public:
    SharedOpenGLContext() = delete;

    // Makes the context once and says that contexts share with it; nothing when it exists
    // or no application object does.
    static void ensure();
    static bool exists();
};

} // namespace platform
