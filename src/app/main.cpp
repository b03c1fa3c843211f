// Program entry: the main window owns everything else; it starts when it is
// first shown and ends when it is closed.
#include "TApplication.h"
#include "TForm1.h"

#include <QScreen>

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    TForm1 form;
    // The race display wants the whole screen (it maximises itself whenever
    // it is activated, too).
    // Without a window manager a maximise request goes unheard: fill the
    // screen first.
    if (const QScreen* screen = form.screen())
        form.setGeometry(screen->availableGeometry());
    form.showMaximized();
    return app.exec();
}
