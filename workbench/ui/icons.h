// The program's pictures, all from the Tango Desktop Project's public-domain
// set (resources/ICONS-LICENSE.txt), built into the program.
#pragma once

#include <QIcon>
#include <QString>

namespace Icons {
inline constexpr const char *application = "audio-volume-high.png";
inline constexpr const char *input = "accessories-text-editor.png";
inline constexpr const char *calculation = "accessories-calculator.png";
inline constexpr const char *update = "system-software-update.png";
inline constexpr const char *about = "dialog-information.png";
inline constexpr const char *help = "help-browser.png";
inline constexpr const char *quit = "system-log-out.png";
inline constexpr const char *newProject = "document-new.png";
inline constexpr const char *openProject = "document-open.png";
inline constexpr const char *saveProject = "document-save.png";
inline constexpr const char *saveProjectAs = "document-save-as.png";
}  // namespace Icons

// One of the pictures above by its file name.
QIcon workbenchIcon(const char *fileName);
