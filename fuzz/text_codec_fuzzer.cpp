// The workbench's project-file decoder and encoder: every file decodes;
// encoding that text in the format it was read in and decoding the result
// gives the same text and format back, unless the encoder refused a
// character the format cannot hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArray>

#include "core/text_file_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const DecodedText first = decodeTextFile(bytes);
    const EncodedText encoded = encodeTextFile(first.text, first.format);
    if (encoded.lossy) {
        // Refused, with the character named: nothing would be written.
        if (encoded.unmappableLine < 1 || !encoded.bytes.isEmpty()) std::abort();
        return 0;
    }
    const DecodedText second = decodeTextFile(encoded.bytes);
    if (second.text != first.text || !(second.format == first.format)) std::abort();
    return 0;
}
