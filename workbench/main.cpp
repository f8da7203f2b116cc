// The workbench. A project file named on the command line (as a file manager
// passes it) is opened at start, as "Megnyit" would open it.
#include <QApplication>
#include <QLibraryInfo>
#include <QStringList>
#include <QTranslator>

#include "ui/icons.h"
#include "ui/main_window.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setWindowIcon(workbenchIcon(Icons::application));

    // Qt's own dialogs (the file chooser) then speak Hungarian as the rest does.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_hu"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    MainWindow window;
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1)
        window.openProjectFile(arguments.at(1));
    window.show();
    return QApplication::exec();
}
