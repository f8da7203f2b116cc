/*
 * Turns a ResultStatus from the ledger into the notice lines and confirmation questions that the
 * output tabs and contouring steps show. Each public function switches on the standing, and
 * madeAtText supplies the time suffix that every text shares. The none standing gives an empty
 * string, which callers can take as "show nothing" or "ask nothing". Only earlierInput and
 * failedRun warn or ask, and resultNoticeWarns and earlierInputQuestion agree on that pair.
 */
#include "core/result_notice_texts.h"

#include <QFileInfo>

namespace {

// " (2026.12.13. 17:20)", or nothing when the time is not known.
QString madeAtText(const ResultStatus &status)
{
    // An invalid time, as in a default ResultStatus or a time never set, leaves out the whole
    // bracket instead of showing empty brackets.
    if (!status.madeAt.isValid())
        return {};
    // The suffix starts with a space because every text splices it directly after a word, before
    // the punctuation that follows.
    return QStringLiteral(" (%1)").arg(resultTimeText(status.madeAt));
}

}  // namespace

QString resultNoticeText(const ResultStatus &status)
{
    // Every enumerator returns inside the switch; the return after it only covers a value outside
    // the enum.
    switch (status.standing) {
    case ResultStanding::none:
        return {};
    case ResultStanding::current:
        return QStringLiteral("Az eredmények a bemenet mostani változatából készültek%1.")
            .arg(madeAtText(status));
    case ResultStanding::earlierInput:
        return QStringLiteral("Ezek az eredmények a bemenet egy korábbi változatából "
                              "készültek%1; a bemenet azóta megváltozott. Futtassa újra a "
                              "számítást!")
            .arg(madeAtText(status));
    case ResultStanding::failedRun:
        return QStringLiteral("A legutóbbi futás nem fejeződött be sikeresen: a meglévő "
                              "eredményfájlok%1 nem a jelenlegi bemenetből készültek.")
            .arg(madeAtText(status));
    }
    return {};
}

QString draftNoticeText(const ResultStatus &status)
{
    switch (status.standing) {
    case ResultStanding::none:
        return {};
    case ResultStanding::current:
        return QStringLiteral("A vázlat a bemenet mostani változatából készült%1.")
            .arg(madeAtText(status));
    // A draft is not made by the calculation, so a failed calculation run tells nothing new about
    // it: both standings get the same text, which asks the user to make the draft again with the
    // other program.
    case ResultStanding::earlierInput:
    case ResultStanding::failedRun:
        return QStringLiteral("Ez a vázlat a bemenet egy korábbi változatából készült%1; a "
                              "bemenet azóta megváltozott. Készítse el újra a velora4-draft "
                              "programmal!")
            .arg(madeAtText(status));
    }
    return {};
}

bool resultNoticeWarns(const ResultStatus &status)
{
    // These are the same two standings for which earlierInputQuestion asks instead of returning
    // empty.
    return status.standing == ResultStanding::earlierInput ||
           status.standing == ResultStanding::failedRun;
}

QString otherProjectRunText(const QString &futid)
{
    // Only the file-name part of futid is shown; its folder is dropped.
    return QStringLiteral("Ez a futás a(z) %1 projekthez tartozik: eredményei és naplója annak "
                          "a nevén készülnek.")
        .arg(QFileInfo(futid).fileName());
}

QString earlierInputQuestion(ResultSet set, const ResultStatus &status)
{
    // The empty return tells the caller to go on without asking.
    if (status.standing != ResultStanding::earlierInput &&
        status.standing != ResultStanding::failedRun)
        return {};
    const QString when = madeAtText(status);
    // The contour set asks before the DXF conversion and the draft set asks before contouring the
    // draft; every other set, vip included, falls through to the grid question.
    if (set == ResultSet::contour)
        return QStringLiteral("A kontúrfájl%1 a bemenet egy korábbi változatából készült, a DXF "
                              "rajz a mostani forrásokat rajzolná rá. Így is folytatja?")
            .arg(when);
    if (set == ResultSet::draft)
        return QStringLiteral("A vázlat%1 a bemenet egy korábbi változatából készült, a "
                              "zajtérkép a mostani bemenet elemeit rajzolná rá. Így is "
                              "folytatja a kontúrozást?")
            .arg(when);
    return QStringLiteral("A receptorháló eredményei%1 a bemenet egy korábbi változatából "
                          "készültek, a zajtérkép a mostani bemenet elemeit rajzolná rájuk. "
                          "Így is folytatja a kontúrozást?")
        .arg(when);
}
