#pragma once

#include "BuildFolders.h"

#include <csignal>
#include <cstdio>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace tomelet::testing {

// One of the test servers of loopback_servers.py, started for a test and stopped after it.
class LoopbackServer {
public:
    explicit LoopbackServer(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"/usr/bin/python3", TOMELET_SOURCE_DIR
                                             "/tests/services/internet/loopback_servers.py"});
        int output[2];
        if (::pipe(output) != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        // The child must not keep the read end, and the parent closes the write end after
        // spawning, so fscanf sees end of file if the child exits without printing a port.
        posix_spawn_file_actions_addclose(&actions, output[0]);
        std::vector<char*> argv;
        // argv points into the strings of arguments, so that vector must stay unchanged until
        // posix_spawn returns.
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        const int error =
            ::posix_spawn(&pid_, "/usr/bin/python3", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(output[1]);
        if (error != 0) {
            ::close(output[0]);
            throw std::runtime_error("/usr/bin/python3 could not be started");
        }
        std::FILE* stream = ::fdopen(output[0], "r");
        if (std::fscanf(stream, "%d", &port_) != 1) {
            std::fclose(stream);
            stop();
            throw std::runtime_error("the test server did not tell its port");
        }
        std::fclose(stream);
    }
    ~LoopbackServer() { stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path, const std::string& scheme = "http") const {
        return scheme + "://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    void stop() {
        // pid_ starts at 0 and is reset after a stop, so a second call does nothing; waitpid reaps
        // the killed child so it is not left as a zombie.
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = 0;
    }

    pid_t pid_ = 0;
    int port_ = 0;
};

} // namespace tomelet::testing
