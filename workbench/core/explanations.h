// "Magyarázatok": above the first line of each command the editor gets an
// empty line and a comment block naming the command's fields with their units
// and kinds, so a new user can read the input without the manual.
#pragma once

#include <vector>

#include <QString>
#include <QStringList>

// The comment lines of a command word's block, as the engineers know them
// (blanks at the ends belong to them). Empty for ZMBF and for a word that is
// not a command.
const QStringList &explanationHeader(const QString &word);

struct Insertion {
    qsizetype line;     // index, in the lines given, of the command line the block goes above
    QStringList lines;  // "" and then the header lines
};

// One insertion per command, above the first line whose first four
// characters are that command; lines shorter than four characters or
// starting with '#' are not command lines, and leading blanks are not
// skipped. In ascending order of line; applying them from the last to the
// first keeps the indices valid.
std::vector<Insertion> explanationInsertions(const QStringList &lines);
