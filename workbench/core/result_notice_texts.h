// What the output tabs and the contouring steps say about results that were
// not made from the input as it is now.
#pragma once

#include <QString>

#include "core/result_ledger.h"

// The notice above an output tab; empty when its results are current or
// there are none.
QString resultNoticeText(const ResultStatus &status);

// The question before contouring the grid (set grid) or converting the
// contours to DXF (set contour) when they come from an earlier input or a
// failed run; empty when there is nothing to ask.
QString earlierInputQuestion(ResultSet set, const ResultStatus &status);
