/*
 * Builds the renderer's default picture path and command line, and turns text the runner decoded
 * as Windows-1250 back into the renderer's UTF-8.
 */
#include "core/noise_map.h"

#include "common/result_names.hpp"
#include "core/cp1250.h"
#include "core/project_paths.h"

QString noiseMapPicture(const QString &futid) {
    return resultPath(futid, QString(), suffixText(velora::result_suffix::noise_map_picture));
}

ChildCommand noiseMapCommand(const QString &futid, const QString &picture) {
    return {QStringLiteral("velora4-zajterkep"),
            {futid, picture},
            QStringLiteral("velora4-zajterkep \"%1\" \"%2\"").arg(futid, picture)};
}

QString rendererText(const QString &decodedAsCodePage) {
    return QString::fromUtf8(toCp1250(decodedAsCodePage));
}
