/*
 * Turns the group pairs of the entities section into whole point and polyline entities. next skips
 * pairs until a "0" pair names an importable type, then readBody gathers that entity's groups up
 * to the next "0" pair. When that pair starts another entity, pending_ makes next examine it
 * without reading past it, and finished_ keeps every later call at false once the section or the
 * file has ended.
 */
#include "core/dxf_entities.h"

#include <optional>

namespace {

bool isImportable(const QString &type) {
    return type == u"POINT" || type == u"POLYLINE" || type == u"LWPOLYLINE";
}

}  // namespace

bool DxfEntityReader::next(DxfEntity &entity) {
    while (!finished_) {
        if (!pending_ && !reader_.readPair()) break;
        pending_ = false;
        if (reader_.code() != u"0") continue;
        const QString &type = reader_.value();
        if (type == u"ENDSEC" || type == u"EOF") break;
        if (!isImportable(type)) continue;
        // Reset so that no field of the previous entity carries over.
        entity = DxfEntity{};
        entity.type = type;
        readBody(entity);
        return true;
    }
    finished_ = true;
    return false;
}

void DxfEntityReader::readBody(DxfEntity &entity) {
    const bool polyline = entity.type == u"POLYLINE";
    const bool point = entity.type == u"POINT";
    bool inVertex = false;
    bool layerSeen = false;
    // Holds a group 10 until its 20 arrives; a 20 with no 10 before it is dropped.
    std::optional<DxfText> x;
    while (reader_.readPair()) {
        const QString &code = reader_.code();
        const QString &value = reader_.value();
        if (code == u"0") {
            if (polyline && value == u"VERTEX") {
                inVertex = true;
                // A 10 left without its 20 must not pair with the next vertex's 20.
                x.reset();
                continue;
            }
            entity.complete = true;
            // SEQEND belongs to the polyline; any other entity is the next one.
            pending_ = !(polyline && value == u"SEQEND");
            return;
        }
        // Groups inside a VERTEX, and any 5 or 8 after the first 8, are not taken as the entity's
        // own handle or layer.
        if (!inVertex && !layerSeen) {
            if (code == u"5" && entity.handle.text.isEmpty()) {
                entity.handle = {value, reader_.valueLine()};
                continue;
            }
            if (code == u"8") {
                entity.layer = value;
                layerSeen = true;
                continue;
            }
        }
        if (polyline && !inVertex) continue;
        // A POINT keeps only its first coordinate pair.
        if (point && !entity.vertices.isEmpty()) continue;
        if (code == u"10") {
            x = DxfText{value, reader_.valueLine()};
        } else if (code == u"20" && x) {
            entity.vertices.append({*x, {value, reader_.valueLine()}});
            x.reset();
        }
    }
    finished_ = true;  // the file ended inside the entity
}
