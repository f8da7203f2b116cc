// "(In)Aktivál": a command line is switched off by turning it into a comment
// for the engine, and switched on again by taking the mark away.
#pragma once

#include <QString>

// An empty line stays empty; "# x" and "#x" both become "x"; any other line
// gets "# " in front.
QString toggleComment(const QString &line);
