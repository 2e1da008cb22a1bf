#include "toolchain/child_stop.h"

#include <unistd.h>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace lumora::toolchain {

namespace {

struct Parentage {
    long parent = 0;
    long group = 0;
};

// /proc/PID/stat: "PID (NAME) STATE PPID PGRP ...", where NAME may hold spaces and brackets.
bool ReadParentage(const std::filesystem::path& stat, Parentage& out) {
    std::ifstream in(stat);
    std::string line;
    if (!std::getline(in, line)) {
        return false;
    }
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) {
        return false;
    }
    std::istringstream fields(line.substr(close + 1));
    char state = 0;
    return static_cast<bool>(fields >> state >> out.parent >> out.group);
}

}  // namespace

void StopChildProcesses() {
    const long self = static_cast<long>(::getpid());
    std::error_code ec;
    std::filesystem::directory_iterator it("/proc", ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        Parentage parentage;
        if (!ReadParentage(it->path() / "stat", parentage) || parentage.parent != self) {
            continue;
        }
        const pid_t pid = static_cast<pid_t>(std::stol(name));
        // The build starts its children as leaders of their own groups, so the group holds
        // whatever they started in turn.
        if (parentage.group == pid) {
            ::kill(-pid, SIGKILL);
        }
        ::kill(pid, SIGKILL);
    }
}

}  // namespace lumora::toolchain
