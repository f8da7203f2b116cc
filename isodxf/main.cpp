// isodxf: turns the sources of an input file and a gnuplot contour table
// into two DXF R12 drawings.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "common/console_text.hpp"
#include "conversion.hpp"

int main(int argc, char** argv) {
    // Wrapped before the first message and unwrapped, flushed, on return.
    const velora::ConsoleEncoding output(std::cout, velora::ConsoleStream::output);
    try {
        const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
        return isodxf::run_conversion(arguments, std::cout);
    } catch (const std::exception& error) {
        // Only running out of memory gets here; the drawings are still
        // unfinished temporary files and have been removed.
        std::cout << error.what() << std::endl;
        return 1;
    }
}
