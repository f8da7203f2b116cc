// The entities of a DXF drawing that can become input commands: points,
// polylines and lightweight polylines, each read whole with its vertices.
#pragma once

#include <QList>
#include <QString>

#include "core/dxf_reader.h"

struct DxfText {
    QString text;          // as it stands in the file, trimmed
    qsizetype line = 0;    // where, for messages
};

struct DxfVertex {
    DxfText x;
    DxfText y;
};

struct DxfEntity {
    QString type;  // "POINT", "POLYLINE" or "LWPOLYLINE"
    // Group 5, when it comes before the layer. One that comes after it, or
    // not at all, leaves this empty: such an entity is not imported, and it
    // never borrows the handle of the entity after it.
    DxfText handle;
    QString layer;  // group 8; empty when the entity has none
    // A POINT's one point; a polyline's vertices in order. A POLYLINE's own
    // 10/20 pair is not a vertex, only those of its VERTEX entities are.
    QList<DxfVertex> vertices;
    // False when the end of the file (or of the entities section) came
    // before the entity was over: a cut file.
    bool complete = false;
};

// Walks the entities section from where the layer scan left the reader, up
// to its "0"/"ENDSEC" or the end of the file.
class DxfEntityReader {
public:
    explicit DxfEntityReader(DxfPairReader &reader) : reader_(reader) {}

    // The next point or polyline; false when there is none left.
    bool next(DxfEntity &entity);

private:
    void readBody(DxfEntity &entity);

    DxfPairReader &reader_;
    bool pending_ = false;  // the reader holds an unhandled "0" pair
    bool finished_ = false;
};
