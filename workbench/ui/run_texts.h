// The captions and notices the run and contour buttons share.
#pragma once

#include <QString>

namespace RunTexts {

// The caption of the button that started the running child.
inline QString stop() { return QStringLiteral("STOP"); }
inline QString vipIdle() { return QStringLiteral("VIZSG.PONT SZÁMÍTÁS"); }
inline QString testIdle() { return QStringLiteral("REC.HÁLÓ FUTÁSIDŐ TESZT"); }
inline QString contourIdle() { return QStringLiteral("KONTÚROZÁS"); }
inline QString dxfIdle() { return QStringLiteral("DXF"); }

// The result of a child that ended well.
inline QString ok() { return QStringLiteral("OK"); }

inline QString noProject() { return QStringLiteral("Nincs projekt betöltve!"); }

}  // namespace RunTexts
