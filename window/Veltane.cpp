// The program's entry: the application, the one window, the message loop.

#include "window/UDesktop.h"
#include "window/UMain.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Veltane"));
    TQtDesktop desktop;
    TMainForm form(desktop);
    form.show();
    return QApplication::exec();
}
