// The DXF import: the layer scan, then every import kind on a layer the
// scan found, each from a copy of the reader where the scan left it, as the
// dialog's OK starts. Every drawing gives layers
// and commands, or the import's own message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArray>

#include "core/dxf_import.h"
#include "core/dxf_reader.h"

namespace {

ImportBoxes sharedValues() {
    ImportBoxes boxes;
    for (int number = 1; number <= 17; ++number) boxes.box(number) = QStringLiteral("1,5");
    boxes.RxCalcEdit7 = QStringLiteral("7,5");
    return boxes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    DxfPairReader scanReader(bytes);
    const LayerScan scan = scanLayers(scanReader);
    if (!scan.standard || !scan.error.isEmpty()) return 0;

    static const ImportBoxes boxes = sharedValues();
    // One layer is enough: the kinds are what differ, and the fuzzer moves
    // entities onto it. The table's last layer is the one the fixtures
    // fill; layer "0" is usually empty.
    const QString& layer = scan.layers.last();
    for (int kind = 0; kind < importKindCount; ++kind) {
        DxfPairReader reader = scanReader;
        const ImportResult result = importLayer(reader, layer, static_cast<ImportKind>(kind), boxes);
        if (!result.error.isEmpty() && !result.commands.isEmpty()) std::abort();
    }
    return 0;
}
