#include "core/noise_map.h"

#include "core/cp1250.h"

QString noiseMapPicture(const QString &futnev) { return futnev + QStringLiteral("-zajterkep.png"); }

ChildCommand noiseMapCommand(const QString &futid, const QString &picture) {
    return {QStringLiteral("velora4-zajterkep"),
            {futid, picture},
            QStringLiteral("velora4-zajterkep \"%1\" \"%2\"").arg(futid, picture)};
}

QString rendererText(const QString &decodedAsCodePage) {
    return QString::fromUtf8(toCp1250(decodedAsCodePage));
}
