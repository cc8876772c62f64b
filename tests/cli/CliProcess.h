#pragma once
// Runs the built portal-legions executable as a child process, the way a player or a script does,
// and keeps what it printed and how it ended. The command line is tested from outside because that
// is where its faults show: an exit code, a message, a crash, a folder left behind.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/io/TempDir.h"

extern char** environ;

namespace testcli {

struct CliRun {
    int code = -1;  // the exit code; 128 + the signal when the process was killed by one
    std::string out;
    std::string err;
};

class CliProcess {
public:
    // Environment variables set for every child on top of this process's own ("XDG_DATA_HOME", ...).
    std::map<std::string, std::string> env;
    // The program run: the build's executable, or a copy of it laid out elsewhere.
    std::filesystem::path exe = PL_CLI_EXE;

    CliRun run(const std::vector<std::string>& args) const {
        const std::filesystem::path outFile = mOutput.path() / "stdout";
        const std::filesystem::path errFile = mOutput.path() / "stderr";

        std::vector<std::string> argStore{exe.string()};
        argStore.insert(argStore.end(), args.begin(), args.end());
        std::vector<char*> argv;
        argv.reserve(argStore.size() + 1);
        for (std::string& a : argStore) argv.push_back(a.data());
        argv.push_back(nullptr);

        std::vector<std::string> envStore;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (!env.count(entry.substr(0, entry.find('=')))) envStore.push_back(entry);
        }
        for (const auto& [name, value] : env) envStore.push_back(name + "=" + value);
        std::vector<char*> envp;
        envp.reserve(envStore.size() + 1);
        for (std::string& e : envStore) envp.push_back(e.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&files, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&files, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&files);
        if (spawned != 0) throw std::runtime_error("cannot start " + exe.string());

        int status = 0;
        while (waitpid(pid, &status, 0) < 0)
            if (errno != EINTR) throw std::runtime_error("cannot wait for the child process");
        CliRun r;
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        r.out = Read(outFile);
        r.err = Read(errFile);
        return r;
    }

private:
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    engine::TempDir mOutput{"pl-cli-output"};
};

}  // namespace testcli
