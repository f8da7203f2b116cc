// What the output tabs and the contouring steps say about results that were
// not made from the input as it is now.
#pragma once

#include <QString>

#include "core/result_ledger.h"

// The line above an output tab: when current results were made, or that
// they come from an earlier input; empty when there are none.
QString resultNoticeText(const ResultStatus &status);
// The same line above the map while it shows the draft: a draft is made
// again by velora4-draft, not by the calculation.
QString draftNoticeText(const ResultStatus &status);
// Whether that line warns (results not from the input as it is now).
bool resultNoticeWarns(const ResultStatus &status);

// The line above the output of a run still going for a project that is no
// longer open.
QString otherProjectRunText(const QString &futid);

// The question before contouring the grid (set grid) or converting the
// contours to DXF (set contour) when they come from an earlier input or a
// failed run; empty when there is nothing to ask. Set draft asks before
// contouring the draft.
QString earlierInputQuestion(ResultSet set, const ResultStatus &status);
