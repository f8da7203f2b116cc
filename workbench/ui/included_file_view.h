// A file the project includes, shown read-only at the line the engine
// stopped at. It never takes the project's place in the editor.
#pragma once

#include <QDialog>

class IncludedFileView : public QDialog {
    Q_OBJECT

public:
    // Reads `path` now; a file that cannot be read says so in the view.
    IncludedFileView(const QString &path, int line, const QString &message,
                     QWidget *parent = nullptr);
};
