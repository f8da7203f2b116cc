// The project being edited, as a value: its file, the names of its results,
// how its file is written, whether the editor differs from it, and which
// input its results (and the site under the noise map) were made from. No widget holds any of it.
#pragma once

#include <QString>

#include "core/project_paths.h"
#include "core/result_ledger.h"
#include "core/stamped_plan.h"
#include "core/text_file_codec.h"

struct Project {
    // The project file; empty while the project has no name.
    QString futid;
    // The height suffix of the grid results in use ("" or "-4").
    QString futmag;
    // How the file was read, so that saving keeps its encoding and line breaks.
    TextFileFormat format = newProjectFormat();
    // The editor's text differs from the file.
    bool sc_changed = false;
    ResultLedger results;
    // The site as the last grid run read it, and as the text reads now: the
    // noise map draws whichever its results were made from.
    StampedPlan gridRunInput;
    StampedPlan currentInput;

    bool named() const { return !futid.isEmpty(); }
    // The path without its extension, as the page headers and old names use it.
    QString futnev() const { return withoutExtension(futid); }
    // The result file `ext`, named as the engine names it.
    QString result(const QString &ext) const { return resultPath(futid, futmag, ext); }
};
