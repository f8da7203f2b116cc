// Process entry of velora4: hands the arguments to the run driver and turns
// anything that escapes it into the engine's last-resort messages.
#include <iostream>
#include <string>
#include <vector>

#include "diagnostics/program_frame.hpp"
#include "program/driver.hpp"

int main(int argc, char* argv[]) {
    return velora::run_program_frame(argc, argv, {}, [](const std::vector<std::string>& arguments) {
        return velora::main(arguments, std::cout);
    });
}
