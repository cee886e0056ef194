// startup_probe RUNS SHIM -- PROGRAM ARGS... [-- PROGRAM ARGS...]
// Starts each program RUNS times with SHIM preloaded and measures the time from the start of the
// process to its first presented frame, and its peak resident memory over the first second after
// that frame (then it is asked to end). Prints the median of each, and the ratio of the first
// program's to each other's.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::int64_t NowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

struct Run {
    double firstFrameMs = -1;
    double peakRssMb = 0;
};

// Reads one line from fd within timeoutMs; empty on timeout or end.
std::string ReadLine(int fd, int timeoutMs) {
    std::string line;
    const std::int64_t end = NowNs() + static_cast<std::int64_t>(timeoutMs) * 1000000;
    while (NowNs() < end) {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(fd, &set);
        timeval tv{0, 10000};
        if (select(fd + 1, &set, nullptr, nullptr, &tv) <= 0) continue;
        char c;
        if (read(fd, &c, 1) != 1) break;
        if (c == '\n') return line;
        line += c;
    }
    return std::string();
}

Run Measure(const std::string& shim, const std::vector<std::string>& argv) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) std::exit(2);
    const std::int64_t start = NowNs();
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        setenv("LD_PRELOAD", shim.c_str(), 1);
        setenv("TESSEL_FIRST_PRESENT_FD", std::to_string(pipeFds[1]).c_str(), 1);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(pipeFds[1]);
    Run run;
    const std::string line = ReadLine(pipeFds[0], 20000);
    if (!line.empty()) run.firstFrameMs = static_cast<double>(std::stoll(line) - start) / 1e6;
    usleep(1000000);
    kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) == pid) run.peakRssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    close(pipeFds[0]);
    return run;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5 || std::string(argv[3]) != "--") {
        std::fprintf(stderr, "usage: startup_probe RUNS SHIM -- PROGRAM ARGS... [-- PROGRAM ARGS...]\n");
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    const std::string shim = argv[2];
    std::vector<std::vector<std::string>> programs;
    for (int i = 3; i < argc; ++i) {
        if (std::string(argv[i]) == "--") programs.emplace_back();
        else programs.back().push_back(argv[i]);
    }
    std::vector<double> medians;
    for (const auto& program : programs) {
        std::vector<double> frames, rss;
        // Runs alternate between the programs would be fairer on a busy machine; one after the
        // other keeps each program's caches warm alike.
        for (int r = 0; r < runs; ++r) {
            const Run run = Measure(shim, program);
            if (run.firstFrameMs < 0) {
                std::fprintf(stderr, "%s presented no frame\n", program[0].c_str());
                return 1;
            }
            frames.push_back(run.firstFrameMs);
            rss.push_back(run.peakRssMb);
        }
        medians.push_back(Median(frames));
        const std::string name = program[0].substr(program[0].rfind('/') + 1) + (program.size() > 1 && program[1][0] == '-' ? " " + program[1] : "");
        std::printf("%-28s first frame %7.1f ms   peak RSS %6.1f MB   (median of %d)\n", name.c_str(),
                    Median(frames), Median(rss), runs);
    }
    for (size_t i = 1; i < medians.size(); ++i)
        if (medians[i] > 0)
            std::printf("first frame ratio to %s%s: %.2f\n", programs[i][0].substr(programs[i][0].rfind('/') + 1).c_str(),
                        programs[i].size() > 1 ? (" " + programs[i][1]).c_str() : "", medians[0] / medians[i]);
    return 0;
}
