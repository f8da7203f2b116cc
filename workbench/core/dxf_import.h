// One layer of a DXF drawing as input commands: every point or polyline of
// the layer becomes the command of the kind the engineer chose, with the
// values of the dialog's boxes that all of them share.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "core/dxf_reader.h"

// The kinds in the order of the dialog's list (its item index).
enum class ImportKind { ZPOF, ZVFF, ZVOF, ZVIP, ZFAL, ZEPT, ZVIF, ZREC };

inline constexpr int importKindCount = 8;

// The list's texts, in the kinds' order.
QStringList importKindCaptions();

// The texts of the boxes RxCalcEdit1 … RxCalcEdit17 as typed.
struct ImportBoxes {
    QString RxCalcEdit1, RxCalcEdit2, RxCalcEdit3, RxCalcEdit4, RxCalcEdit5, RxCalcEdit6,
        RxCalcEdit7, RxCalcEdit8, RxCalcEdit9, RxCalcEdit10, RxCalcEdit11, RxCalcEdit12,
        RxCalcEdit13, RxCalcEdit14, RxCalcEdit15, RxCalcEdit16, RxCalcEdit17;

    // Box `number` (1 to 17), for filling the boxes in a loop.
    QString &box(int number);
    const QString &box(int number) const;
};

// A box on a kind's page: its number, its label and its unit, as shown.
struct ImportBox {
    int number;
    QString label;
    QString unit;
};

// The boxes of a kind's page, top to bottom; their values go into the
// commands in this order.
QList<ImportBox> importBoxesOf(ImportKind kind);

// Why the boxes of `kind` cannot be used, or empty. Each must hold a number
// the engine reads; a line source's reference distance must be 7.5 or 25 m,
// the two distances the engine converts from, or it would read the value as
// a reflection correction.
QString checkImportBoxes(ImportKind kind, const ImportBoxes &boxes);

struct ImportResult {
    QStringList commands;  // one input line each
    // Set when nothing may be inserted. A refused box leaves the reader
    // where it was, so OK can be pressed again once the box is mended.
    QString error;
    // Beside the commands: what was left out of the layer and why, for the
    // engineer to know.
    QString notice;

    // The commands as the editor receives them at the caret, each ending in a line break.
    QString text() const;
};

// Reads the entities from where scanLayers left the reader to the end of the
// section. Only entities on `layer` (exactly) count: POINTs for the point
// kinds, POLYLINEs and LWPOLYLINEs for the others. Coordinates and box
// texts are written as they stand with "." turned into ",", the input
// language's decimal mark.
ImportResult importLayer(DxfPairReader &reader, const QString &layer, ImportKind kind,
                         const ImportBoxes &boxes);
