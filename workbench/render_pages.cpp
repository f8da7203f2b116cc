// Draws every page of the workbench, with a project loaded, into PNG
// pictures, so that the program can be seen where there is no display:
//
//   workbench-pages OUTPUT_DIR [PROJECT.inp]
//
// Run it with QT_QPA_PLATFORM=offscreen. The window is the real one; the
// navigation buttons are clicked as a user would click them. Exit code 1
// when a picture cannot be written.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTextStream>

#include <cstdio>

#include "ui/main_window.h"

namespace {

struct Page {
    const char *button;
    const char *picture;
};

// In the order the navigation strip shows them; "Kilépés" closes instead.
constexpr Page pages[] = {
    {"sbAdatbevitel", "workbench-adatbevitel.png"}, {"sbSzamitas", "workbench-szamitas.png"},
    {"sbFrissites", "workbench-frissitesek.png"},   {"sbNevjegy", "workbench-nevjegy.png"},
    {"sbSugo", "workbench-sugo.png"},
};

}  // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    QTextStream err(stderr);
    if (arguments.size() < 2 || arguments.size() > 3) {
        err << "usage: workbench-pages OUTPUT_DIR [PROJECT.inp]\n";
        return 2;
    }
    const QDir output(arguments.at(1));
    if (!QDir().mkpath(output.path())) {
        err << "cannot create " << output.path() << '\n';
        return 1;
    }

    MainWindow window;
    if (arguments.size() == 3 && !window.openProjectFile(arguments.at(2))) return 1;
    window.show();
    for (const Page &page : pages) {
        auto *button = window.findChild<QAbstractButton *>(QString::fromLatin1(page.button));
        if (button == nullptr) {
            err << "no button " << page.button << '\n';
            return 1;
        }
        button->click();
        QApplication::processEvents();
        const QString path = output.filePath(QString::fromLatin1(page.picture));
        if (!window.grab().save(path)) {
            err << "cannot write " << path << '\n';
            return 1;
        }
        QTextStream(stdout) << path << '\n';
    }
    // The project was only looked at: leave without the close question.
    window.sc_changed = false;
    return 0;
}
