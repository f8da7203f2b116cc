// A stand-in for the engine, gnuplot and the converter in the workbench's
// tests. It follows a script of steps and does nothing else.
//
// Called as "fakechild", its arguments are the steps. Under another name
// (linked as velora4, gnuplot or isodxf) it gets the real program's
// arguments, so the steps come from the environment instead: the variable
// FAKECHILD_<NAME> (the name in capitals, FAKECHILD_VELORA4), else
// FAKECHILD_SCRIPT, with one step per line. Without either it prints its
// arguments and exits with 0.
//
// Steps:
//   out:TEXT      write TEXT to standard output, unbuffered. TEXT may hold
//                 \n \r \t \0 \\ and \xHH.
//   err:TEXT      the same on standard error
//   bytes:N       write N bytes of '.', a line break after every 100
//   sleep:MS      wait MS milliseconds
//   args          write each argument as "arg:<argument>" on its own line
//   argsto:PATH   write the arguments into PATH, one per line
//   touch:PATH    create (or empty) the file PATH
//   copy:FROM|TO  copy the file FROM to TO, as a run writes its results
//   nice          write "nice:<value>" with this process's nice value
//   stdin         write "stdin:eof" when standard input is at its end at once,
//                 else "stdin:data"
//   pid           write "pid:<process id>"
//   exit:N        end with exit code N
//   signal:N      end by signal N (11 is a segmentation fault), no core file
//   hang          wait until killed
// After the last step it exits with 0.
#include <sys/resource.h>
#include <sys/types.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

std::string unescape(const std::string &text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        switch (next) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case '0': out += '\0'; break;
        case '\\': out += '\\'; break;
        case 'x':
            if (i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
                out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                out += "\\x";
            }
            break;
        default:
            out += '\\';
            out += next;
        }
    }
    return out;
}

void writeAll(int fd, const std::string &bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) std::_Exit(120);
        done += static_cast<std::size_t>(n);
    }
}

void sleepMs(long ms) {
    timespec wait{ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&wait, &wait) != 0) {
    }
}

bool startsWith(const std::string &text, const char *prefix, std::string *rest) {
    const std::string p(prefix);
    if (text.compare(0, p.size(), p) != 0) return false;
    *rest = text.substr(p.size());
    return true;
}

std::string baseName(const char *path) {
    const std::string full(path);
    const std::size_t slash = full.rfind('/');
    return slash == std::string::npos ? full : full.substr(slash + 1);
}

std::vector<std::string> stepsFromEnvironment(const std::string &name) {
    std::string variable = "FAKECHILD_";
    for (const char c : name) variable += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const char *script = std::getenv(variable.c_str());
    if (!script) script = std::getenv("FAKECHILD_SCRIPT");
    if (!script) return {"args"};
    std::vector<std::string> steps;
    std::string step;
    for (const char *p = script; *p; ++p) {
        if (*p == '\n') {
            if (!step.empty()) steps.push_back(step);
            step.clear();
        } else {
            step += *p;
        }
    }
    if (!step.empty()) steps.push_back(step);
    return steps;
}

}  // namespace

int main(int argc, char **argv) {
    const std::string name = baseName(argv[0]);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const std::vector<std::string> steps =
        name == "fakechild" ? arguments : stepsFromEnvironment(name);

    for (const std::string &step : steps) {
        std::string value;
        if (startsWith(step, "out:", &value)) {
            writeAll(1, unescape(value));
        } else if (startsWith(step, "err:", &value)) {
            writeAll(2, unescape(value));
        } else if (startsWith(step, "bytes:", &value)) {
            const long count = std::stol(value);
            std::string bytes;
            for (long i = 1; i <= count; ++i) bytes += i % 100 == 0 ? '\n' : '.';
            writeAll(1, bytes);
        } else if (startsWith(step, "sleep:", &value)) {
            sleepMs(std::stol(value));
        } else if (step == "args") {
            for (const std::string &argument : arguments) writeAll(1, "arg:" + argument + "\n");
        } else if (startsWith(step, "argsto:", &value)) {
            std::FILE *file = std::fopen(value.c_str(), "wb");
            if (!file) return 121;
            for (const std::string &argument : arguments) std::fprintf(file, "%s\n", argument.c_str());
            std::fclose(file);
        } else if (startsWith(step, "touch:", &value)) {
            std::FILE *file = std::fopen(value.c_str(), "wb");
            if (!file) return 122;
            std::fclose(file);
        } else if (startsWith(step, "copy:", &value)) {
            const std::size_t bar = value.find('|');
            if (bar == std::string::npos) return 123;
            std::FILE *from = std::fopen(value.substr(0, bar).c_str(), "rb");
            if (!from) return 123;
            std::FILE *to = std::fopen(value.substr(bar + 1).c_str(), "wb");
            if (!to) {
                std::fclose(from);
                return 123;
            }
            char buffer[4096];
            for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, from)) > 0;)
                std::fwrite(buffer, 1, read, to);
            std::fclose(from);
            std::fclose(to);
        } else if (step == "nice") {
            writeAll(1, "nice:" + std::to_string(getpriority(PRIO_PROCESS, 0)) + "\n");
        } else if (step == "stdin") {
            char byte = 0;
            writeAll(1, ::read(0, &byte, 1) == 0 ? "stdin:eof\n" : "stdin:data\n");
        } else if (step == "pid") {
            writeAll(1, "pid:" + std::to_string(getpid()) + "\n");
        } else if (startsWith(step, "exit:", &value)) {
            return std::stoi(value);
        } else if (startsWith(step, "signal:", &value)) {
            const int signalNumber = std::stoi(value);
            // No core file in the test folder, and the default action even
            // under a sanitizer that would catch the signal itself.
            const rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            std::signal(signalNumber, SIG_DFL);
            std::raise(signalNumber);
            return 123;
        } else if (step == "hang") {
            for (;;) pause();
        } else {
            writeAll(2, "fakechild: unknown step " + step + "\n");
            return 124;
        }
    }
    return 0;
}
