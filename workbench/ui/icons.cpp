#include "ui/icons.h"

// The resources live in a static library, whose registration the linker would
// drop unless something names it.
static void registerWorkbenchResources()
{
    Q_INIT_RESOURCE(workbench);
}

QIcon workbenchIcon(const char *fileName)
{
    static const bool registered = (registerWorkbenchResources(), true);
    Q_UNUSED(registered);
    return QIcon(QStringLiteral(":/icons/") + QLatin1String(fileName));
}
