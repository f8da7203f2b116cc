// The 22 command words of the input language, in the order the editor's
// keyword table and the explanation blocks know them. A command line starts
// with one of them, upper case, in its first four characters.
#pragma once

#include <QStringList>

const QStringList &commandWords();
