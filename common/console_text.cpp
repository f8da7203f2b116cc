/*
 * Decides whether a console stream should get UTF-8 and, if so, puts a converting stream buffer
 * between the stream and its own buffer. ConsoleEncoding swaps the buffer in its constructor and
 * restores the original in its destructor. Utf8ConsoleBuffer converts each write from Windows-1250
 * and passes it straight on, holding nothing itself. The decision needs both a terminal and a
 * UTF-8 locale; without POSIX it is always false.
 */
#include "common/console_text.hpp"

#include <cstdlib>
#include <string>
#include <string_view>

#include "common/text_encoding.hpp"

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#define VELORA_POSIX_CONSOLE 1
#endif

namespace velora {

// The character set lies between the first '.' and any '@'. Dashes and underscores are dropped and
// ASCII is lowered, so "en_US.UTF-8@euro" gives "utf8". A name without a dot, such as "C", is
// false.
bool locale_names_utf8(std::string_view locale_name) {
    const std::size_t dot = locale_name.find('.');
    if (dot == std::string_view::npos) return false;
    std::string_view charset = locale_name.substr(dot + 1);
    charset = charset.substr(0, charset.find('@'));
    std::string lowered;
    for (const char c : charset) {
        if (c != '-' && c != '_') lowered.push_back(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return lowered == "utf8";
}

namespace {

#if VELORA_POSIX_CONSOLE
// The variable that decides LC_CTYPE, in POSIX's order of precedence.
std::string_view character_locale_name() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        // Empty values are skipped, so LC_ALL="" falls through to LC_CTYPE.
        if (value != nullptr && *value != '\0') return value;
    }
    return {};
}
#endif

}  // namespace

bool console_wants_utf8(ConsoleStream stream) {
#if VELORA_POSIX_CONSOLE
    const int descriptor = stream == ConsoleStream::output ? STDOUT_FILENO : STDERR_FILENO;
    return isatty(descriptor) == 1 && locale_names_utf8(character_locale_name());
#else
    (void)stream;
    return false;
#endif
}

Utf8ConsoleBuffer::int_type Utf8ConsoleBuffer::overflow(int_type byte) {
    // End-of-file means there is nothing to write; not_eof reports success.
    if (traits_type::eq_int_type(byte, traits_type::eof())) return traits_type::not_eof(byte);
    const char c = traits_type::to_char_type(byte);
    return xsputn(&c, 1) == 1 ? byte : traits_type::eof();
}

std::streamsize Utf8ConsoleBuffer::xsputn(const char* bytes, std::streamsize count) {
    const std::string utf8 = windows1250_to_utf8(std::string_view(bytes, static_cast<std::size_t>(count)));
    const auto size = static_cast<std::streamsize>(utf8.size());
    // Returns the caller's Windows-1250 count, not the converted size, because that is what the
    // stream asked to write. A short write of the UTF-8 text reports 0.
    return target_->sputn(utf8.data(), size) == size ? count : 0;
}

int Utf8ConsoleBuffer::sync() { return target_->pubsync(); }

ConsoleEncoding::ConsoleEncoding(std::ostream& out, ConsoleStream stream) : out_(out) {
    if (!console_wants_utf8(stream)) return;
    converter_ = std::make_unique<Utf8ConsoleBuffer>(out.rdbuf());
    original_ = out.rdbuf(converter_.get());
}

ConsoleEncoding::~ConsoleEncoding() {
    if (converter_ == nullptr) return;
    // The flush runs while the converter is still in place, so its sync reaches the target before
    // the swap back.
    out_.flush();
    out_.rdbuf(original_);
}

}  // namespace velora
