// The noise map picture that follows a contouring: drawn by the renderer
// installed beside the programs (velora4-zajterkep), shown on its own tab.
#pragma once

#include <QString>

#include "core/command_lines.h"

// The project's "-zajterkep.png", where the renderer writes it by default.
QString noiseMapPicture(const QString &futid);

// velora4-zajterkep "<futid>" "<picture>"
ChildCommand noiseMapCommand(const QString &futid, const QString &picture);

// The renderer speaks UTF-8, while the runner decodes every child as
// Windows-1250. That decoding keeps every byte, so encoding the text back
// gives the renderer's bytes, which are then read as UTF-8.
QString rendererText(const QString &decodedAsCodePage);
