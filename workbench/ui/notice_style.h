// How the pages mark a line that warns (results from an earlier input, a
// plan kept despite an error): one look everywhere.
#pragma once

#include <QString>

inline QString warningNoticeStyle()
{
    return QStringLiteral("background: #fff3b0; color: #5a3c00;");
}
