// Process entry of velora4-draft:
//
//   velora4-draft SITE.inp [--cpu=N] [--lepes=K] [--kuszob-db=T]
//       a draft of the grid run's map in a fraction of its time:
//       SITE-vazlat.dat and SITE-vazlat.mxc, every K-th receptor and each
//       cell that needs it computed exactly, the rest interpolated where the
//       corner levels differ by at most T dB.
#include <iostream>
#include <string>
#include <vector>

#include "diagnostics/program_frame.hpp"
#include "draft/draft_run.hpp"

int main(int argc, char* argv[]) {
    return velora::run_program_frame(argc, argv, {}, [](const std::vector<std::string>& arguments) {
        return velora::run_draft(arguments, std::cout);
    });
}
