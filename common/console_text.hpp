// The console's code page. The programs write Windows-1250, which is what
// the workbench, scripts and tests read through pipes and files. A person at
// a Linux terminal with a UTF-8 locale would see broken accents, so there,
// and only there, the bytes are passed on as UTF-8.
#pragma once

#include <memory>
#include <ostream>
#include <streambuf>
#include <string_view>

namespace velora {

enum class ConsoleStream { output, error };

// Whether a locale name ("hu_HU.UTF-8", "C.utf8", "en_US.UTF-8@euro") names
// the UTF-8 character set.
bool locale_names_utf8(std::string_view locale_name);

// True when the stream is a terminal and the locale's character set (as
// LC_ALL, LC_CTYPE and LANG set it) is UTF-8. Always false on Windows, whose
// console keeps its own code page.
bool console_wants_utf8(ConsoleStream stream);

// Passes Windows-1250 bytes on to `target` as UTF-8, byte by byte, so that
// nothing waits in it: every flush of the stream still reaches the terminal.
class Utf8ConsoleBuffer : public std::streambuf {
public:
    explicit Utf8ConsoleBuffer(std::streambuf* target) : target_(target) {}

protected:
    int_type overflow(int_type byte) override;
    std::streamsize xsputn(const char* bytes, std::streamsize count) override;
    int sync() override;

private:
    std::streambuf* target_;
};

// For the life of this object, `out` writes UTF-8 when `stream` wants it;
// otherwise it is left alone.
class ConsoleEncoding {
public:
    ConsoleEncoding(std::ostream& out, ConsoleStream stream);
    ~ConsoleEncoding();
    ConsoleEncoding(const ConsoleEncoding&) = delete;
    ConsoleEncoding& operator=(const ConsoleEncoding&) = delete;

private:
    std::ostream& out_;
    std::streambuf* original_ = nullptr;
    std::unique_ptr<Utf8ConsoleBuffer> converter_;
};

}  // namespace velora
